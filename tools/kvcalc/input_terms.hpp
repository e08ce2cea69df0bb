#pragma once
/// The loan model filled from the options (or the loan file) as read.

#include "loan_input.hpp"

#include "loan/terms.hpp"

namespace kv::kvcalc {

/// The loan's terms; the term sets of types not ticked are given as read, and no front sends them.
loan::LoanTerms loanTermsOf(const LoanInput& input);

}  // namespace kv::kvcalc
