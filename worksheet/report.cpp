#include "report.hpp"

#include "loan_terms.hpp"
#include "printer.hpp"
#include "report_pdf.hpp"
#include "file_replace.hpp"
#include "schedule_csv.hpp"

#include "documents/report.hpp"

#include "screen/mask.hpp"

#include <algorithm>
#include <ctime>

namespace kv::worksheet {

namespace {

namespace e = screens::kva001;

}  // namespace

ReportClock readClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // Mask 99 keeps leading zeros, unlike the ZZ of datePair. tm_mon counts from 0 and tm_year from
  // 1900, so 2005 is held as 105 and prints as 05.
  const auto two = [](int v) { return screen::editMask("99", v); };
  return ReportClock{two(local.tm_mon + 1) + "/" + two(local.tm_mday) + "/" + two(local.tm_year % 100),
                     two(local.tm_hour) + ":" + two(local.tm_min) + ":" + two(local.tm_sec)};
}

std::string reportBytes(const Worksheet& sheet, const Settings& settings, const std::string& date,
                        const std::string& time) {
  std::string bytes = documents::reportBytes(computedTermsOf(sheet), computedResultsOf(sheet),
                                             documents::ReportSettings{settings.title, date, time});
  // the default premium's report stays as it always was; another one is named, as kvcalc names every one
  if (premiumOf(sheet)) bytes = documents::withPremiumNamed(std::move(bytes), computedResultsOf(sheet));
  return bytes;
}

namespace {

// As the report's message, for the schedule: the reason kept whole, a long name cut from its left.
std::string csvMessage(const std::string& destination, std::error_code failed) {
  const std::string head = failed ? "SCHEDULE COULD NOT BE WRITTEN TO " : "SCHEDULE WRITTEN TO ";
  const std::string tail = failed ? ": " + reasonOf(failed.value()) : "";
  std::string shown = destination;
  constexpr std::size_t kWidth = screen::kMessageLength;
  if (head.size() + shown.size() + tail.size() > kWidth && head.size() + 3 + tail.size() < kWidth) {
    shown = "..." + shown.substr(shown.size() - std::min(shown.size(), kWidth - head.size() - 3 - tail.size()));
  }
  return head + shown + tail;
}

}  // namespace

void printReport(Program& program, const ReportClock& clock, const PrintChoice& choice) {
  Worksheet& sheet = program.sheet;
  const std::string destination = choice.kind == PrintKind::Printer ? printerDestination(program.settings.printer)
                                                                    : choice.file;
  // a printer command may take a while: the user sees that the report is on its way
  sheet.entry.setMessage(kPrintingMessage);
  sheet.entry.displayMode = screen::DisplayMode::PaintOnly;
  program.screens.show(screens::kKva001, sheet.entry);
  std::string message;
  if (choice.kind == PrintKind::Csv) {
    message = csvMessage(destination, replaceFileOrWhy(destination, scheduleCsv(sheet)));
  } else {
    const bool pdf = choice.kind == PrintKind::Pdf ||
                     (choice.kind == PrintKind::Printer && isPdfDestination(destination));
    const PrintOutcome outcome = pdf ? writeReportPdf(destination, sheet, program.settings, clock)
                                     : sendToPrinter(destination,
                                                     reportBytes(sheet, program.settings, clock.date, clock.time),
                                                     program.settings.printTimeout);
    message = printMessage(destination, outcome);
  }
  // the warning of this computation has not been seen yet when F4 came from the entry screen: it follows what
  // became of the report, as far as the line has room
  if (!sheet.engineConsole.empty()) message += "  " + sheet.engineConsole;
  sheet.engineConsole.clear();
  sheet.entry.setMessage(message);
  sheet.viewer.lastShownPeriod = 0;
  sheet.entry.setCursorMark(e::kDescription1);
}

void printReport(Program& program, const ReportClock& clock) { printReport(program, clock, PrintChoice{}); }

void printReport(Program& program) { printReport(program, readClock()); }

void printReport(Program& program, const PrintChoice& choice) { printReport(program, readClock(), choice); }

bool askAndPrint(Program& program) {
  const std::optional<PrintChoice> choice = askWhereToPrint(program);
  if (!choice) return false;
  printReport(program, *choice);
  return true;
}

}  // namespace kv::worksheet
