#pragma once
/// The engine request filled from the worksheet, as the program fills it at every computation.

#include "loan_input.hpp"

#include "worksheet.hpp"

namespace kv::kvcalc {

/// Term, balloon, plan code, loan type, flag, rate, amount and payment, then the term sets the type uses,
/// into `sheet.request`; the rest of the record is left as it is.
void fillRequest(worksheet::Worksheet& sheet);

/// The inputs of the annual percentage rate, which the program never sends.
void fillAprInputs(worksheet::Worksheet& sheet, const AprInput& apr);

}  // namespace kv::kvcalc
