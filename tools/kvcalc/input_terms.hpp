#pragma once
/// The loan model filled from the options (or the loan file) as read, and a loan file's terms taken as options.

#include "loan_input.hpp"

#include "loan/terms.hpp"

namespace kv::kvcalc {

/// The loan's terms; the term sets of types not ticked are given as read, and no front sends them.
loan::LoanTerms loanTermsOf(const LoanInput& input);

/// A loan file's terms into the input in place of the options they stand for: the entry data, the calculation
/// types, all twelve step rows, the adjustable-rate terms and the dates (a first payment date asks for the
/// annual percentage rate) and the premium when the terms have one.
void takeLoanFileTerms(const loan::LoanTerms& terms, LoanInput& input);

}  // namespace kv::kvcalc
