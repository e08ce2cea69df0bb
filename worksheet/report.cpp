#include "report.hpp"

#include "loan_terms.hpp"
#include "printer.hpp"
#include "report_pdf.hpp"

#include "documents/report.hpp"

#include "screen/mask.hpp"

#include <ctime>

namespace kv::worksheet {

namespace {

namespace e = screens::kva001;

}  // namespace

ReportClock readClock() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  const auto two = [](int v) { return screen::editMask("99", v); };
  return ReportClock{two(local.tm_mon + 1) + "/" + two(local.tm_mday) + "/" + two(local.tm_year % 100),
                     two(local.tm_hour) + ":" + two(local.tm_min) + ":" + two(local.tm_sec)};
}

std::string reportBytes(const Worksheet& sheet, const Settings& settings, const std::string& date,
                        const std::string& time) {
  return documents::reportBytes(computedTermsOf(sheet), computedResultsOf(sheet),
                                documents::ReportSettings{settings.title, date, time});
}

void printReport(Program& program, const ReportClock& clock) {
  Worksheet& sheet = program.sheet;
  const std::string bytes = reportBytes(sheet, program.settings, clock.date, clock.time);
  const std::string destination = printerDestination(program.settings.printer);
  // a printer command may take a while: the user sees that the report is on its way
  sheet.entry.setMessage(kPrintingMessage);
  sheet.entry.displayMode = screen::DisplayMode::PaintOnly;
  program.screens.show(screens::kKva001, sheet.entry);
  const PrintOutcome outcome = isPdfDestination(destination)
                                   ? writeReportPdf(destination, sheet, program.settings, clock)
                                   : sendToPrinter(destination, bytes, program.settings.printTimeout);
  std::string message = printMessage(destination, outcome);
  // the engine's line of this computation has not been seen yet when F4 came from the entry screen
  if (!sheet.engineConsole.empty()) message = sheet.engineConsole + "  " + message;
  sheet.engineConsole.clear();
  sheet.entry.setMessage(message);
  sheet.viewer.lastShownPeriod = 0;
  sheet.entry.setCursorMark(e::kDescription1);
}

void printReport(Program& program) { printReport(program, readClock()); }

}  // namespace kv::worksheet
