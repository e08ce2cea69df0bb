#pragma once
/// The printed report: loan data, the information blocks of the loan's kind, the schedule, the totals.

#include "print_window.hpp"
#include "program.hpp"

#include <string>
#include <string_view>

namespace kv::worksheet {

/// The entry screen's message line while the report goes to the printer.
inline constexpr std::string_view kPrintingMessage = "PRINTING ...";

/// The date ("MM/DD/YY") and time of day ("hh:mm:ss") a report prints on every page.
struct ReportClock {
  std::string date;
  std::string time;
};

/// The system clock, read once per report.
ReportClock readClock();

/// The report's bytes for the loan in the worksheet, with the date and time given (read once per report).
std::string reportBytes(const Worksheet& sheet, const Settings& settings, const std::string& date,
                        const std::string& time);

/// Prints the report to the printer the settings name ("PRINTING ..." on the entry screen meanwhile), then
/// leaves the state the entry screen expects, its message line saying where the report went or could not go.
void printReport(Program& program);

/// As printReport, with the date and time given.
void printReport(Program& program, const ReportClock& clock);

/// As printReport, to where F4's window said: the printer, the report to a file, its PDF or the schedule as CSV.
void printReport(Program& program, const PrintChoice& choice);
void printReport(Program& program, const ReportClock& clock, const PrintChoice& choice);

/// F4: asks where (KVA001W), then prints there; true once printed or tried, false when the window was left
/// with END (nothing printed, the screen F4 was pressed on stays).
bool askAndPrint(Program& program);

}  // namespace kv::worksheet
