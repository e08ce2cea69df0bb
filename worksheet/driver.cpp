#include "driver.hpp"

#include "computation.hpp"
#include "entry.hpp"
#include "help.hpp"
#include "file_window.hpp"
#include "initialisation.hpp"
#include "report.hpp"
#include "screens/kva001m.hpp"
#include "term_screens.hpp"
#include "viewer.hpp"

#include "loader/module_loader.hpp"
#include "services/file_access.hpp"

#include <utility>

namespace kv::worksheet {

namespace {

namespace e = screens::kva001;
namespace key = screen::key;

// F3 and F4: the checks, the due term screens, the computation, then the schedule or the report.
void computeAndShow(Program& program, screen::KeyCode pressed) {
  if (!validateEntry(program) || !acceptCombination(program)) return;
  showDueTermScreens(program, pressed);
  if (!ensureLoanDatesValid(program)) return;
  if (computeLoan(program) != ComputeOutcome::Computed) return;
  if (pressed == key::kF3) {
    viewSchedule(program);
  } else {
    printReport(program);
  }
}

}  // namespace

std::filesystem::path locateHelpFile() {
  // a FIFO, directory or device of that name here is passed over as a missing file is
  const std::filesystem::path here{kHelpFileName};
  if (services::regularFileIdentity(here)) return here;
  return loader::executableDirectory() / kHelpFileName;
}

std::string helpFileFailureLine(std::string_view status) {
  std::string line = "PROG=KORVALD  ERROR=";
  line += status;
  line += "  ERROR OCCURED OPENING HELP-FILE";
  line.resize(screen::kMessageLength, ' ');
  return line;
}

Driver::Driver(screen::Terminal& terminal, Settings settings, std::filesystem::path helpFile)
    : screens_(terminal, kExitKeys),
      helpPath_(std::move(helpFile)), program_{screens_, sheet_, helpFile_, std::move(settings)} {}

ProgramEnd Driver::run() {
  services::ignoreFileSizeSignal();
  try {
    const services::FileStatus opened = helpFile_.open(helpPath_, kHelpFileLayout);
    if (opened != services::FileStatus::Ok) {
      helpFileFailure(opened);
      finish();
      return {EndReason::HelpFileFailure, 1,
              "KORVALD: the help file " + helpPath_.string() + " could not be opened (status " +
                  std::string(services::statusCode(opened)) + ")"};
    }
    screen::ScreenControl title(screens::kKva001m);
    title.setUnits(screens::kva001m::kVersion, kVersionHundredths);
    screens_.show(screens::kKva001m, title);
    initialiseWorksheet(sheet_, program_.settings);
    mainLoop();
    finish();
    return {EndReason::EndKey, 0, {}};
  } catch (const screen::InputClosed&) {
    helpFile_.close();
    return {EndReason::InputClosed, 0, {}};
  } catch (const ModuleLoadError& error) {
    finish();
    return {EndReason::ModuleLoadError, 1, error.what()};
  }
}

// The entry screen once, every entry field protected, and the open status on the message line.
void Driver::helpFileFailure(services::FileStatus status) {
  screen::ScreenControl& c = sheet_.entry;
  c.setField(e::kKeyLegend, "F5=FILE");
  c.setUnits(e::kVersion, kVersionHundredths);
  for (int n = e::kDescription1; n <= e::kLastBox; ++n) c.setProtectMark(n);
  c.setMessage(helpFileFailureLine(services::statusCode(status)));
  sheet_.help.screenCode = '1';
  screens_.show(screens::kKva001, c);
}

void Driver::mainLoop() {
  for (;;) {
    sheet_.help.screenCode = '1';
    const screen::KeyCode pressed = screens_.show(screens::kKva001, sheet_.entry);
    if (!dispatch(pressed)) return;
  }
}

bool Driver::dispatch(screen::KeyCode pressed) {
  switch (pressed) {
    case key::kF1:
      showHelpPage(program_, '1', sheet_.entry.currentField);
      return true;
    case key::kF5:
      fileWindow(program_);
      return true;
    case key::kF6:
      showLoanDates(program_, true);
      return true;
    case key::kF2:
      initialiseWorksheet(sheet_, program_.settings);
      return true;
    case key::kEnd:
      return false;
    case key::kEnter:
      enterOnEntryScreen(program_);
      return true;
    case key::kF3:
    case key::kF4:
      computeAndShow(program_, pressed);
      return true;
    default:
      sheet_.entry.messageCode = screen::message::kUnsupportedKey;
      return true;
  }
}

void Driver::finish() {
  helpFile_.close();
  screens_.clearAtEnd();
}

ProgramEnd runProgram(screen::Terminal& terminal, const Settings& settings, const std::filesystem::path& helpFile) {
  Driver driver(terminal, settings, helpFile);
  return driver.run();
}

}  // namespace kv::worksheet
