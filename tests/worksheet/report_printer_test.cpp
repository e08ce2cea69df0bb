// Where the report goes, what the program is left with afterwards, and what a failed destination says.
#include "printer.hpp"
#include "report.hpp"

#include "report_loans.hpp"
#include "screen/virtual_terminal.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>

namespace kv::worksheet {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Sends real reports through printReport to files, commands, FIFOs and devices, and checks the
// bytes that arrive and the message left on the entry screen. The fixture works inside a scratch
// directory of its own, which is also the current directory, so relative destinations and files
// made by commands land there. Two tests lower the process's file-size limit and put it back
// before checking results. The last tests call the printer functions directly, without a
// worksheet.
std::string contentsOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ReportPrinter : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart; a directory left by an
    // earlier run under the same id is removed first.
    dir_ = fs::temp_directory_path() / ("kv-report-printer-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    previous_ = fs::current_path();
    fs::current_path(dir_);
    sheet = fixedLoan();
    settings.title = kTitleSetting;
  }
  void TearDown() override {
    // Leave the directory before removing it, or the process would be left in a current directory
    // that no longer exists.
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  void print() {
    Program program{screens, sheet, helpFile, settings};
    printReport(program, clock);
  }
  std::string expected() const { return reportBytes(sheet, settings, clock.date, clock.time); }

  screen::VirtualTerminal vt;
  screen::ScreenService screens{vt, {}};
  services::KeyedFile helpFile;
  Worksheet sheet;
  Settings settings;
  const ReportClock clock{std::string(kDate), std::string(kTime)};
  fs::path dir_, previous_;
};

TEST_F(ReportPrinter, UnsetGoesToKorvaldPrnHereReplacedByEachReport) {
  print();
  EXPECT_EQ(contentsOf(dir_ / "KORVALD.PRN"), expected());
  sheet = equalLoan();
  print();
  EXPECT_EQ(contentsOf(dir_ / "KORVALD.PRN"), expected()) << "the second report replaces the first";
  EXPECT_EQ(sheet.entry.messageCode, screen::message::kText);
  EXPECT_EQ(sheet.entry.messageText.substr(0, 30), "REPORT PRINTED TO KORVALD.PRN ");
}

TEST_F(ReportPrinter, APathOrACommand) {
  settings.printer = (dir_ / "printer.out").string();
  print();
  EXPECT_EQ(contentsOf(dir_ / "printer.out"), expected());
  std::string message = "REPORT PRINTED TO " + settings.printer;
  // The message field is 80 columns wide, so the expected text is filled up with blanks before the
  // whole is compared.
  message.resize(80, ' ');
  EXPECT_EQ(sheet.entry.messageText, message);
  settings.printer = "|cat > piped.out";
  print();
  EXPECT_EQ(contentsOf(dir_ / "piped.out"), expected());
  EXPECT_EQ(sheet.entry.messageText.substr(0, 36), "REPORT PRINTED TO |cat > piped.out  ");
  // the entry screen said so while the report went; nothing painted over it since
  EXPECT_EQ(vt.textAt(25, 1, 14), "PRINTING ...  ");
}

TEST_F(ReportPrinter, TheEngineLineNotYetSeenComesFirst) {
  sheet.engineConsole = "APRSUB ... GEM LOAN EXCEEDED 12 CHANGES";
  print();
  // The engine's line of 39 characters, two blanks and the 30 of the print message with its
  // trailing blank make 71.
  EXPECT_EQ(sheet.entry.messageText.substr(0, 71),
            "APRSUB ... GEM LOAN EXCEEDED 12 CHANGES  REPORT PRINTED TO KORVALD.PRN ");
  EXPECT_TRUE(sheet.engineConsole.empty()) << "shown once";
  print();
  EXPECT_EQ(sheet.entry.messageText.substr(0, 30), "REPORT PRINTED TO KORVALD.PRN ");
}

TEST_F(ReportPrinter, ADestinationThatFailsSaysWhereAndWhy) {
  // Each pair is a destination and the reason expected after the colon. In the signal case $$ is
  // the shell's own process id, so the command kills itself; the one of blanks alone has nothing
  // to run.
  const std::pair<const char*, const char*> cases[] = {
      {"/nonexistent-kv-dir/report.prn", "NO SUCH FOLDER"},
      {"|exit 3", "THE COMMAND ENDED WITH STATUS 3"},
      {"|no-such-printer-command-kv", "NO SUCH COMMAND"},
      {"|kill -9 $$", "THE COMMAND WAS ENDED BY SIGNAL 9"},
      {"|  ", "NO COMMAND"},
      {"/dev/full", "NO SPACE LEFT"},  // a device that refuses every write, as a printer that is off may
  };
  for (const auto& [destination, reason] : cases) {
    settings.printer = destination;
    sheet.entry.messageCode = screen::message::kNone;
    print();
    EXPECT_EQ(sheet.entry.messageCode, screen::message::kText) << destination;
    std::string message = "REPORT COULD NOT BE PRINTED TO " + std::string(destination) + ": " + reason;
    message.resize(80, ' ');
    EXPECT_EQ(sheet.entry.messageText, message);
  }
}

TEST_F(ReportPrinter, AReportCutShortInAFileIsNotPrinted) {
  struct sigaction ignore {
  }, previous{};
  // Writing past the limit raises SIGXFSZ, which by default ends the process; ignored, the write
  // fails with an error that can be reported.
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limit = saved;
  // Only the soft limit is lowered, and a process may raise that again up to its hard limit, which
  // makes the restore possible.
  limit.rlim_cur = 100;  // the report is some thousands of bytes
  ::setrlimit(RLIMIT_FSIZE, &limit);
  settings.printer = (dir_ / "report.prn").string();
  print();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);

  std::string message = printMessage((dir_ / "report.prn").string(), PrintOutcome{false, "FILE TOO LARGE"});
  message.resize(80, ' ');
  EXPECT_EQ(sheet.entry.messageText, message);
}

TEST_F(ReportPrinter, ACommandThatHangsIsStoppedAtTheTimeLimitAndTheWorksheetKept) {
  settings.printTimeout = std::chrono::seconds(1);
  const Worksheet before = sheet;
  // one that never reads (the report fills the pipe) and one that reads it all and never ends
  for (const char* command : {"|echo $$ > pid; exec sleep 30", "|echo $$ > pid; cat > /dev/null; exec sleep 30"}) {
    settings.printer = command;
    print();
    std::string message = printMessage(command, PrintOutcome{false, "STOPPED AFTER 1 S"});
    message.resize(80, ' ');
    EXPECT_EQ(sheet.entry.messageText, message);
    const pid_t pid = static_cast<pid_t>(std::stol(contentsOf(dir_ / "pid")));
    // Signal 0 delivers nothing and asks whether the process exists. A child that ended but was
    // not yet waited for would still be found, so this also shows it was reaped.
    EXPECT_EQ(::kill(pid, 0), -1) << command << ": the command is gone";
    EXPECT_EQ(errno, ESRCH) << command;
    for (int n = 1; n <= sheet.entry.fieldCount(); ++n) EXPECT_EQ(sheet.entry.field(n), before.entry.field(n)) << n;
    EXPECT_EQ(sheet.request, before.request) << command << ": the loan's figures are kept";
  }
}

TEST_F(ReportPrinter, AReportThatCannotBeWrittenWholeLeavesTheEarlierOneWhole) {
  settings.printer = (dir_ / "report.prn").string();
  print();
  const std::string earlier = contentsOf(dir_ / "report.prn");
  ASSERT_EQ(earlier, expected());
  // a disk that is full after 4,096 bytes, as a file-size limit makes it
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limit = saved;
  limit.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &limit);
  sheet = equalLoan();
  print();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(sheet.entry.messageText.rfind("REPORT COULD NOT BE PRINTED TO ", 0), 0u) << sheet.entry.messageText;
  EXPECT_EQ(contentsOf(dir_ / "report.prn"), earlier);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no scratch file left";
}

TEST_F(ReportPrinter, AFifoGetsTheReportWhenReadAndIsNeverWaitedForADirectoryIsNoPrinter) {
  const fs::path fifo = dir_ / "printer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  settings.printer = fifo.string();
  print();  // no one reads it: refused at once
  std::string unread = printMessage(fifo.string(), PrintOutcome{false, "NO ONE READS IT"});
  unread.resize(80, ' ');
  EXPECT_EQ(sheet.entry.messageText, unread);
  std::string got;
  // Opening a FIFO to read blocks until a writer opens it, so the reading has to run in a thread
  // of its own.
  std::thread reader([&] { got = contentsOf(fifo); });
  // the reader's open waits for this writer; until it is in, a print is refused and tried again
  for (int i = 0; i < 500 && got.empty(); ++i) {
    print();
    if (sheet.entry.messageText.rfind("REPORT PRINTED TO ", 0) == 0u) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  reader.join();
  EXPECT_EQ(got, expected());
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);

  fs::create_directory(dir_ / "folder");
  settings.printer = (dir_ / "folder").string();
  print();
  EXPECT_EQ(sheet.entry.messageText.rfind("REPORT COULD NOT BE PRINTED TO ", 0), 0u);
  EXPECT_TRUE(fs::is_empty(dir_ / "folder"));
}

TEST_F(ReportPrinter, ADeviceThroughALinkIsWrittenNeverReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "devices are made with mknod only when the test runs as root";
  // A character device inside the scratch directory, so that a replace instead of a write would
  // show on this node.
  ASSERT_EQ(::mknod((dir_ / "mynull").c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
  fs::create_symlink("mynull", dir_ / "printer");
  for (const char* name : {"mynull", "printer"}) {
    settings.printer = (dir_ / name).string();
    print();
    EXPECT_EQ(sheet.entry.messageText.rfind("REPORT PRINTED TO ", 0), 0u) << name;
    EXPECT_EQ(fs::status(dir_ / "mynull").type(), fs::file_type::character) << name;
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "printer"));
}

TEST_F(ReportPrinter, LeavesTheStateTheEntryScreenExpects) {
  // Both values start out different from what is expected below, so the print itself has to change
  // them.
  sheet.viewer.lastShownPeriod = 40;
  sheet.entry.setCursorMark(screens::kva001::kDescription1, false);
  print();
  EXPECT_EQ(sheet.viewer.lastShownPeriod, 0);
  EXPECT_TRUE(sheet.entry.cursorMark(screens::kva001::kDescription1));
}

TEST(Printer, ACommandThatStopsReadingEndsNothingButItsOwnRunAndIsNoPrint) {
  // far more than a pipe holds: the writes meet a closed pipe
  const std::string bytes(4 << 20, 'x');
  // true ends with status 0 without reading, so the exit status alone would pass for success; the
  // bytes left unread decide.
  const PrintOutcome quiet = sendToPrinter("|true", bytes);
  EXPECT_FALSE(quiet.printed);
  EXPECT_EQ(quiet.reason, "THE COMMAND DID NOT READ THE WHOLE REPORT");
  // This shell closes its input and exits with 1: a failing status is given as the reason ahead of
  // the unread bytes.
  EXPECT_EQ(sendToPrinter("|exec 0<&-; exit 1", bytes).reason, "THE COMMAND ENDED WITH STATUS 1");
  EXPECT_TRUE(sendToPrinter("|cat > /dev/null", bytes).printed);
}

TEST(Printer, ALongDestinationGivesWayToTheReason) {
  const std::string path = "/srv/spool/" + std::string(60, 'p') + "/report.prn";
  const std::string message = printMessage(path, PrintOutcome{false, "NO SPACE LEFT"});
  EXPECT_EQ(message.size(), 80u);
  // The fixed text takes 31 columns and ": NO SPACE LEFT" 15, which leaves 34 for the 82-character
  // path: "..." and its last 31 characters.
  EXPECT_EQ(message, "REPORT COULD NOT BE PRINTED TO ..." + std::string(20, 'p') + "/report.prn: NO SPACE LEFT");
  EXPECT_EQ(printMessage("/dev/full", PrintOutcome{false, "NO SPACE LEFT"}),
            "REPORT COULD NOT BE PRINTED TO /dev/full: NO SPACE LEFT");
  EXPECT_EQ(printMessage(path, PrintOutcome{true, ""}).substr(0, 29), "REPORT PRINTED TO /srv/spool/");
}

TEST(Printer, TheTimeLimitSetting) {
  using std::chrono::seconds;
  EXPECT_EQ(printTimeoutOf(nullptr), seconds(60));
  EXPECT_EQ(printTimeoutOf("5"), seconds(5));
  EXPECT_EQ(printTimeoutOf("86400"), seconds(86400));
  // Each of these falls back to 60 as though unset: empty, zero, one second past the accepted
  // 86400, negative, fractional, with a unit or a leading blank, and a number too large for 64
  // bits.
  for (const char* bad : {"", "0", "86401", "-5", "1.5", "30s", " 30", "99999999999999999999"}) {
    EXPECT_EQ(printTimeoutOf(bad), seconds(60)) << bad;
  }
}

TEST(Printer, TheDefaultDestination) {
  EXPECT_EQ(printerDestination(""), "KORVALD.PRN");
  EXPECT_EQ(printerDestination("|lp -o raw"), "|lp -o raw");
}

TEST(ReportClockTest, TwoDigitsEachWithLeadingZeros) {
  const ReportClock c = readClock();
  ASSERT_EQ(c.date.size(), 8u);
  ASSERT_EQ(c.time.size(), 8u);
  // The indexes pass over 2 and 5, where the separators stand; the size checks above keep them in
  // range.
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u}) {
    EXPECT_TRUE(c.date[i] >= '0' && c.date[i] <= '9') << c.date;
    EXPECT_TRUE(c.time[i] >= '0' && c.time[i] <= '9') << c.time;
  }
  EXPECT_EQ(c.date[2], '/');
  EXPECT_EQ(c.date[5], '/');
  EXPECT_EQ(c.time[2], ':');
  EXPECT_EQ(c.time[5], ':');
}

}  // namespace
}  // namespace kv::worksheet
