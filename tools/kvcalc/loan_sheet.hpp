#pragma once
/// A loan checked and defaulted by the loan model, and put on the worksheet as the program would hold it.

#include "input_error.hpp"
#include "loan_input.hpp"

#include "loan/terms.hpp"
#include "worksheet.hpp"

#include <memory>
#include <optional>

namespace kv::kvcalc {

struct LoanSheet {
  worksheet::Worksheet sheet;  ///< entry data and term sets in their stored forms; `request` filled later
  LoanInput input;
  loan::LoanTerms terms;  ///< after the checks and defaults
};

/// The loan model's entry checks, combination check, term sets' checks and adjustable-rate defaults, in
/// the worksheet's order, with kvcalc's own checks of its options between them; the first that fails is
/// the error.
Checked<std::unique_ptr<LoanSheet>> buildLoanSheet(const LoanInput& loan, const std::string& title);

/// The same on a sheet already made, its worksheet fresh (just built, or reset to a fresh one) and its input
/// the loan: a batch keeps one per thread.
std::optional<InputError> putOnSheet(LoanSheet& loanSheet, const std::string& title);

}  // namespace kv::kvcalc
