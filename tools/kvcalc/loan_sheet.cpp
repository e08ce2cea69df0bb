#include "loan_sheet.hpp"

#include "field_options.hpp"
#include "input_terms.hpp"

#include "loan_terms.hpp"

#include "loan/allowed.hpp"
#include "loan/entry_checks.hpp"
#include "loan/term_checks.hpp"

#include "screen/allowed.hpp"
#include "screen/field_editor.hpp"

namespace kv::kvcalc {

namespace {

namespace ws = worksheet;
namespace box = loan::box;
namespace kva001 = worksheet::screens::kva001;

bool ticked(const LoanInput& loan, int k) { return loan.boxes[static_cast<std::size_t>(k - 1)]; }

InputError at(const LoanInput& loan, std::string_view option, std::string what) {
  return InputError{loan.where(option), std::move(what)};
}

// A term the loan's checks refuse, told by the option that gives it.
InputError refused(const LoanInput& loan, const loan::TermError& error) {
  const auto option = termOption(error.term);
  if (!option) return InputError{loan.where("type"), "this term is refused"};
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

// The variable terms' refusal as the step row and column it names.
InputError refusedStep(const LoanInput& loan, const loan::TermError& error) {
  using loan::Refusal;
  using loan::Term;
  const bool options = loan.fromOptions("step");
  const std::string number = std::to_string(error.row);
  const std::string row = loan.where("step") + " " + number;
  if (error.why == Refusal::PastTerm) {
    // the rate terms passing the term get their own words: no single row is wrong
    return InputError{loan.where("step") + (options ? "" : " " + number),
                      "the rate terms must not add up past the term of " + std::to_string(loan.term) +
                          " months (they pass it at row " + number + ")"};
  }
  if (error.term == Term::StepRate) {
    if (error.why == Refusal::Missing) {
      return options ? InputError{"--step", "a step or buydown loan needs at least one row"}
                     : InputError{row, "the rate must not be zero"};
    }
    return InputError{row, "the last row's rate must equal the note interest rate (" + loan.where("rate") + ")"};
  }
  if (error.term == Term::StepBasis) return InputError{row, "the basis must be O (original) or R (recast)"};
  return InputError{row, "the " + std::string(stepColumnOf(error.term)) + " must not be zero"};
}

// The index date is not one of the adjustable terms' checks: the screen refuses a date outside the range allowed.
std::optional<InputError> indexDateCheck(const LoanInput& loan) {
  const AdjustableInput& a = loan.adjustable;
  if (!screen::isPlausibleDate(a.indexDate) ||
      (a.indexDate != "000000" && !screen::allowsUnits(loan::kSixDigitDatesAllowed, std::stoll(a.indexDate)))) {
    return at(loan, "index-date", "'" + a.indexDate + "' is not a date MMDDYY");
  }
  return std::nullopt;
}

// The dates' and charge's checks, told by the options (or the loan file's fields) that name them.
std::optional<InputError> loanDatesCheck(const LoanInput& loan, const loan::LoanTerms& terms) {
  const auto fault = loan::checkLoanDates(terms.dates, terms.loanAmount.units());
  if (!fault) return std::nullopt;
  switch (*fault) {
    case loan::LoanDatesFault::LoanDate:
      return at(loan, "loan-date", "'" + loan.apr.loanDate + "' is not a valid date MMDDYY");
    case loan::LoanDatesFault::FirstPaymentDate:
      return at(loan, "first-payment", "'" + loan.apr.firstPayment + "' is not a valid date MMDDYY");
    case loan::LoanDatesFault::FirstPaymentTooEarly:
      return at(loan, "first-payment", "is before the loan date");
    case loan::LoanDatesFault::Charge:
      break;
  }
  return at(loan, "prepaid-finance-charge", "must be less than the loan amount");
}

// The checks in the worksheet's order: entry, combination, then the term sets variable, EQUAL, adjustable.
std::optional<InputError> checkTerms(const LoanInput& loan, loan::LoanTerms& terms) {
  if (const auto e = loan::checkEntry(terms)) return refused(loan, *e);
  if (auto e = loanDatesCheck(loan, terms)) return *e;
  if (loan::checkCombination(terms.types)) {
    return at(loan, "type",
              "this combination is not accepted (the pairs allowed are biweekly+adjustable, "
              "interest-only+step and adjustable+gpm1 ... gpm5)");
  }
  if (auto e = unusedTerms(loan)) return *e;

  if (loan::usesVariableTerms(terms.types)) {
    if (const auto e = loan::checkVariableTerms(terms)) return refusedStep(loan, *e);
  }
  if (terms.types.ticked(box::kEqual)) {
    if (const auto e = loan::checkEqualTerms(terms)) return refused(loan, *e);
  }
  if (terms.types.ticked(box::kAdjustable)) {
    if (const auto e = loan::checkAdjustableTerms(terms)) {
      if (e->why != loan::Refusal::PastTerm) return refused(loan, *e);
      return at(loan, "first-rate-change",
                "must not come after the end of the term (" + std::to_string(loan::adjustableTermPeriods(terms)) +
                    (ticked(loan, box::kBiweekly) ? " bi-weekly payments)" : " months)"));
    }
    if (auto e = indexDateCheck(loan)) return *e;
    loan::applyAdjustableDefaults(terms.adjustable);
  }
  return std::nullopt;
}

// The worksheet as the program holds such a loan: the term sets the types use, the others as a fresh worksheet
// has them.
void fillSheet(ws::Worksheet& sheet, const loan::LoanTerms& terms, const std::string& title) {
  screen::ScreenControl& e = sheet.entry;
  e.setField(kva001::kTitle, title);
  e.setUnits(kva001::kVersion, ws::kVersionHundredths);
  ws::putEntry(e, terms);
  e.setField(kva001::kKeyLegend, "F5=FILE");
  if (loan::usesVariableTerms(terms.types)) ws::putStepRows(sheet.variableTerms, terms.steps);
  if (terms.types.ticked(box::kEqual)) ws::putEqualTerms(sheet.equalTerms, terms.equal);
  if (terms.types.ticked(box::kAdjustable)) ws::putAdjustableTerms(sheet.adjustableTerms, terms.adjustable);
  ws::putLoanDates(sheet.dates, terms.dates);
  // on the sheet as F7 holds them, so that a save keeps them
  ws::putExtraPayments(sheet.extraPayments, terms.extras);
}

}  // namespace

Checked<std::unique_ptr<LoanSheet>> buildLoanSheet(const LoanInput& loan, const std::string& title) {
  auto built = std::make_unique<LoanSheet>();
  built->input = loan;
  if (auto e = putOnSheet(*built, title)) return *e;
  return Checked<std::unique_ptr<LoanSheet>>(std::move(built));
}

std::optional<InputError> putOnSheet(LoanSheet& loanSheet, const std::string& title) {
  if (auto e = checkLoan(loanSheet)) return e;
  fillSheet(loanSheet.sheet, loanSheet.terms, title);
  return std::nullopt;
}

std::optional<InputError> checkLoan(LoanSheet& loanSheet) {
  loanSheet.terms = loanTermsOf(loanSheet.input);
  return checkTerms(loanSheet.input, loanSheet.terms);
}

}  // namespace kv::kvcalc
