#pragma once
/// The engine request filled from the worksheet, as the program fills it at every computation.

#include "loan_input.hpp"

#include "computation.hpp"
#include "worksheet.hpp"

namespace kv::kvcalc {

/// The inputs of the annual percentage rate, which the program never sends.
void fillAprInputs(worksheet::Worksheet& sheet, const AprInput& apr);

/// The insurance premium basis and rows, which the program never sets (it leaves the engine's default).
void fillInsurance(worksheet::Worksheet& sheet, const InsuranceInput& insurance);

}  // namespace kv::kvcalc
