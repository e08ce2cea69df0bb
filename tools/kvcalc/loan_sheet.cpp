#include "loan_sheet.hpp"

#include "field_options.hpp"

#include "entry.hpp"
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
namespace kva001d = worksheet::screens::kva001d;
namespace kva001j = worksheet::screens::kva001j;

bool ticked(const LoanInput& loan, int k) { return loan.boxes[static_cast<std::size_t>(k - 1)]; }

InputError at(const LoanInput& loan, std::string_view option, std::string what) {
  return InputError{loan.where(option), std::move(what)};
}

// A field the worksheet's checks refuse, told by the option that names it.
InputError refused(const LoanInput& loan, char screenCode, int field) {
  const auto option = fieldOption(screenCode, field);
  if (!option) return InputError{loan.where("type"), "field " + std::to_string(field) + " is refused"};
  return at(loan, option->option, std::string(option->refusal));
}

// Terms typed for a type that does not use them would be cleared by the worksheet without a word; a loan file's
// own are kept as the program keeps them.
std::optional<InputError> unusedTerms(const LoanInput& loan) {
  if (loan.fromOptions("step") && loan.stepsGiven > 0 && !ticked(loan, box::kStepRate) &&
      !ticked(loan, box::kBuydown)) {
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

// KVA001A's refusal as the step row and column it names.
InputError refusedStep(const LoanInput& loan, const ws::TermError& error) {
  const StepField step = stepFieldOf(error.field);
  const std::string row = loan.where("step") + " " + std::to_string(step.row);
  const auto r = static_cast<std::size_t>(step.row);
  if (error.field == kva001a::rateField(step.row)) {
    if (loan.steps[r - 1].rate == 0) {
      return loan.fromOptions("step") ? InputError{"--step", "a step or buydown loan needs at least one row"}
                                      : InputError{row, "the rate must not be zero"};
    }
    return InputError{row, "the last row's rate must equal the note interest rate (" + loan.where("rate") + ")"};
  }
  if (error.field == kva001a::basisField(step.row))
    return InputError{row, "the basis must be O (original) or R (recast)"};
  return InputError{row, "the " + std::string(step.column) + " must not be zero"};
}

// The index date is not one of KVA001B's checks: its screen refuses a date it does not allow.
std::optional<InputError> indexDateCheck(const LoanInput& loan) {
  const AdjustableInput& a = loan.adjustable;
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
  screen::ScreenControl& d = sheet.dates;
  d.setField(kva001d::kLoanDate, loan.apr.loanDate.empty() ? "000000" : loan.apr.loanDate);
  d.setField(kva001d::kFirstPaymentDate, loan.apr.firstPayment.empty() ? "000000" : loan.apr.firstPayment);
  d.setUnits(kva001d::kPrepaidCharge, loan.apr.prepaidFinanceCharge);
}

// KVA001D's checks, told by the options (or the loan file's fields) that name them.
std::optional<InputError> loanDatesCheck(const LoanInput& loan, const ws::Worksheet& sheet) {
  const auto fault = ws::checkLoanDates(ws::loanDatesOf(sheet), loan.amount);
  if (!fault) return std::nullopt;
  switch (*fault) {
    case ws::LoanDatesFault::LoanDate:
      return at(loan, "loan-date", "'" + loan.apr.loanDate + "' is not a valid date MMDDYY");
    case ws::LoanDatesFault::FirstPaymentDate:
      return at(loan, "first-payment", "'" + loan.apr.firstPayment + "' is not a valid date MMDDYY");
    case ws::LoanDatesFault::FirstPaymentTooEarly:
      return at(loan, "first-payment", "is before the loan date");
    case ws::LoanDatesFault::Charge:
      break;
  }
  return at(loan, "prepaid-finance-charge", "must be less than the loan amount");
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
  terms.setUnits(kva001b::kMaxRate, a.maxRate);
  terms.setUnits(kva001b::kProjectedRate, a.projectedRate);
}

}  // namespace

Checked<std::unique_ptr<LoanSheet>> buildLoanSheet(const LoanInput& loan, const std::string& title) {
  auto built = std::make_unique<LoanSheet>();
  built->input = loan;
  if (auto e = putOnSheet(*built, title)) return *e;
  return Checked<std::unique_ptr<LoanSheet>>(std::move(built));
}

std::optional<InputError> putOnSheet(LoanSheet& loanSheet, const std::string& title) {
  const LoanInput& loan = loanSheet.input;
  ws::Worksheet& sheet = loanSheet.sheet;
  fillEntry(sheet, loan, title);
  if (const auto field = ws::firstEntryError(sheet)) return refused(loan, '1', *field);
  if (auto e = loanDatesCheck(loan, sheet)) return *e;
  if (!ws::isAcceptedCombination(sheet)) {
    return at(loan, "type",
              "this combination is not accepted (the pairs allowed are biweekly+adjustable, "
              "interest-only+step and adjustable+gpm1 ... gpm5)");
  }
  if (auto e = unusedTerms(loan)) return *e;

  // the term screens in the worksheet's order: variable, EQUAL, adjustable-rate
  if (ticked(loan, box::kBuydown) || ticked(loan, box::kStepRate)) {
    fillVariableTerms(sheet.variableTerms, loan);
    if (const auto e = ws::checkVariableTerms(sheet)) {
      // the rate terms passing the term get their own words: no single row is wrong
      if (e != ws::checkRateTermsWithinTerm(sheet)) return refusedStep(loan, *e);
      const int row = (e->field + 2) / 4;
      return InputError{loan.where("step") + (loan.fromOptions("step") ? "" : " " + std::to_string(row)),
                        "the rate terms must not add up past the term of " + std::to_string(loan.term) +
                            " months (they pass it at row " + std::to_string(row) + ")"};
    }
  }
  if (ticked(loan, box::kEqual)) {
    sheet.equalTerms.setUnits(kva001j::kQualifyingRate, loan.equal.qualifyingRate);
    sheet.equalTerms.setUnits(kva001j::kPaymentChange, loan.equal.paymentChange);
    if (const auto e = ws::checkEqualTerms(sheet)) return refused(loan, 'J', e->field);
  }
  if (ticked(loan, box::kAdjustable)) {
    fillAdjustableTerms(sheet.adjustableTerms, loan.adjustable);
    if (const auto e = ws::checkAdjustableTerms(sheet)) {
      if (e != ws::checkFirstRateChangeWithinTerm(sheet)) return refused(loan, 'B', e->field);
      return at(loan, "first-rate-change",
                "must not come after the end of the term (" + std::to_string(ws::adjustableTermPeriods(sheet)) +
                    (ticked(loan, box::kBiweekly) ? " bi-weekly payments)" : " months)"));
    }
    if (auto e = indexDateCheck(loan)) return *e;
    ws::applyAdjustableDefaults(sheet);
  }
  return std::nullopt;
}

}  // namespace kv::kvcalc
