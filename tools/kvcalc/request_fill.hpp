#pragma once
/// The engine request filled from the worksheet, as the program fills it at every computation.

#include "loan_input.hpp"

#include "computation.hpp"
#include "worksheet.hpp"

namespace kv::kvcalc {

/// The inputs of the annual percentage rate, which the program never sends.
void fillAprInputs(worksheet::Worksheet& sheet, const AprInput& apr);

}  // namespace kv::kvcalc
