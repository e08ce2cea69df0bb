#pragma once
/// The schedule viewer: header, information screens, twenty periods a page, totals.

#include "program.hpp"

namespace kv::worksheet {

/// Shows the computed loan until END (back to the entry screen) or F4 (the report is printed).
void viewSchedule(Program& program);

/// The final period: the first schedule row whose balance is not above zero (at most kMaxPeriods).
int finalPeriod(const Worksheet& sheet);

}  // namespace kv::worksheet
