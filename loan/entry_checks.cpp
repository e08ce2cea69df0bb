/*
 * Checks a loan's terms one after another and reports the first that fails.
 */
#include "loan/entry_checks.hpp"

namespace kv::loan {

std::optional<TermError> checkEntry(const LoanTerms& loan) {
  const std::int64_t term = loan.termMonths.units();
  if (term < 1 || term > kLongestTerm) return TermError{Term::TermMonths, Refusal::OutOfRange};
  // Zero passes as no balloon, and one equal to the term is accepted: with a term of 360, 360
  // passes and 361 is refused.
  const std::int64_t balloon = loan.balloonMonths.units();
  if (balloon != 0 && balloon > term) return TermError{Term::BalloonMonths, Refusal::PastTerm};
  if (loan.noteRate.isZero()) return TermError{Term::NoteRate, Refusal::Missing};
  if (loan.loanAmount.isZero()) return TermError{Term::LoanAmount, Refusal::Missing};
  return std::nullopt;
}

std::optional<TermError> checkCombination(const CalculationTypes& types) {
  if (isAcceptedCombination(types)) return std::nullopt;
  return TermError{Term::Types, Refusal::NotAccepted};
}

}  // namespace kv::loan
