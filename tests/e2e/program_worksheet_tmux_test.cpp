// The built KORVALD in a private tmux server, as a new user meets it: an Esc left standing, End, F2 and Ctrl-C
// with a loan not saved, the signals that stop the program, the file window's list and messages, and the
// viewer's pager keys and totals box. Waits are for texts on the pane, with deadlines; the Esc tests wait out a
// real delay and the signal tests send real signals.

#include "tmux_session.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifndef KV_KORVALD
#error "KV_KORVALD must name the built program"
#endif
#ifndef KV_KVCALC
#error "KV_KVCALC must name the built kvcalc"
#endif

namespace {

using namespace kv::testing;
namespace fs = std::filesystem;

// The three warnings differ in the key they name, so a wait for one of them also shows which key
// the program is asking about.
constexpr const char* kEndNotSaved = "LOAN NOT SAVED: PRESS END AGAIN TO LEAVE";
constexpr const char* kClearNotSaved = "LOAN NOT SAVED: PRESS F2 AGAIN TO CLEAR";
constexpr const char* kInterruptNotSaved = "LOAN NOT SAVED: PRESS CTRL-C AGAIN TO LEAVE";

// Reads the file byte for byte. A file that cannot be opened gives an empty string, the same as an
// empty file, so callers that need the difference check the size or existence themselves.
std::string contentsOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Unlike a pane that closes with its program, the one started here stays open, so the terminal can
// be examined after the program has ended. launch stops at the title screen and startOn goes on to
// the entry screen; the shell in the pane reports through the files pid, stty and status, which
// programId, expectTerminalRestored and exitStatus read. A test may run the program several times,
// with stop between the runs.
class WorksheetInTmux : public ::testing::Test, protected TmuxSession {
 protected:
  WorksheetInTmux() : TmuxSession("korvald-worksheet", "korvald") {}

  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed, so the program is not tried on a real terminal";
    std::string pattern = (fs::temp_directory_path() / "kv-worksheet-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The session is stopped before its directory is removed, since the program and the pane's
    // shell both work in there. dir_ is empty when SetUp skipped or failed early, and then nothing
    // is removed.
    stop();
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  /// Starts the program on `term` with further settings; its process id goes to "pid", and once it ends its
  /// exit status to "status" and the terminal's modes (stty -a) to "stty", while the pane stays open.
  void launch(const std::string& term, const std::vector<std::string>& settings = {}) {
    // exitStatus accepts the first status it finds, so one left by an earlier run in the same
    // directory would be taken for the result of this one.
    fs::remove(dir_ / "status");
    std::string env = "env TERM=" + shellQuoted(term) + " LANG=C.UTF-8 LC_ALL=C.UTF-8 KORVALD_TITLE='TMUX TEST'";
    // Each setting is a NAME=value word. env applies its assignments from left to right, so a
    // setting given here also overrides a default of the same name.
    for (const std::string& s : settings) env += " " + shellQuoted(s);
    // The shell writes its own process id and then becomes env, which becomes the program; exec
    // keeps the id, so a signal sent to it reaches the program itself. In the pane command below,
    // $? is saved before stty overwrites it, and status is written last, so once a status can be
    // read the stty file is complete. The final sleep keeps the pane open.
    const std::string program = "echo $$ > pid; exec " + env + " " + shellQuoted(KV_KORVALD);
    // the pane's shell lives on through a Ctrl-C (a trap, not an ignore: the program gets the default)
    const std::string pane = "trap : INT; cd " + shellQuoted(dir_.string()) + " && sh -c " + shellQuoted(program) +
                             "; s=$?; stty -a > stty; echo $s > status; exec sleep 600";
    bool started = false;
    // a server just stopped may still hold its socket for a moment
    for (int attempt = 0; attempt < 50 && !started; ++attempt) {
      started = start("sh -c " + shellQuoted(pane));
      // Fifty attempts with 100 ms between them allow about five seconds for the old socket to go.
      if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(started) << "tmux could not start the program";
    ASSERT_TRUE(waitFor("Press any key to continue"));
  }
  // Any key leaves the title screen; the term's label shows that the entry screen is up and ready
  // for keys.
  void startOn(const std::string& term, const std::vector<std::string>& settings = {}) {
    launch(term, settings);
    send({"x"});
    ASSERT_TRUE(waitFor("Term in months:"));
  }

  // Call this after launch: the id is written before the program starts, so it is there once the
  // title is seen. An unreadable file gives 0, and kill with 0 signals the caller's whole process
  // group.
  pid_t programId() const {
    pid_t pid = 0;
    std::ifstream(dir_ / "pid") >> pid;
    return pid;
  }

  /// The exit status once the program has ended; empty if it has not within the deadline.
  std::string exitStatus() const {
    // A steady clock keeps the deadline right even if the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (std::chrono::steady_clock::now() < deadline) {
      std::string code;
      std::ifstream(dir_ / "status") >> code;
      // The shell creates the file before echo fills it, so an empty read means not yet, and the
      // loop tries again.
      if (!code.empty()) return code;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
  }

  /// `count` cells of row `row` (1..25) from column `col` of the program's 80x25 screen, as UTF-8.
  std::string cells(int row, int col, int count) const {
    std::istringstream in(pane());
    std::string line;
    // The body is empty on purpose: the condition reads line after line until line holds the
    // wanted row.
    for (int r = 1; r <= row && std::getline(in, line); ++r) {
    }
    std::vector<std::string> cell;
    for (std::size_t i = 0; i < line.size();) {
      // A UTF-8 continuation byte has the form 10xxxxxx, so it gives 0x80 under the mask 0xC0.
      // Such bytes join the one before them: a three-byte line-drawing character becomes one cell,
      // and columns are counted in characters, not bytes. This takes each character to be one
      // column wide.
      std::size_t n = 1;
      while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80) ++n;
      cell.push_back(line.substr(i, n));
      i += n;
    }
    // A shorter line is filled with blanks to 80 cells, so that columns past its end compare as
    // spaces and the index below stays in range.
    cell.resize(80, " ");
    std::string out;
    // Columns count from 1 and the vector from 0: col 7 with count 9 takes the elements 6 to 14.
    // The range is cut at column 80.
    for (int c = col; c < col + count && c <= 80; ++c) out += cell[static_cast<std::size_t>(c - 1)];
    return out;
  }

  /// The terminal as the shell finds it after the program: cooked modes back, no alternate screen, no keypad.
  void expectTerminalRestored() const {
    // Call this after exitStatus has returned a code, because the stty file is finished before the
    // status is written.
    const std::string modes = contentsOf(dir_ / "stty");
    ASSERT_FALSE(modes.empty());
    std::istringstream words(modes);
    // stty prints a mode that is off with a leading minus. Whole words are compared because a
    // search of the text for echo would also succeed on -echo.
    std::vector<std::string> on{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    for (const char* mode : {"icanon", "echo", "icrnl", "onlcr", "isig"}) {
      EXPECT_NE(std::find(on.begin(), on.end(), mode), on.end()) << mode << " is not on:\n" << modes;
    }
    // tmux answers 1 or 0 for each flag of the pane. The pane must still exist, which the sleep at
    // the end of its command sees to.
    const std::string flags =
        commandOutput(tmux("display-message -p -t korvald '#{alternate_on} #{keypad_flag} "
                           "#{keypad_cursor_flag}'"));
    EXPECT_EQ(flags, "0 0 0\n") << "alternate screen, keypad and cursor-key modes must be off";
  }

  // The program's working directory, so loan files, reports and recovery files appear here next to
  // pid, stty and status. Empty until mkdtemp has succeeded.
  std::filesystem::path dir_;
};

// ---- an Esc left standing ------------------------------------------------------------------------------

TEST_F(WorksheetInTmux, AnEscLeftStandingIsDroppedAndTheKeysAfterItAreTyped) {
  startOn("xterm");
  // The string after -l is typed as plain characters; the other strings are names of keys. Without
  // -l a word such as End would be pressed as a key.
  send({"-l", "TEST LOAN"});
  send({"Escape"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the one second an Esc waits
  send({"-l", "east"});
  ASSERT_TRUE(waitFor("TEST LOANeast")) << "the e is typed, not taken for End";
  send({"Escape"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  send({"2"});
  ASSERT_TRUE(waitFor("TEST LOANeast2")) << "the 2 is typed, not taken for F2";
  // at once, Esc and a digit is still the function key
  send({"Escape"});
  send({"1"});
  ASSERT_TRUE(waitFor("HELP SCREEN"));
  EXPECT_TRUE(waitFor("KORVALD_ESC_DELAY")) << "the help page tells of the delay";
  send({"Escape"});
  send({"e"});
  ASSERT_TRUE(waitFor("HELP SCREEN", false));
  // The text is as it was before the help page: neither the 1 nor the e that followed an Esc was
  // typed into the field.
  EXPECT_TRUE(waitFor("TEST LOANeast2"));
}

TEST_F(WorksheetInTmux, TheEscDelayIsASetting) {
  startOn("vt100", {"KORVALD_ESC_DELAY=3000"});
  send({"Escape"});
  // The pause is longer than the default of one second and shorter than the 3000 ms set here, so
  // the 1 becomes F1 only if the setting is used.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  send({"1"});
  ASSERT_TRUE(waitFor("HELP SCREEN")) << "within three seconds the Esc still waits for its key";
  send({"End"});
  ASSERT_TRUE(waitFor("HELP SCREEN", false));
  send({"End"});
  EXPECT_EQ(exitStatus(), "0") << "an empty worksheet leaves at once";
}

// ---- End, F2 and Ctrl-C with a loan not saved ------------------------------------------------------------

TEST_F(WorksheetInTmux, EndAndF2AskFirstWhileTheLoanIsNotSaved) {
  startOn("linux");
  send({"-l", "SMITH"});
  send({"End"});
  ASSERT_TRUE(waitFor(kEndNotSaved));
  send({"Tab"});  // any other key keeps the loan and does what it does
  send({"End"});
  ASSERT_TRUE(waitFor(kEndNotSaved));
  // The warning may still be on the pane from the first End, so its text alone proves little. That
  // F1 is answered shows the program is still running.
  send({"F1"});
  ASSERT_TRUE(waitFor("HELP SCREEN")) << "after another key End warned again instead of leaving";
  send({"End"});
  ASSERT_TRUE(waitFor("HELP SCREEN", false));
  send({"F2"});
  ASSERT_TRUE(waitFor(kClearNotSaved));
  EXPECT_TRUE(waitFor("SMITH")) << "a warning changes nothing";
  send({"F2"});
  ASSERT_TRUE(waitFor("SMITH", false));

  send({"-l", "JONES"});
  send({"F5"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE AMORT INFORMATION"));
  send({"-l", "JONES"});
  send({"Tab", "S", "Enter"});
  // The message is awaited before the file is read, so that the read does not run ahead of the
  // save.
  ASSERT_TRUE(waitFor("LOAN SAVED TO JONES.KV$"));
  // The first description line begins at byte 49 of a loan file; the recovery tests below rely on
  // the same place.
  EXPECT_EQ(contentsOf(dir_ / "JONES.KV$").substr(49, 5), "JONES");
  send({"End"});
  EXPECT_EQ(exitStatus(), "0") << "a loan just saved leaves at once";
}

TEST_F(WorksheetInTmux, CtrlCAsksTheSameWayAndGivesTheTerminalBack) {
  startOn("screen");
  send({"-l", "ABC"});
  send({"C-c"});
  ASSERT_TRUE(waitFor(kInterruptNotSaved));
  send({"-l", "D"});
  ASSERT_TRUE(waitFor("ABCD")) << "another key keeps the loan";
  send({"C-c"});
  ASSERT_TRUE(waitFor(kInterruptNotSaved));
  send({"C-c"});
  // 130 is 128 plus 2, the number of SIGINT, as a shell reports a program ended by Ctrl-C.
  EXPECT_EQ(exitStatus(), "130");
  expectTerminalRestored();
  EXPECT_FALSE(fs::exists(dir_ / "RECOVER.KV$")) << "leaving on purpose keeps no recovery file";
}

// ---- the signals that stop the program ----------------------------------------------------------------------

class StopSignal : public WorksheetInTmux, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignal, KeepsTheUnsavedLoanRestoresTheTerminalAndTellsTheNextStart) {
  // The plain recovery name is taken before the program starts, so the recovered loan has to go to
  // another name, RECOVER1.KV$.
  std::ofstream(dir_ / "RECOVER.KV$") << "a user's own file";
  std::ofstream(dir_ / "OLDER.KV$") << "older";
  // The list is ordered by time, so this file gets an old date; created just now, it could not be
  // told apart reliably from the one above.
  ASSERT_EQ(std::system(("touch -d 2020-01-01 " + shellQuoted((dir_ / "OLDER.KV$").string())).c_str()), 0);
  startOn("xterm");
  send({"-l", "SIGNAL TEST"});
  send({"Enter", "Enter", "Enter", "-l", "360"});
  // the signal only after the program has taken every key, or a loaded machine stops it halfway
  ASSERT_TRUE(waitFor("SIGNAL TEST"));
  ASSERT_TRUE(waitFor("Term in months: 360"));
  ASSERT_EQ(::kill(programId(), GetParam()), 0);
  // A shell reports an end by signal as 128 plus its number: 129 for SIGHUP, 131 for SIGQUIT and
  // 143 for SIGTERM.
  EXPECT_EQ(exitStatus(), std::to_string(128 + GetParam()));
  expectTerminalRestored();
  EXPECT_EQ(contentsOf(dir_ / "RECOVER.KV$"), "a user's own file") << "a user's file is never replaced";
  const std::string kept = contentsOf(dir_ / "RECOVER1.KV$");
  // Fatal on purpose: substr throws when its start lies past the end, so the size has to hold
  // before the fields at 49 and 169 are looked at.
  ASSERT_EQ(kept.size(), 483u);
  EXPECT_EQ(kept.substr(49, 11), "SIGNAL TEST");
  EXPECT_EQ(kept.substr(169, 3), "360") << "what was typed into the field the cursor was in counts too";

  // The pane's sleep still holds the session after the program has ended; it must go before the
  // same name can be started again.
  stop();
  // launch and not startOn, because the message stands on the title screen and the key sent by
  // startOn would leave it.
  launch("xterm");
  ASSERT_TRUE(waitFor("UNSAVED LOAN OF THE LAST RUN KEPT IN RECOVER1.KV$: RETRIEVE IT WITH F5"));
  send({"x"});
  ASSERT_TRUE(waitFor("Term in months:"));
  send({"F5"});
  ASSERT_TRUE(waitFor("LOAN FILES:"));
  // newest first: the recovered loan, the user's file, then the old one
  EXPECT_EQ(cells(10, 7, 9), " RECOVER1");
  EXPECT_EQ(cells(11, 7, 9), " RECOVER ");
  EXPECT_EQ(cells(12, 7, 9), " OLDER   ");
  send({"Down"});
  ASSERT_TRUE(waitFor(">RECOVER1"));
  // Down goes to the second file and Up back to the first; the file name field follows the mark,
  // so RECOVER1 need not be typed.
  send({"Down", "Up"});
  ASSERT_TRUE(waitFor("File Name: RECOVER1"));
  send({"Tab", "R", "Enter"});
  ASSERT_TRUE(waitFor("LOAN RETRIEVED FROM RECOVER1.KV$"));
  EXPECT_TRUE(waitFor("SIGNAL TEST"));
  send({"End"});
  EXPECT_EQ(exitStatus(), "0") << "a loan just retrieved leaves at once";

  stop();
  launch("xterm");
  // launch has already seen the title, so the missing message is not merely a screen still to be
  // drawn.
  EXPECT_TRUE(waitFor("RETRIEVE IT WITH F5", false)) << "the next start is told once";
}

// The function names the three instances hangup, terminate and quit. gtest wants these names
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::Values(SIGHUP, SIGTERM, SIGQUIT), [](const auto& i) {
  return std::string(i.param == SIGHUP ? "hangup" : i.param == SIGTERM ? "terminate" : "quit");
});

TEST_F(WorksheetInTmux, ClosingTheTerminalKeepsTheLoan) {
  startOn("linux");
  send({"-l", "CLOSED"});
  // Without this wait the terminal could go away before the program had read the keys, and there
  // would be no loan to keep.
  ASSERT_TRUE(waitFor("CLOSED"));
  stop();  // the pane's terminal goes away under the program
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  // stop takes the pane's shell away as well, so no status file can be expected. The test watches
  // for the program's own marker instead and reads the loan file once it is there.
  while (!fs::exists(dir_ / ".KORVALD-RECOVERED") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(contentsOf(dir_ / "RECOVER.KV$").substr(49, 6), "CLOSED");
}

// ---- the viewer ---------------------------------------------------------------------------------------

TEST_F(WorksheetInTmux, F9TurnsTheScheduleIntoItsYearsAndBack) {
  // xterm gets the F9 key itself and linux gets Esc and 9, so both ways into the yearly view are
  // tried. The rounds share a directory; launch clears the old status.
  for (const char* term : {"xterm", "linux"}) {
    SCOPED_TRACE(term);
    startOn(term);
    // 100,000.00 at 10.5 % over 360 months: 10,976.88 of payments a year
    send({"Enter", "Enter", "Enter", "-l", "360"});
    send({"Enter", "Enter", "-l", "10.5"});
    send({"Enter", "-l", "100000", "F3"});
    ASSERT_TRUE(waitFor("Fixed Rate"));
    send({"PgDn"});
    ASSERT_TRUE(waitFor("    20.  "));
    // Esc 9 is F9 where the keyboard has no function keys
    send({std::string(term) == "linux" ? "Escape" : "F9"});
    if (std::string(term) == "linux") send({"9"});
    ASSERT_TRUE(waitFor("THE LOAN YEAR BY YEAR"));
    EXPECT_TRUE(waitFor("     10,976.88"));
    EXPECT_TRUE(waitFor("  20 "));
    send({"PgDn"});
    // 360 periods make 30 years, so the second page of years has to reach 30.
    ASSERT_TRUE(waitFor("  30 "));
    send({"F9"});
    ASSERT_TRUE(waitFor("THE LOAN YEAR BY YEAR", false));
    EXPECT_TRUE(waitFor("    20.  ")) << "the page it was turned from";
    send({"End"});
    ASSERT_TRUE(waitFor("Term in months:"));
    // The first End brings the warning, as the loan was not saved, and the second one leaves.
    send({"End"});
    send({"End"});
    ASSERT_EQ(exitStatus(), "0");
    stop();
  }
}

TEST_F(WorksheetInTmux, F9OnTheEntryScreenPutsLoansSideBySide) {
  for (const char* term : {"xterm", "vt100", "linux"}) {
    SCOPED_TRACE(term);
    const bool escape = std::string(term) != "xterm";  // Esc 9 where the keyboard has no F9
    // Esc and 9 go out in one call, so the digit follows well within the time an Esc waits.
    const auto f9 = [&] {
      if (escape) {
        send({"Escape", "9"});
      } else {
        send({"F9"});
      }
    };
    startOn(term);
    // 100,000.00 at 10.5 % for 30 years, then for 15 years: 914.74 and 1,105.40 a month
    send({"Enter", "Enter", "Enter", "-l", "360"});
    send({"Enter", "Enter", "-l", "10.5"});
    send({"Enter", "-l", "100000"});
    ASSERT_TRUE(waitFor("F9=COMPARE LOANS"));
    f9();
    ASSERT_TRUE(waitFor("THE LOANS SIDE BY SIDE"));
    // With one slot filled F3 still shows that loan's figures, but the comparison itself is
    // refused.
    send({"F3"});
    ASSERT_TRUE(waitFor(" FIRST PAYMENT                914.74"));
    ASSERT_TRUE(waitFor("A COMPARISON TAKES TWO TO FOUR LOANS, NOT 1"));
    send({"End"});
    ASSERT_TRUE(waitFor("Term in months:"));
    // One dollar sign, nine blanks and .00 make the 13 cells: the payment figured on the
    // comparison page was not carried back to the worksheet.
    EXPECT_EQ(cells(11, 26, 13), "$         .00") << "the worksheet computed nothing";
    send({"F2"});
    ASSERT_TRUE(waitFor(kClearNotSaved));
    send({"F2"});
    // Once the warning has gone the second F2 has been taken, and the next keys go into an empty
    // worksheet.
    ASSERT_TRUE(waitFor(kClearNotSaved, false));
    send({"Enter", "Enter", "Enter", "-l", "180"});
    send({"Enter", "Enter", "-l", "10.5"});
    send({"Enter", "-l", "100000"});
    f9();
    ASSERT_TRUE(waitFor("THE LOANS SIDE BY SIDE"));
    send({"F3"});  // the cursor went on to the second slot
    ASSERT_TRUE(waitFor(" FIRST PAYMENT                914.74      1,105.40"));
    // 914.74 times 360 is 329,306.40, and 1,105.40 times 180 is 198,972.00; less the 100,000.00
    // borrowed, this leaves the two figures of interest.
    EXPECT_TRUE(waitFor(" TOTAL INTEREST           229,306.40     98,972.00"));
    send({"PgDn"});
    ASSERT_TRUE(waitFor("AGAINST THE FIRST LOAN"));
    // The differences are the second loan less the first: 1,105.40 - 914.74 = +190.66, and for the
    // interest 98,972.00 - 229,306.40 = -130,334.40.
    EXPECT_TRUE(waitFor(" FIRST PAYMENT           (THE FIRST)       +190.66"));
    EXPECT_TRUE(waitFor(" TOTAL INTEREST" + std::string(24, ' ') + "-130,334.40"));
    send({"F1"});
    ASSERT_TRUE(waitFor("LOAN FILE OF A SLOT"));
    send({"End"});
    ASSERT_TRUE(waitFor("LOAN FILE OF A SLOT", false));
    // beside it: the 30-year loan after five years refinanced with the 15-year one, and a payment's worth
    send({"PgDn"});
    ASSERT_TRUE(waitFor("REFINANCE THE FIRST LOAN, OR WHAT A PAYMENT CAN BUY"));
    // Sixty payments made are the five years after which the first loan is refinanced.
    send({"-l", "60"});
    send({"Enter"});
    ASSERT_TRUE(waitFor(" BALANCE NOW               96,881.61"));
    send({"Tab", "A", "Tab", "-l", "1000"});
    send({"Enter"});
    ASSERT_TRUE(waitFor("THE LARGEST AMOUNT FOR A PAYMENT OF 1,000.00:"));
    EXPECT_TRUE(waitFor("PAYS 1,000.00"));
    EXPECT_TRUE(waitFor("(A CENT MORE)"));
    // the page and its answer to a report file
    ASSERT_TRUE(waitFor("F4=PRINT  ENTER=FIGURE"));
    if (escape) {
      send({"Escape", "4"});
    } else {
      send({"F4"});
    }
    ASSERT_TRUE(waitFor("PRINT THE REFINANCING TO"));
    send({"F", "Tab"});
    send({"-l", "REF"});
    send({"Enter"});
    ASSERT_TRUE(waitFor("REPORT PRINTED TO REF.PRN"));
    const std::string printed = contentsOf(dir_ / "REF.PRN");
    EXPECT_NE(printed.find("REFINANCING THE FIRST LOAN"), std::string::npos) << printed;
    EXPECT_NE(printed.find("BALANCE NOW                96,881.61"), std::string::npos) << printed;
    EXPECT_NE(printed.find("THE LARGEST AMOUNT FOR A PAYMENT OF 1,000.00:"), std::string::npos) << printed;
    // The next terminal prints to the same name, and its check must not be met by the report of
    // this round.
    fs::remove(dir_ / "REF.PRN");
    send({"End"});
    ASSERT_TRUE(waitFor("Calculation Type"));
    send({"End"});
    ASSERT_TRUE(waitFor(kEndNotSaved));
    send({"End"});
    ASSERT_EQ(exitStatus(), "0");
    stop();
  }
}

TEST_F(WorksheetInTmux, TheViewerPagesLikeAPagerAndItsTotalsCutNoFigure) {
  startOn("vt100");
  // 100,000.00 at 10.5 % over 360 months, interest only: five Enters from the payment to its box
  send({"Enter", "Enter", "Enter", "-l", "360"});
  send({"Enter", "Enter", "-l", "10.5"});
  send({"Enter", "-l", "100000"});
  // The first Enter takes the amount and goes on to the payment; the other five lead to the box
  // that X marks.
  send({"Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "X", "F3"});
  ASSERT_TRUE(waitFor("Interest only"));
  send({"PgDn"});
  ASSERT_TRUE(waitFor("    20.  "));
  ASSERT_TRUE(waitFor("CTRL-END (ESC L)=LAST  F9=YEARS"));
  send({"F10"});
  ASSERT_TRUE(waitFor("Payments: 360   Final Period: 360"));
  for (int row = 11; row <= 20; ++row) {
    // Columns 63 to 80 must be blank in the rows of the box, so that no cut-off figure of the
    // schedule shows beside it.
    EXPECT_EQ(cells(row, 63, 18), std::string(18, ' ')) << "row " << row << " beside the box:\n" << pane();
  }
  send({"x"});
  ASSERT_TRUE(waitFor("Total Principal", false));
  EXPECT_EQ(cells(13, 61, 13), "  100,000.00 ") << "the page comes back whole";

  send({"C-End"});
  // A page holds 20 periods, so the last one runs from 341 to 360.
  ASSERT_TRUE(waitFor("   341.  "));
  send({"Home"});
  ASSERT_TRUE(waitFor("     1.  "));
  send({"Escape"});
  send({"L"});
  ASSERT_TRUE(waitFor("   360.  "));
  send({"-l", "137"});
  send({"Enter"});
  // Period 137 lies after six full pages of 20, so its page starts at 6 x 20 + 1 = 121 and ends at
  // 140.
  ASSERT_TRUE(waitFor("   121.  "));
  EXPECT_TRUE(waitFor("   140.  "));
  send({"-l", "999"});
  send({"Enter"});
  ASSERT_TRUE(waitFor("PERIOD 999 IS PAST THE FINAL PERIOD 360"));
  send({"Escape"});
  send({"h"});
  ASSERT_TRUE(waitFor("     1.  "));
  send({"F1"});
  ASSERT_TRUE(waitFor("THE SCHEDULE VIEWER"));
  send({"End"});
  ASSERT_TRUE(waitFor("THE SCHEDULE VIEWER", false));
  send({"End"});
  ASSERT_TRUE(waitFor("Calculation Type")) << "End still leaves the viewer";
  send({"End"});
  ASSERT_TRUE(waitFor(kEndNotSaved));
  send({"End"});
  EXPECT_EQ(exitStatus(), "0");
}

// ---- figures typed, loans not lost, keys seen ----------------------------------------------------------

TEST_F(WorksheetInTmux, AFigureThatIsNotWhatWasTypedIsRefusedWholeAndNothingIsComputed) {
  startOn("xterm");
  EXPECT_TRUE(waitFor("F6=DATES, CHARGE, INSURANCE")) << "F6 and F7 stand on the entry screen";
  EXPECT_TRUE(waitFor("F7=EXTRA PAYMENTS"));
  send({"Enter", "Enter", "Enter", "-l", "360"});
  send({"Enter", "Enter", "-l", "7,25"});
  send({"Enter"});
  ASSERT_TRUE(waitFor("*** Note Interest Rate: At Most 2 Digits, A Point And 3 Decimals ***"));
  EXPECT_EQ(cells(9, 26, 7), "00.000%") << "the rate kept its value";
  // The cursor stays in a field whose figure was refused, so the correction is typed without
  // moving back to it.
  send({"-l", "7.25"});
  send({"Enter", "-l", "250000,50"});
  send({"Enter"});
  ASSERT_TRUE(waitFor("*** Loan Amount: Commas Only Between Thousands, As In 1,250,000.00 ***"));
  send({"-l", "123456789"});
  // F3 instead of Enter: the field the cursor is in has to be checked before computing too, and
  // nine digits are two more than the amount takes.
  send({"F3"});
  ASSERT_TRUE(waitFor("*** Loan Amount: At Most 7 Digits, A Point And 2 Decimals ***"));
  EXPECT_EQ(cells(10, 26, 13), "$         .00");
  EXPECT_TRUE(waitFor("Calculation Type")) << "F3 computed nothing";
  send({"-l", "250,000"});
  send({"F3"});
  ASSERT_TRUE(waitFor("1,705.44")) << "the figure as typed, thousands comma and all, computes";
}

TEST_F(WorksheetInTmux, RetrieveAsksOverALoanNotSavedAndABlankLastAndEveryPayToThePayoff) {
  startOn("linux");
  // a loan saved, then changed: F5 Retrieve asks first
  send({"-l", "SMITH"});
  send({"Enter", "Enter", "Enter", "-l", "360"});
  send({"Enter", "Enter", "-l", "10.5"});
  send({"Enter", "-l", "100000"});
  send({"Enter"});
  send({"F5"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE AMORT INFORMATION"));
  send({"-l", "SMITH"});
  send({"Tab", "S", "Enter"});
  ASSERT_TRUE(waitFor("LOAN SAVED TO SMITH.KV$"));
  // F7: 200 from period 13, LAST and EVERY blank, is 200 every period to the payoff
  send({"F7"});
  ASSERT_TRUE(waitFor("EXTRA PRINCIPAL PAYMENTS"));
  EXPECT_TRUE(waitFor("(BLANK=PAYOFF)"));
  EXPECT_TRUE(waitFor("(BLANK=EACH)"));
  send({"-l", "200"});
  send({"Enter", "-l", "13"});
  send({"F3"});
  ASSERT_TRUE(waitFor("Calculation Type"));
  send({"F3"});
  ASSERT_TRUE(waitFor("Fixed Rate"));
  send({"F10"});
  ASSERT_TRUE(waitFor("Extra Payments :"));
  EXPECT_TRUE(waitFor("Final Period: 187")) << "paid off in period 187, as 200@13- is:\n" << pane();
  // This loan has no dates, so a key on the totals box goes back to the schedule and no summary
  // comes in between.
  send({"Space"});
  send({"End"});
  ASSERT_TRUE(waitFor("Calculation Type"));
  // The extra payments were entered after the save, so the worksheet differs from SMITH.KV$ and
  // retrieving has to ask.
  send({"F5"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE AMORT INFORMATION"));
  send({"-l", "SMITH"});
  send({"Tab", "R", "Enter"});
  ASSERT_TRUE(waitFor("LOAN NOT SAVED: RETRIEVING REPLACES IT"));
  ASSERT_TRUE(waitFor("PRESS  F5  TO RETRIEVE SMITH.KV$ ANYWAY"));
  send({"F5"});
  ASSERT_TRUE(waitFor("LOAN RETRIEVED FROM SMITH.KV$"));
  send({"End"});
  EXPECT_EQ(exitStatus(), "0") << "the loan retrieved is saved as it stands";
}

TEST_F(WorksheetInTmux, TheSummaryLeavesTheKeyLineAndTheTotalsHideTheDueDates) {
  startOn("xterm");
  send({"Enter", "Enter", "Enter", "-l", "360"});
  send({"Enter", "Enter", "-l", "10.5"});
  send({"Enter", "-l", "100000"});
  send({"F6"});
  ASSERT_TRUE(waitFor("LOAN DATES, CHARGES AND INSURANCE"));
  // The Enter passes over the loan date; a first payment date alone is enough for the due dates
  // and the summary awaited below.
  send({"Enter", "-l", "013127"});
  send({"F3"});
  ASSERT_TRUE(waitFor("Calculation Type"));
  send({"F3"});
  ASSERT_TRUE(waitFor("Fixed Rate"));
  send({"PgDn"});
  ASSERT_TRUE(waitFor("DUE DATE"));
  send({"F10"});
  ASSERT_TRUE(waitFor("Final Period: 360"));
  for (int row = 11; row <= 20; ++row)
    EXPECT_EQ(cells(row, 74, 7), std::string(7, ' ')) << "row " << row << " beside the box:\n" << pane();
  send({"Space"});
  ASSERT_TRUE(waitFor("SUMMARY OF THE LOAN"));
  send({"Space"});
  ASSERT_TRUE(waitFor("SUMMARY OF THE LOAN", false));
  send({"PgDn"});
  // The page before showed the periods 1 to 20, so PgDn has to bring 21, and the summary has not
  // moved the place in the schedule.
  ASSERT_TRUE(waitFor("    21.  "));
  EXPECT_EQ(cells(24, 2, 9), "KOR/VALD:") << "the key line is whole again:\n" << pane();
  send({"End"});
  ASSERT_TRUE(waitFor("Calculation Type"));
}

// No insurance chosen on F6: the summary gives the rate kvcalc gives with --insurance none and charges no premium,
// and the saved loan is read back by kvcalc with the same rate; retrieved, F6 shows it again.
TEST_F(WorksheetInTmux, NoInsuranceOnF6IsTheLoanKvcalcComputesWithoutIt) {
  startOn("xterm");
  send({"Enter", "Enter", "Enter", "-l", "360"});
  send({"Enter", "Enter", "-l", "7.25"});
  send({"Enter", "-l", "250000"});
  send({"F6"});
  ASSERT_TRUE(waitFor("MORTGAGE INSURANCE BASIS:  F"));
  send({"-l", "010127"});
  send({"Enter", "-l", "030127"});
  send({"Enter", "-l", "4200"});
  send({"Enter", "-l", "n"});
  send({"F3"});
  ASSERT_TRUE(waitFor("Calculation Type"));
  send({"F3"});
  ASSERT_TRUE(waitFor("Fixed Rate"));
  send({"F10"});
  ASSERT_TRUE(waitFor("Final Period: 360"));
  send({"Space"});
  // The rate is above the 7.25 of the note because the charge of 4,200 lowers the amount financed
  // while the payments stay the same.
  ASSERT_TRUE(waitFor("ANNUAL PERCENTAGE RATE      7.362 %")) << pane();
  EXPECT_EQ(pane().find("mortgage insurance premium"), std::string::npos) << "no premium is charged";
  send({"Space"});
  send({"End"});
  ASSERT_TRUE(waitFor("Calculation Type"));
  send({"F5"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE AMORT INFORMATION"));
  send({"-l", "NOINS"});
  send({"Tab", "S", "Enter"});
  ASSERT_TRUE(waitFor("LOAN SAVED TO NOINS.KV$"));

  // Starts at a value that means failure, so that a 0 has to come from the command itself.
  int status = -1;
  // kvcalc is run in the test's directory, where the name NOINS leads to the file just saved.
  const std::string json = commandOutput(
      "cd " + shellQuoted(dir_.string()) + " && " + shellQuoted(KV_KVCALC) + " --loan NOINS --apr --format json",
      &status);
  EXPECT_EQ(status, 0) << json;
  EXPECT_NE(json.find("\"annualPercentageRate\": \"7.362\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"basis\": \"none\""), std::string::npos) << json;

  send({"F2"});
  ASSERT_TRUE(waitFor("Term in months:"));
  send({"F6"});
  // F2 put the default F back, so the N seen after the retrieve can only come from the file.
  ASSERT_TRUE(waitFor("MORTGAGE INSURANCE BASIS:  F")) << "a cleared loan has the default premium";
  send({"End"});
  send({"F5"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE AMORT INFORMATION"));
  send({"-l", "NOINS"});
  send({"Tab", "R", "Enter"});
  ASSERT_TRUE(waitFor("LOAN RETRIEVED FROM NOINS.KV$"));
  send({"F6"});
  ASSERT_TRUE(waitFor("MORTGAGE INSURANCE BASIS:  N"));
  send({"End"});
  // The first End closes the dates screen and the second leaves the program, without a warning
  // because the loan was just retrieved.
  send({"End"});
  EXPECT_EQ(exitStatus(), "0");
}

}  // namespace
