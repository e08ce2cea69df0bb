/*
 * Runs a loan's checks in a fixed order and stops at the first refusal, so a later check can count
 * on the earlier ones having passed. Defaults are written into the loan only after the
 * adjustable-rate checks, and refusedBeforeTermSets sorts a refusal by the stage it came from.
 */
#include "loan/check_loan.hpp"

#include "loan/entry_checks.hpp"
#include "loan/term_checks.hpp"

namespace kv::loan {

namespace {

std::optional<TermError> datesRefused(const LoanTerms& loan) {
  const auto fault = checkLoanDates(loan.dates, loan.loanAmount.units());
  if (!fault) return std::nullopt;
  switch (*fault) {
    case LoanDatesFault::LoanDate:
      return TermError{Term::LoanDate, Refusal::NotADate};
    case LoanDatesFault::FirstPaymentDate:
      return TermError{Term::FirstPaymentDate, Refusal::NotADate};
    case LoanDatesFault::FirstPaymentTooEarly:
      return TermError{Term::FirstPaymentDate, Refusal::BeforeLoanDate};
    case LoanDatesFault::Charge:
      // The charge fault leaves the switch for the return below it, which also gives the function
      // a value on every path.
      break;
  }
  return TermError{Term::PrepaidCharge, Refusal::NotBelowLoanAmount};
}

}  // namespace

std::optional<TermError> checkLoan(LoanTerms& loan) {
  if (auto e = checkEntry(loan)) return e;
  if (auto e = datesRefused(loan)) return e;
  if (auto e = checkCombination(loan.types)) return e;
  if (usesVariableTerms(loan.types)) {
    if (auto e = checkVariableTerms(loan)) return e;
  }
  if (loan.types.ticked(box::kEqual)) {
    if (auto e = checkEqualTerms(loan)) return e;
  }
  // today's capped rates are checked by their own rules (checkCappedRates) and take no defaults
  if (loan.cappedRates) return std::nullopt;
  if (loan.types.ticked(box::kAdjustable)) {
    if (auto e = checkAdjustableTerms(loan)) return e;
    // the screen takes no index date that is not a day of the calendar
    if (!isDateOrNone(loan.adjustable.indexDate)) return TermError{Term::IndexDate, Refusal::NotADate};
    // Comes after the last refusal, so a loan refused for its adjustable terms does not get these
    // defaults.
    applyAdjustableDefaults(loan.adjustable);
  }
  return std::nullopt;
}

// Goes by the term alone, not the reason; the three terms datesRefused can name are all listed,
// while an index date falls to the default. A term newly refused in the early checks has to be
// added here.
bool refusedBeforeTermSets(const TermError& error) {
  switch (error.term) {
    case Term::TermMonths:
    case Term::BalloonMonths:
    case Term::NoteRate:
    case Term::LoanAmount:
    case Term::LoanDate:
    case Term::FirstPaymentDate:
    case Term::PrepaidCharge:
    case Term::Types:
      return true;
    default:
      return false;
  }
}

}  // namespace kv::loan
