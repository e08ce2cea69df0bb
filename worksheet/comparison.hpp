#pragma once
/// F9 on the entry screen: KVA001L, the loans of up to four slots side by side, each filled from a loan file or
/// with the worksheet's loan, and printed with F4.

#include "program.hpp"

#include "loan/compare.hpp"

#include <string>

namespace kv::worksheet {

/// The loan on `sheet` (a copy: nothing on the worksheet changes) checked as F3 checks it, without its screens,
/// and computed; a refusal names the field and says why.
loan::ComparedLoan comparedLoanOf(Program& program, Worksheet sheet, std::string name);

/// KVA001L until End or F9; the slots stay for the next time.
void showComparison(Program& program);

}  // namespace kv::worksheet
