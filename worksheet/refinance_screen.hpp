#pragma once
/// KVA001R beside the loans side by side: the first loan of the slots refinanced with each other one, and what a
/// payment can buy with the worksheet's other terms.

#include "program.hpp"

#include "loan/solve.hpp"

#include <string>
#include <vector>

namespace kv::worksheet {

/// Shows KVA001R; true when it was left with End or F9 (the comparison is left too), false for PG UP.
bool showRefinanceAndSolve(Program& program);

/// The solve for the worksheet's terms: the figure solved stands in at the largest amount, 360 months or 0.001 %
/// while it is zero, as the search then puts in its own.
loan::Solution solveWorksheetLoan(const Worksheet& sheet, loan::Solve what, std::int64_t payment);

/// The answer of a solve in at most three lines: the figure found and its payment, the one a step beyond it and
/// its payment, or why nothing fits.
std::vector<std::string> solutionLines(const loan::Solution& solution, std::int64_t payment);

}  // namespace kv::worksheet
