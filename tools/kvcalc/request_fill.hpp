#pragma once
/// The engine request filled from the worksheet, as the program fills it at every computation.

#include "loan_input.hpp"

#include "computation.hpp"
#include "worksheet.hpp"

namespace kv::kvcalc {

/// The insurance premium basis and rows, which the program never sets (it leaves the engine's default).
void fillInsurance(worksheet::Worksheet& sheet, const InsuranceInput& insurance);

}  // namespace kv::kvcalc
