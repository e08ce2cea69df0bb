#pragma once
/// The printed report: loan data, the information blocks of the loan's kind, the schedule, the totals.

#include "program.hpp"

#include <string>

namespace kv::worksheet {

/// The report's bytes for the loan in the worksheet, with the date and time given (read once per report).
std::string reportBytes(const Worksheet& sheet, const Settings& settings, const std::string& date,
                        const std::string& time);

/// Prints the report to the printer the settings name, then leaves the state the entry screen expects.
void printReport(Program& program);

}  // namespace kv::worksheet
