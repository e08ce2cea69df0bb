#pragma once
/// A loan put on the worksheet as the program would hold it, after the worksheet's checks and defaults.

#include "input_error.hpp"
#include "loan_input.hpp"

#include "worksheet.hpp"

#include <memory>

namespace kv::kvcalc {

struct LoanSheet {
  worksheet::Worksheet sheet;  ///< entry data and term sets in their stored forms; `request` filled later
  LoanInput input;
};

/// The entry checks, the combination check, the term screens' checks and the adjustable-rate defaults,
/// in the worksheet's order; the first that fails is the error.
Checked<std::unique_ptr<LoanSheet>> buildLoanSheet(const LoanInput& loan, const std::string& title);

/// The projected-rate default: eighth-percent rounding of a decimal 2.3 rate, a carry past 99 lost.
std::int64_t roundedToEighth(std::int64_t rateUnits);

}  // namespace kv::kvcalc
