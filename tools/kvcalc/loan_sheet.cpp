#include "loan_sheet.hpp"

#include "loan_types.hpp"
#include "term_screens.hpp"

#include "screen/allowed.hpp"
#include "screen/field_editor.hpp"

namespace kv::kvcalc {

namespace {

namespace ws = worksheet;
namespace box = worksheet::box;
namespace kva001 = worksheet::screens::kva001;
namespace kva001a = worksheet::screens::kva001a;
namespace kva001b = worksheet::screens::kva001b;
namespace kva001j = worksheet::screens::kva001j;

constexpr std::int64_t kRateModulus = 100000;  // decimal 2.3

bool ticked(const LoanInput& loan, int k) { return loan.boxes[static_cast<std::size_t>(k - 1)]; }

InputError at(const LoanInput& loan, std::string_view option, std::string what) {
  return InputError{loan.where(option), std::move(what)};
}

std::optional<InputError> entryChecks(const LoanInput& loan) {
  if (loan.term < 1 || loan.term > 360) return at(loan, "term", "must be from 1 to 360");
  if (loan.balloon != 0 && loan.balloon > loan.term) return at(loan, "balloon", "must be 0 (no balloon) or not above the term");
  if (loan.rate == 0) return at(loan, "rate", "must not be zero");
  if (loan.amount == 0) return at(loan, "amount", "must not be zero");
  // the amount financed is divided by, so it has to stay above zero
  if (loan.apr.asked && loan.apr.prepaidFinanceCharge >= loan.amount) {
    return InputError{"--prepaid-finance-charge", "must be less than the loan amount"};
  }
  return std::nullopt;
}

// Terms typed for a type that does not use them would be cleared by the worksheet without a word.
std::optional<InputError> unusedTerms(const LoanInput& loan) {
  if (loan.source != Source::Options) return std::nullopt;
  if (loan.stepsGiven > 0 && !ticked(loan, box::kStepRate) && !ticked(loan, box::kBuydown)) {
    return InputError{"--step", "only for step, buydown and interest-only+step loans"};
  }
  if (!loan.equalOption.empty() && !ticked(loan, box::kEqual)) {
    return InputError{"--" + loan.equalOption, "only for equal loans"};
  }
  if (!loan.adjustableOption.empty() && !ticked(loan, box::kAdjustable)) {
    return InputError{"--" + loan.adjustableOption, "only for adjustable loans"};
  }
  return std::nullopt;
}

// KVA001A: row 1 complete; each row before the first zero rate complete; the last rate is the note rate.
std::optional<InputError> variableTermChecks(const LoanInput& loan) {
  const auto row = [&](std::size_t k) { return loan.where("step") + " " + std::to_string(k); };
  const StepInput& first = loan.steps[0];
  if (first.rate == 0) {
    return loan.source == Source::Options ? InputError{"--step", "a step or buydown loan needs at least one row"}
                                          : InputError{row(1), "the rate must not be zero"};
  }
  std::size_t last = 1;
  for (std::size_t k = 1; k <= loan.steps.size(); ++k) {
    const StepInput& s = loan.steps[k - 1];
    if (k > 1 && s.rate == 0) break;
    if (s.rateMonths == 0) return InputError{row(k), "the rate term must not be zero"};
    if (s.amortMonths == 0) return InputError{row(k), "the amortization basis must not be zero"};
    if (s.basis == ' ') return InputError{row(k), "the basis must be O (original) or R (recast)"};
    last = k;
  }
  if (loan.steps[last - 1].rate != loan.rate) {
    return InputError{row(last), "the last row's rate must equal the note interest rate (" + loan.where("rate") + ")"};
  }
  return std::nullopt;
}

std::optional<InputError> adjustableChecks(const LoanInput& loan) {
  const AdjustableInput& a = loan.adjustable;
  const auto needs = [&](std::string_view option) { return at(loan, option, "an adjustable loan needs it, not zero"); };
  if (a.index == 0) return needs("index");
  if (a.margin == 0) return needs("margin");
  if (a.firstRateChange == 0) return needs("first-rate-change");
  if (a.rateFrequency == 0) return needs("rate-change-frequency");
  if (a.firstPaymentChange == 0) return needs("first-payment-change");
  if (a.paymentFrequency == 0) return needs("payment-change-frequency");
  const std::string_view allowed = worksheet::screens::kKva001bFields[kva001b::kIndexDate - 1].allowed;
  if (!screen::isPlausibleDate(a.indexDate) ||
      (a.indexDate != "000000" && !screen::allowsUnits(allowed, std::stoll(a.indexDate)))) {
    return at(loan, "index-date", "'" + a.indexDate + "' is not a date MMDDYY");
  }
  return std::nullopt;
}

void fillEntry(ws::Worksheet& sheet, const LoanInput& loan, const std::string& title) {
  screen::ScreenControl& e = sheet.entry;
  e.setField(kva001::kTitle, title);
  e.setUnits(kva001::kVersion, ws::kVersionHundredths);
  e.setField(kva001::kDescription1, loan.description[0]);
  e.setField(kva001::kDescription2, loan.description[1]);
  e.setField(kva001::kDescription3, loan.description[2]);
  e.setUnits(kva001::kTerm, loan.term);
  e.setUnits(kva001::kBalloon, loan.balloon);
  e.setUnits(kva001::kRate, loan.rate);
  e.setUnits(kva001::kAmount, loan.amount);
  e.setUnits(kva001::kPayment, loan.payment);
  for (int k = 1; k <= box::kCount; ++k) e.setField(kva001::boxField(k), ticked(loan, k) ? "X" : " ");
  e.setField(kva001::kKeyLegend, "F5=FILE");
}

void fillVariableTerms(screen::ScreenControl& terms, const LoanInput& loan) {
  for (int k = 1; k <= kva001a::kRows; ++k) {
    const StepInput& s = loan.steps[static_cast<std::size_t>(k - 1)];
    terms.setUnits(kva001a::rateField(k), s.rate);
    terms.setUnits(kva001a::rateTermField(k), s.rateMonths);
    terms.setUnits(kva001a::amortField(k), s.amortMonths);
    terms.setField(kva001a::basisField(k), std::string(1, s.basis));
  }
}

void fillAdjustableTerms(screen::ScreenControl& terms, const AdjustableInput& a) {
  terms.setField(kva001b::kIndexUsed, a.indexUsed);
  terms.setField(kva001b::kIndexDate, a.indexDate);
  terms.setUnits(kva001b::kIndexRate, a.index);
  terms.setUnits(kva001b::kMargin, a.margin);
  terms.setUnits(kva001b::kIncreaseCap, a.increaseCap);
  terms.setUnits(kva001b::kDecreaseCap, a.decreaseCap);
  terms.setUnits(kva001b::kMinRate, a.minRate);
  terms.setUnits(kva001b::kFirstRateChange, a.firstRateChange);
  terms.setUnits(kva001b::kRateFrequency, a.rateFrequency);
  terms.setUnits(kva001b::kFirstPaymentChange, a.firstPaymentChange);
  terms.setUnits(kva001b::kPaymentFrequency, a.paymentFrequency);
  terms.setUnits(kva001b::kMaxPaymentChange, a.maxPaymentChange);
  terms.setUnits(kva001b::kMaxBalance, a.maxBalance);
  // the defaults KVA001B applies once its checks pass; a projected rate that was typed stays unrounded
  const std::int64_t maxRate = a.maxRate != 0 ? a.maxRate : (a.index + a.margin) % kRateModulus;
  terms.setUnits(kva001b::kMaxRate, maxRate);
  terms.setUnits(kva001b::kProjectedRate, a.projectedRate != 0 ? a.projectedRate : roundedToEighth(maxRate));
}

}  // namespace

std::int64_t roundedToEighth(std::int64_t rateUnits) {
  const std::int64_t whole = rateUnits / 1000;
  const std::int64_t eighths = (rateUnits % 1000 + 62) / 125;  // .063 and up to the next eighth; .938 carries
  return (whole * 1000 + eighths * 125) % kRateModulus;
}

Checked<std::unique_ptr<LoanSheet>> buildLoanSheet(const LoanInput& loan, const std::string& title) {
  if (auto e = entryChecks(loan)) return *e;
  auto built = std::make_unique<LoanSheet>();
  built->input = loan;
  ws::Worksheet& sheet = built->sheet;
  fillEntry(sheet, loan, title);
  if (!ws::isAcceptedCombination(sheet)) {
    return at(loan, "type", "this combination is not accepted (the pairs allowed are biweekly+adjustable, "
                            "interest-only+step and adjustable+gpm1 ... gpm5)");
  }
  if (auto e = unusedTerms(loan)) return *e;

  // the term screens in the worksheet's order: variable, EQUAL, adjustable-rate
  if (ticked(loan, box::kBuydown) || ticked(loan, box::kStepRate)) {
    if (auto e = variableTermChecks(loan)) return *e;
    fillVariableTerms(sheet.variableTerms, loan);
    // the term screen's own rule, so kvcalc refuses exactly what KVA001A refuses
    if (const auto e = ws::checkRateTermsWithinTerm(sheet)) {
      const int row = (e->field + 2) / 4;
      return InputError{loan.where("step") + (loan.source == Source::Options ? "" : " " + std::to_string(row)),
                        "the rate terms must not add up past the term of " + std::to_string(loan.term) +
                            " months (they pass it at row " + std::to_string(row) + ")"};
    }
  }
  if (ticked(loan, box::kEqual)) {
    if (loan.equal.qualifyingRate == 0) {
      return InputError{"--qualifying-rate", "an equal loan needs a qualifying interest rate, not zero"};
    }
    sheet.equalTerms.setUnits(kva001j::kQualifyingRate, loan.equal.qualifyingRate);
    sheet.equalTerms.setUnits(kva001j::kPaymentChange, loan.equal.paymentChange);
  }
  if (ticked(loan, box::kAdjustable)) {
    if (auto e = adjustableChecks(loan)) return *e;
    fillAdjustableTerms(sheet.adjustableTerms, loan.adjustable);
    if (ws::checkFirstRateChangeWithinTerm(sheet)) {
      return at(loan, "first-rate-change", "must not come after the end of the term (" +
                                              std::to_string(ws::adjustableTermPeriods(sheet)) +
                                              (ticked(loan, box::kBiweekly) ? " bi-weekly payments)" : " months)"));
    }
  }
  return Checked<std::unique_ptr<LoanSheet>>(std::move(built));
}

}  // namespace kv::kvcalc
