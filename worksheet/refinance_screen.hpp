#pragma once
/// KVA001R beside the loans side by side: the first loan of the slots refinanced with each other one, and what a
/// payment can buy with the worksheet's other terms.

#include "comparison_slots.hpp"
#include "program.hpp"

#include "loan/solve.hpp"

#include <array>
#include <string>
#include <vector>

namespace kv::worksheet {

/// The refinancing as the screen and its print show it: each slot's name and cells, and what the page says
/// (nothing to refinance, payments past the existing loan's end).
struct RefinancePage {
  std::array<std::string, screens::kva001l::kSlots> names;
  std::array<std::vector<std::string>, screens::kva001l::kSlots> cells;
  std::string said;
  bool existing = false;  ///< a slot's loan computed: the one to refinance
};

/// The first computed loan of the slots is the existing one after `reached` payments, every other computed one a
/// new loan for it; a refused loan's cells say why.
RefinancePage refinancePage(const ComparisonSlots& slots, int reached);

/// Shows KVA001R; true when it was left with End or F9 (the comparison is left too), false for PG UP.
bool showRefinanceAndSolve(Program& program);

/// The solve for the worksheet's terms: the figure solved stands in at the largest amount, 360 months or 0.001 %
/// while it is zero, as the search then puts in its own.
loan::Solution solveWorksheetLoan(const Worksheet& sheet, loan::Solve what, std::int64_t payment);

/// The answer of a solve in at most three lines: the figure found and its payment, the one a step beyond it and
/// its payment, or why nothing fits.
std::vector<std::string> solutionLines(const loan::Solution& solution, std::int64_t payment);

}  // namespace kv::worksheet
