/*
 * Runs the interactive loan program from opening the help file to the exit status and console
 * message. Driver::run shows the title screen, then its main loop alternates between showing the
 * entry screen and dispatching the key that ended it. The dispatched actions share one worksheet,
 * screen service and help file through program_, so a change made on one screen is there for the
 * next. Input that closes, a confirmed Ctrl-C, a signal or an engine that cannot be loaded arrives
 * as an exception, which run turns into a ProgramEnd.
 */
#include "driver.hpp"

#include "comparison.hpp"
#include "computation.hpp"
#include "entry.hpp"
#include "extra_screen.hpp"
#include "help.hpp"
#include "file_window.hpp"
#include "initialisation.hpp"
#include "loan_file.hpp"
#include "recovery.hpp"
#include "report.hpp"
#include "screens/kva001m.hpp"
#include "term_screens.hpp"
#include "viewer.hpp"

#include "loader/module_loader.hpp"
#include "screen/stop_signals.hpp"
#include "services/file_access.hpp"

#include <csignal>
#include <utility>

namespace kv::worksheet {

namespace {

namespace e = screens::kva001;
namespace key = screen::key;

// F3 and F4: the checks, the due term screens, the computation, then the schedule or the report.
void computeAndShow(Program& program, screen::KeyCode pressed) {
  // The boxes are judged only once the entry fields have passed. Both come before the later steps
  // because the extra payments are checked against the amount and term entered here.
  if (!validateEntry(program) || !acceptCombination(program)) return;
  showDueTermScreens(program, pressed);
  if (!ensureLoanDatesValid(program)) return;
  if (!ensureExtraPaymentsValid(program)) return;
  // Only Computed leaves results in the request, so a refused loan or one whose payment rounds to
  // 0.00 goes back to the entry screen without a schedule or report.
  if (computeLoan(program) != ComputeOutcome::Computed) return;
  if (pressed == key::kF3) {
    viewSchedule(program);
  } else {
    (void)askAndPrint(program);
  }
}

}  // namespace

std::filesystem::path locateHelpFile() {
  // a FIFO, directory or device of that name here is passed over as a missing file is
  const std::filesystem::path here{kHelpFileName};
  if (services::regularFileIdentity(here)) return here;
  // Returned without checking that it exists; a missing file comes to light as the open status in
  // Driver::run.
  return loader::executableDirectory() / kHelpFileName;
}

std::string helpFileFailureLine(std::string_view status) {
  std::string line = "PROG=KORVALD  ERROR=";
  line += status;
  line += "  ERROR OCCURED OPENING HELP-FILE";
  // Pads with blanks to the full message width: with a two-character status the text is 20 + 2 +
  // 33 = 55 characters, so 25 blanks follow.
  line.resize(screen::kMessageLength, ' ');
  return line;
}

// The members are built in declaration order, so screens_, sheet_ and helpFile_ exist before
// program_ is made from them. Moving a member below program_ in the class would break that.
Driver::Driver(screen::Terminal& terminal, Settings settings, std::filesystem::path helpFile)
    : screens_(terminal, kExitKeys),
      helpPath_(std::move(helpFile)), program_{screens_, sheet_, helpFile_, std::move(settings)} {
  // Read from program_, because the settings parameter has already been moved from.
  screens_.setEscapeDelay(program_.settings.escapeDelay);
  // The callback holds this, which stays valid because a Driver cannot be copied. It looks at the
  // worksheet each time it is called, and an empty string means there is nothing unsaved to warn
  // about.
  screens_.setLeaveCheck([this] { return hasUnsavedLoan(sheet_) ? std::string(kInterruptNotSaved) : std::string(); });
}

namespace {

std::string_view signalName(int signal) {
  switch (signal) {
    case SIGHUP:
      return "a hang-up (SIGHUP)";
    case SIGTERM:
      return "SIGTERM";
    case SIGQUIT:
      return "SIGQUIT";
    default:
      return "a signal";
  }
}

}  // namespace

// The terminal is put back by its owner as the stack unwinds; the loan is kept first.
ProgramEnd Driver::stopped(int signal) {
  std::string message = "KORVALD: stopped by " + std::string(signalName(signal));
  if (hasUnsavedLoan(sheet_)) {
    const std::optional<std::string> kept = saveRecoveryLoan(sheet_);
    message += kept ? "; the unsaved loan was saved to " + *kept : "; the unsaved loan could not be saved";
  }
  helpFile_.close();
  // Follows the shell convention for a process ended by a signal: SIGTERM, 15, gives 143.
  return {EndReason::Stopped, 128 + signal, message};
}

// The try block covers the help file failure display as well as the main loop, so a signal or
// closed input during either ends the same way. Each path closes the help file before returning,
// through finish, through stopped or directly.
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
    if (const std::string notice = takeRecoveryNotice(); !notice.empty()) title.setMessage(notice);
    screens_.show(screens::kKva001m, title);
    // Must come before mainLoop, which shows sheet_.entry straight away.
    initialiseWorksheet(sheet_, program_.settings);
    mainLoop();
    finish();
    return {EndReason::EndKey, 0, {}};
  } catch (const screen::InputClosed&) {
    helpFile_.close();
    return {EndReason::InputClosed, 0, {}};
  } catch (const screen::LeaveRequested&) {
    finish();
    return {EndReason::Interrupted, 128 + SIGINT, {}};
  } catch (const screen::StopRequested& stop) {
    return stopped(stop.signal());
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
    // Set again on every round because the other screens put their own code here; the extra
    // payments screen leaves 'P' behind.
    sheet_.help.screenCode = '1';
    const screen::KeyCode pressed = screens_.show(screens::kKva001, sheet_.entry);
    if (!dispatch(pressed)) return;
  }
}

// Each action returns here when it is done and the loop shows the entry screen again; only a
// confirmed End gives false. Keys that end input but have no action here, such as F10 or Page Up,
// fall to the default and set the unsupported key message.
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
    case key::kF7:
      showExtraPayments(program_);
      return true;
    case key::kF9:
      showComparison(program_);
      return true;
    case key::kF8:
      showPropertyAndEscrow(program_);
      return true;
    case key::kF2:
      if (confirmed(pressed, kClearNotSaved)) initialiseWorksheet(sheet_, program_.settings);
      return true;
    case key::kEnd:
      return !confirmed(pressed, kEndNotSaved);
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

// The count of inputs read is what makes "right after" strict. If F2 is input 7, the warning
// stores 7, and F2 as input 8 goes ahead since 8 == 7 + 1. With another input in between, F2 is
// input 9 and only warns again. End after an F2 warning also starts over, because warnedKey_
// differs.
bool Driver::confirmed(screen::KeyCode pressed, std::string_view warning) {
  if (!hasUnsavedLoan(sheet_)) return true;
  if (warnedKey_ == pressed && screens_.inputsRead() == warnedAt_ + 1) return true;
  warnedKey_ = pressed;
  warnedAt_ = screens_.inputsRead();
  sheet_.entry.setMessage(warning);
  return false;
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
