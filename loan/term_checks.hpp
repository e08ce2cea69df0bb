#pragma once
/// The checks of the three term sets (variable, adjustable-rate, EQUAL), the tests of whether a set is
/// complete enough to compute, and the adjustable-rate defaults.

#include "loan/term_error.hpp"
#include "loan/terms.hpp"

#include <optional>

namespace kv::loan {

/// The variable terms: row 1 complete; every row up to the first without a rate complete; the last row's
/// rate the note interest rate; the rate terms added up within the term.
std::optional<TermError> checkVariableTerms(const LoanTerms& loan);

/// The rate terms, added row by row down to the end of the table, must not pass the term in months; the
/// refusal names the row where the sum first passes it.
std::optional<TermError> checkRateTermsWithinTerm(const LoanTerms& loan);

/// The adjustable-rate terms: index, margin and the four change periods not zero, the first rate change
/// within the term.
std::optional<TermError> checkAdjustableTerms(const LoanTerms& loan);

/// The first rate change must come within the term: the term in months, or its bi-weekly payments (26 a
/// year, at most one schedule's periods) for a bi-weekly loan.
std::optional<TermError> checkFirstRateChangeWithinTerm(const LoanTerms& loan);

/// The last period of the term as the adjustable-rate terms count it.
std::int64_t adjustableTermPeriods(const LoanTerms& loan);

/// The EQUAL terms: a qualifying interest rate (the payment change is 13 or 25 by its entry).
std::optional<TermError> checkEqualTerms(const LoanTerms& loan);

/// Complete enough to compute with: row 1 of the variable terms; both EQUAL terms; the adjustable terms'
/// index, margin and four change periods.
bool variableTermsComplete(const StepRows& steps);
bool equalTermsComplete(const EqualTerms& equal);
bool adjustableTermsComplete(const AdjustableTerms& adjustable);

/// The defaults after the adjustable terms' checks: the maximum rate from index plus margin, then the
/// projected rate from the maximum to the nearest eighth; a rate the user gave is kept.
void applyAdjustableDefaults(AdjustableTerms& adjustable);

/// A rate to the nearest eighth of a percent (.062 down, .063 up); a carry past 99.875 is lost.
Rate eighthPercentRounded(Rate rate);

}  // namespace kv::loan
