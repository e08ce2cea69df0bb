// Starts the built KORVALD inside a private tmux server from a directory of its own, so the help file
// must be found beside the program; goes through the title screen, one help page and End. Every wait is
// for a text on the pane, with a deadline.

#include "tmux_session.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#ifndef KV_KORVALD
#error "KV_KORVALD must name the built program"
#endif

namespace {

using namespace kv::testing;

// Each test gets a fresh directory and session. TmuxSession is a base, not a member, so that test
// bodies can call send, waitFor and waitForExit directly. A test launches the program, waits for a
// text before it sends the next keys, and reads the exit status after waitForExit.
class KorvaldInTmux : public ::testing::Test, protected TmuxSession {
 protected:
  KorvaldInTmux() : TmuxSession("korvald", "korvald") {}
  void SetUp() override {
    // The skip returns from SetUp before a directory is made; gtest then leaves out the test body
    // but still runs TearDown, with dir_ empty.
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed, so the program is not smoke-tested on a real terminal";
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-korvald-XXXXXX").string();
    // mkdtemp replaces the six X in place, so it needs a writable buffer, and pattern holds the
    // real name only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  /// Starts the program in its directory after `before` (shell commands run there first, in the program's
  /// own subshell, so that a limit they set leaves the status file alone).
  ::testing::AssertionResult launch(const std::string& before = "") {
    // The text in before is pasted in front of exec, so it must be empty or end in &&; if its
    // command fails, the program does not start and that failure becomes the status. exec puts the
    // program in the subshell's place, so $? is the program's own status.
    const std::string program = "cd " + shellQuoted(dir_.string()) + " && (" + before +
                                " exec env LANG=C.UTF-8 LC_ALL=C.UTF-8 KORVALD_TITLE='SMOKE TEST' " +
                                shellQuoted(KV_KORVALD) + "); echo $? > status";
    if (!start("sh -c " + shellQuoted(program)))
      return ::testing::AssertionFailure() << "tmux could not start the program";
    return ::testing::AssertionSuccess();
  }
  // Does not wait, so it belongs after waitForExit. A missing or empty file gives an empty string,
  // which equals none of the expected codes; >> drops the newline that echo adds.
  std::string exitStatus() const {
    std::ifstream status(dir_ / "status");
    std::string code;
    status >> code;
    return code;
  }
  void TearDown() override {
    // The session ends first so that the program is not still at work in the directory being
    // removed. The error_code overload keeps a failed removal from throwing.
    stop();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path dir_;
};

TEST_F(KorvaldInTmux, TitleHelpPageAndEnd) {
  ASSERT_TRUE(launch());
  ASSERT_TRUE(waitFor("Press any key to continue"));
  EXPECT_TRUE(waitFor("Version    1.00"));
  send({"x"});
  ASSERT_TRUE(waitFor("Description/Comments:"));
  EXPECT_TRUE(waitFor("SMOKE TEST"));

  send({"Tab", "F1"});
  ASSERT_TRUE(waitFor("HELP SCREEN"));
  EXPECT_TRUE(waitFor("DESCRIPTION / COMMENTS")) << "description line 2 shows the page of line 1";
  send({"Enter"});
  EXPECT_TRUE(waitFor("HELP SCREEN")) << "only END leaves the window";
  send({"End"});
  // With false, waitFor succeeds once the text has gone. Without this wait the next End could
  // reach the help window instead of the worksheet.
  EXPECT_TRUE(waitFor("HELP SCREEN", false));
  EXPECT_TRUE(waitFor("Term in months:"));

  send({"End"});
  ASSERT_TRUE(waitForExit());
  EXPECT_EQ(exitStatus(), "0");
}

TEST_F(KorvaldInTmux, AFifoNamedLikeTheHelpFileHereIsPassedOver) {
  // A plain open of a FIFO for reading blocks until a writer comes, and none does here. A program
  // that opened this name in its working directory would hang before the texts awaited below.
  ASSERT_TRUE(launch("mkfifo KORVALD.001 &&"));
  ASSERT_TRUE(waitFor("Press any key to continue")) << "the program waits on the FIFO";
  send({"x"});
  ASSERT_TRUE(waitFor("Description/Comments:"));
  send({"F1"});
  EXPECT_TRUE(waitFor("HELP SCREEN")) << "the help file beside the program serves the pages";
  send({"End"});
  EXPECT_TRUE(waitFor("HELP SCREEN", false));
  send({"End"});
  ASSERT_TRUE(waitForExit());
  EXPECT_EQ(exitStatus(), "0");
}

TEST_F(KorvaldInTmux, UnderAFileSizeLimitASaveAndAReportFailAndTheProgramGoesOn) {
  // With a limit of 0 a regular file cannot grow by a byte: the write raises SIGXFSZ, whose
  // default action ends the process. The exit status 0 at the end therefore shows that the program
  // outlived the failed writes.
  ASSERT_TRUE(launch("ulimit -f 0 &&"));
  ASSERT_TRUE(waitFor("Press any key to continue"));
  send({"x"});
  ASSERT_TRUE(waitFor("Description/Comments:"));
  // Three Enters lead from the first description line to the term (360), two more to the rate (10)
  // and one to the amount (50000).
  send({"L",     "I",     "M", "I", "T",     "Enter", "Enter", "Enter", "3", "6", "0",
        "Enter", "Enter", "1", "0", "Enter", "5",     "0",     "0",     "0", "0", "Enter"});
  send({"F5"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE AMORT INFORMATION"));
  send({"L", "O", "A", "N", "1", "Tab", "S", "Enter"});
  EXPECT_TRUE(waitFor("ERROR OCCURRED TRYING TO CREATE THE FILE"));
  EXPECT_TRUE(waitFor("DATA HAS *NOT* BEEN SAVED"));
  send({"End"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE AMORT INFORMATION", false));
  send({"F4"});
  ASSERT_TRUE(waitFor("PRINT THE LOAN TO"));
  send({"Enter"});
  EXPECT_TRUE(waitFor("REPORT COULD NOT BE PRINTED TO KORVALD.PRN"));
  send({"End"});
  ASSERT_TRUE(waitFor("LOAN NOT SAVED: PRESS END AGAIN TO LEAVE")) << "the failed save kept nothing";
  send({"End"});
  ASSERT_TRUE(waitForExit());
  EXPECT_EQ(exitStatus(), "0") << "the program ended by End, not by a signal";
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) left.push_back(entry.path().filename().string());
  // Directory order is unspecified, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, std::vector<std::string>{"status"}) << "no loan file, no empty report and no scratch file";
}

TEST_F(KorvaldInTmux, ATerminalThatCannotShowTheScreensIsRefusedAsAnUnknownOneIs) {
  struct Case {
    const char* before;
    const char* message;
  };
  // In the third case exec has a redirection and no command, so it changes the subshell's own
  // input: the terminal type is known and the input alone is at fault.
  const Case cases[] = {
      {"export TERM=dumb &&",
       "KORVALD: cannot open the terminal (TERM=dumb): it cannot move the cursor to a row and column"},
      {"export TERM=kv-no-such-terminal &&",
       "KORVALD: cannot open the terminal (TERM=kv-no-such-terminal): the terminal type is not known"},
      {"export TERM=xterm && exec </dev/null &&",
       "KORVALD: cannot open the terminal (TERM=xterm): standard input is not a terminal"},
  };
  for (const Case& c : cases) {
    // the pane closes with the program: what it says is kept in a file
    ASSERT_TRUE(launch(std::string("exec 2>stderr &&") + c.before));
    ASSERT_TRUE(waitForExit()) << c.before;
    // The rounds share one directory and session name, so the old session has to go before the
    // next launch. The redirections truncate stderr and status for each round.
    stop();
    std::ifstream said(dir_ / "stderr");
    std::string line;
    std::getline(said, line);
    EXPECT_EQ(line, c.message) << c.before;
    EXPECT_EQ(exitStatus(), "1") << c.before;
  }
}

TEST_F(KorvaldInTmux, CtrlSDoesNotFreezeTheScreen) {
  ASSERT_TRUE(launch());
  ASSERT_TRUE(waitFor("Press any key to continue"));
  send({"x"});
  ASSERT_TRUE(waitFor("Description/Comments:"));
  // with flow control on, Ctrl-S would hold every later output until Ctrl-Q
  send({"C-s", "F", "L", "O", "W"});
  EXPECT_TRUE(waitFor("FLOW")) << "the screen stopped at Ctrl-S";
  // Ctrl-Q would release output held by Ctrl-S, so the test can go on even if the check above
  // failed.
  send({"C-q", "End"});
  ASSERT_TRUE(waitFor("PRESS END AGAIN TO LEAVE"));
  send({"End"});
  ASSERT_TRUE(waitForExit());
  EXPECT_EQ(exitStatus(), "0");
}

// A loan officer's round: the dates screen on F6, F3 with the rate, the due dates on the pages, the summary
// after the totals; the loan saved with its dates and, after F2, retrieved with them.
TEST_F(KorvaldInTmux, TheDatesScreenTheRateTheDueDatesAndTheSummary) {
  ASSERT_TRUE(launch());
  ASSERT_TRUE(waitFor("Press any key to continue"));
  send({"x"});
  ASSERT_TRUE(waitFor("Description/Comments:"));
  send({"J", "A", "N", "E", "Enter", "Enter", "Enter", "3", "6", "0", "Enter", "Enter",
        "1", "0", ".", "5", "Enter", "1",     "0",     "0", "0", "0", "0",     "Enter"});
  send({"F6"});
  ASSERT_TRUE(waitFor("LOAN DATES, CHARGES AND INSURANCE"));
  send({"0", "3", "1", "5", "2", "7", "Enter", "0", "3", "0", "1", "2", "7", "F3"});
  ASSERT_TRUE(waitFor("HELP SCREEN")) << "a first payment before the loan date";
  EXPECT_TRUE(waitFor("FIRST PAYMENT DATE BEFORE THE LOAN DATE"));
  send({"End"});
  ASSERT_TRUE(waitFor("FIRST PAYMENT DATE:"));
  // the cursor is back on the first payment date: type it again, then the charge
  send({"0", "4", "1", "5", "2", "7", "Enter", "2", "0", "0", "0", "F3"});
  ASSERT_TRUE(waitFor("Description/Comments:"));
  send({"F3"});
  ASSERT_TRUE(waitFor("F10=TOTALS"));
  send({"PageDown"});
  ASSERT_TRUE(waitFor("DUE DATE"));
  EXPECT_TRUE(waitFor("04/15/27"));
  // Period 1 is due on 04/15/27, and 19 months later is 11/15/28.
  EXPECT_TRUE(waitFor("11/15/28")) << "period 20";
  send({"F10"});
  ASSERT_TRUE(waitFor("Total Payments :"));
  send({"x"});
  ASSERT_TRUE(waitFor("SUMMARY OF THE LOAN"));
  // The loan of 100,000.00 less the charge of 2,000.00.
  EXPECT_TRUE(waitFor("AMOUNT FINANCED           98,000.00"));
  // Period 360 comes 359 months, or 29 years and 11 months, after the first payment on 04/15/2027.
  EXPECT_TRUE(waitFor("PAYOFF DATE              03/15/2057"));
  EXPECT_TRUE(waitFor("ANNUAL PERCENTAGE RATE     11.000 %")) << "request A ran, as kvcalc figures it";
  send({"x"});
  ASSERT_TRUE(waitFor("SUMMARY OF THE LOAN", false));
  send({"End"});
  ASSERT_TRUE(waitFor("Description/Comments:"));

  send({"F5"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE AMORT INFORMATION"));
  send({"D", "A", "T", "E", "D", "Tab", "S", "Enter"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE AMORT INFORMATION", false));
  std::ifstream saved(dir_ / "DATED.KV$", std::ios::binary);
  // The parentheses round the first iterator make this an object; without them the line would
  // declare a function.
  const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.size(), 483u + 8 + 21 + 8) << "version 2.00 with its DATE field";
  // The loan has just been saved, so a single F2 clears it without a warning.
  send({"F2", "F6"});
  ASSERT_TRUE(waitFor("LOAN DATES, CHARGES AND INSURANCE"));
  EXPECT_TRUE(waitFor("FIRST PAYMENT DATE:  00/00/00")) << "F2 cleared the dates";
  send({"End", "F5"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE AMORT INFORMATION"));
  send({"D", "A", "T", "E", "D", "Tab", "R", "Enter"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE AMORT INFORMATION", false));
  send({"F6"});
  ASSERT_TRUE(waitFor("LOAN DATES, CHARGES AND INSURANCE"));
  EXPECT_TRUE(waitFor("FIRST PAYMENT DATE:  04/15/27"));
  EXPECT_TRUE(waitFor("PREPAID FINANCE CHARGE:  $    2,000.00"));
  send({"End", "End"});
  ASSERT_TRUE(waitForExit());
  EXPECT_EQ(exitStatus(), "0");
}

}  // namespace
