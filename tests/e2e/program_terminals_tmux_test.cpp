// The built KORVALD on the terminal types people have, each in a private tmux server: keys that must work
// whatever TERM says, the engine's console line on the message line only, signed amounts, a paste past the end
// of a field, and the report's message. Every wait is for a text on the pane, with a deadline.

#include "tmux_session.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#ifndef KV_KORVALD
#error "KV_KORVALD must name the built program"
#endif

namespace {

using namespace kv::testing;

// the engine's line "APRSUB ... GEM LOAN EXCEEDED 12 CHANGES" in plain words
constexpr const char* kGemLine = "THE PAYMENT CHANGES 12 TIMES: THE SCHEDULE'S TWELFTH LINE HOLDS THE REST AS ONE";

class KorvaldOnATerminal : public ::testing::Test, protected TmuxSession {
 protected:
  KorvaldOnATerminal() : TmuxSession("korvald-terminals", "korvald") {}

  void SetUp() override {
    if (!haveTmux()) GTEST_SKIP() << "tmux is not installed, so the program is not tried on a real terminal";
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-terminals-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    stop();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  /// Starts the program with TERM and any further settings ("NAME=value"); standard error stays the terminal,
  /// as it is for a person. Leaves it on the entry screen.
  void startOn(const std::string& term, const std::vector<std::string>& settings = {}) {
    std::string env = "env TERM=" + shellQuoted(term) + " LANG=C.UTF-8 LC_ALL=C.UTF-8";
    for (const std::string& s : settings) env += " " + shellQuoted(s);
    const std::string program = "cd " + shellQuoted(dir_.string()) + " && " + env + " " + shellQuoted(KV_KORVALD);
    ASSERT_TRUE(start("sh -c " + shellQuoted(program))) << "tmux could not start the program";
    ASSERT_TRUE(waitFor("Press any key to continue"));
    send({"x"});
    ASSERT_TRUE(waitFor("Term in months:"));
  }

  /// Row `row` (1..25) of the program's 80x25 screen at the top left of the pane.
  std::string screenRow(int row) const {
    std::istringstream in(pane());
    std::string line;
    for (int r = 1; r <= row && std::getline(in, line); ++r) {
    }
    line.resize(80, ' ');
    return line.substr(0, 80);
  }

  static std::string padded(std::string s) {
    s.resize(80, ' ');
    return s;
  }

  static std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  /// From the first description line: term, rate, amount and payment, then an X in box field `boxSteps`
  /// Enters after the payment (0: no box).
  void enterLoan(const std::string& rate, const std::string& amount, const std::string& payment, int boxSteps) {
    send({"Enter", "Enter", "Enter", "360", "Enter", "Enter", rate, "Enter", amount, "Enter"});
    if (!payment.empty()) send({payment});
    for (int i = 0; i < boxSteps; ++i) send({"Enter"});
    if (boxSteps > 0) send({"X"});
    ASSERT_TRUE(waitFor(amount.substr(0, 3)));
  }

  std::filesystem::path dir_;
};

// ---- keys ------------------------------------------------------------------------------------------

class KeysOnEveryTerminal : public KorvaldOnATerminal, public ::testing::WithParamInterface<const char*> {};

TEST_P(KeysOnEveryTerminal, FunctionAndPagingKeysWorkAndUnknownSequencesTypeNothing) {
  startOn(GetParam());
  send({"-l", "AB"});
  // keys this program has no use for, and modified keys no terminfo entry knows: none of them types anything
  send({"C-Up", "S-F3", "F12", "Insert", "C-Right", "M-Left", "S-Home"});
  send({"-l", "\x1b[1;5P\x1b[99~\x1bOz"});
  send({"F1"});
  ASSERT_TRUE(waitFor("HELP SCREEN")) << "F1 opens the help window on " << GetParam();
  send({"End"});
  ASSERT_TRUE(waitFor("HELP SCREEN", false)) << "End leaves the help window on " << GetParam();
  EXPECT_EQ(screenRow(4).substr(25, 40), padded("AB").substr(0, 40)) << "the description holds only what was typed";

  // Esc and E (either case) is End, Esc and a digit a function key
  send({"Escape"});
  send({"1"});
  ASSERT_TRUE(waitFor("HELP SCREEN"));
  send({"Escape"});
  send({"e"});
  ASSERT_TRUE(waitFor("HELP SCREEN", false));

  // the viewer: Page Down, Page Up, Esc D, Esc U and End (F2 asks first: AB was typed)
  send({"F2"});
  ASSERT_TRUE(waitFor("LOAN NOT SAVED: PRESS F2 AGAIN TO CLEAR"));
  send({"F2"});
  ASSERT_TRUE(waitFor("AB", false));
  enterLoan("10.5", "100000", "", 0);
  send({"F3"});
  ASSERT_TRUE(waitFor("Fixed Rate"));
  send({"PgDn"});
  ASSERT_TRUE(waitFor("    20.  "));
  send({"PgDn"});
  ASSERT_TRUE(waitFor("    40.  "));
  send({"PgUp"});
  ASSERT_TRUE(waitFor("    40.  ", false));
  send({"Escape"});
  send({"D"});
  ASSERT_TRUE(waitFor("    40.  "));
  send({"Escape"});
  send({"u"});
  ASSERT_TRUE(waitFor("    40.  ", false));
  send({"End"});
  ASSERT_TRUE(waitFor("Calculation Type")) << "End leaves the viewer on " << GetParam();
  send({"End"});
  ASSERT_TRUE(waitFor("LOAN NOT SAVED: PRESS END AGAIN TO LEAVE"));
  send({"End"});
  EXPECT_TRUE(waitForExit());
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeysOnEveryTerminal, ::testing::Values("xterm", "vt100", "linux", "screen"),
                         [](const auto& i) { return std::string(i.param); });

// ---- the engine's console line -----------------------------------------------------------------------

TEST_F(KorvaldOnATerminal, TheEngineLineShowsOnceOnTheMessageLineAfterTheComputation) {
  startOn("xterm");
  // 100,000.00 over 360 at 8 %, GEM: the payment would rise more than eleven times. From the payment the
  // cursor goes down the left column of boxes, then to GEM at the top of the right one.
  enterLoan("8", "100000", "", 7);
  send({"F3"});
  ASSERT_TRUE(waitFor("733.76     GEM Loan"));
  ASSERT_TRUE(waitFor(kGemLine));
  std::string shown = pane();
  EXPECT_EQ(count(shown, "APRSUB"), 0u) << shown;
  EXPECT_EQ(count(shown, "TWELFTH LINE"), 1u) << shown;
  EXPECT_EQ(screenRow(25), padded(kGemLine)) << shown;

  send({"PgDn"});
  ASSERT_TRUE(waitFor("    20.  "));
  shown = pane();
  EXPECT_EQ(count(shown, "TWELFTH LINE"), 0u) << "shown once only:\n" << shown;
  send({"End"});
  ASSERT_TRUE(waitFor("Calculation Type"));
  EXPECT_EQ(count(pane(), "TWELFTH LINE"), 0u) << pane();

  // F4 from the entry screen: the warning follows the report's message, as far as the line has room
  send({"F4"});
  ASSERT_TRUE(waitFor("REPORT PRINTED TO KORVALD.PRN"));
  shown = pane();
  EXPECT_EQ(screenRow(25), ("REPORT PRINTED TO KORVALD.PRN  " + std::string(kGemLine)).substr(0, 80)) << shown;
  EXPECT_EQ(count(shown, "THE PAYMENT CHANGES"), 1u) << shown;
  send({"Enter"});
  ASSERT_TRUE(waitFor("REPORT PRINTED TO", false));
  EXPECT_EQ(count(pane(), "THE PAYMENT CHANGES"), 0u) << pane();
}

// ---- negative amounts, a paste past the end, the report's message ------------------------------------

TEST_F(KorvaldOnATerminal, APaymentBelowTheInterestShowsItsMinusOnTheSchedule) {
  startOn("xterm");
  enterLoan("10.5", "100000", "500", 0);
  send({"F3"});
  ASSERT_TRUE(waitFor("ENTERED P & I DIFFERS"));
  send({"X"});
  ASSERT_TRUE(waitFor("Fixed Rate"));
  send({"PgDn"});
  ASSERT_TRUE(waitFor("    20.  "));
  EXPECT_EQ(screenRow(3).substr(0, 40), "     1.         375.00-         875.00  ") << pane();
}

TEST_F(KorvaldOnATerminal, APastePastTheEndOfAFieldKeepsItsFirstCharacters) {
  startOn("linux");
  const std::string paste = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";  // 46 characters
  send({"-l", paste});
  ASSERT_TRUE(waitFor(paste.substr(30, 10)));
  send({"Enter"});
  ASSERT_TRUE(waitFor(paste.substr(0, 40)));
  EXPECT_EQ(screenRow(4).substr(25, 41), paste.substr(0, 40) + " ") << pane();
  EXPECT_EQ(count(pane(), "abcdef"), 0u) << "nothing past the 40th character was taken";
}

TEST_F(KorvaldOnATerminal, TheReportSaysWhereItWentAndThatItIsGoing) {
  startOn("screen", {"KORVALD_PRINTER=|sleep 1; cat > report.out"});
  enterLoan("10.5", "100000", "", 0);
  send({"F4"});
  ASSERT_TRUE(waitFor("PRINTING ..."));
  ASSERT_TRUE(waitFor("REPORT PRINTED TO |sleep 1; cat > report.out"));
  EXPECT_EQ(screenRow(25), padded("REPORT PRINTED TO |sleep 1; cat > report.out")) << pane();
  EXPECT_TRUE(std::filesystem::file_size(dir_ / "report.out") > 0);
}

// ---- extra payments ------------------------------------------------------------------------------------

class ExtrasOnEveryTerminal : public KorvaldOnATerminal, public ::testing::WithParamInterface<const char*> {};

// The extra payments screen by F7 (Esc 7 where the terminal has no F7), a refused row, F3 with the extras, the
// EXTRA column and the totals box, then a save and a retrieve that brings the rows back.
TEST_P(ExtrasOnEveryTerminal, TheScreenTheScheduleTheTotalsAndALoanFile) {
  const bool escape = std::string(GetParam()) == "vt100";
  startOn(GetParam());
  enterLoan("10.5", "100000", "", 0);
  if (escape) send({"Escape", "7"});
  else send({"F7"});
  ASSERT_TRUE(waitFor("EXTRA PRINCIPAL PAYMENTS"));
  // row 1: 200 from period 13 every period; row 2: 10,000 from period 400, after the term
  send({"200", "Tab", "13", "Tab", "Tab", "1", "Tab", "10000", "Tab", "400", "F3"});
  ASSERT_TRUE(waitFor("HELP SCREEN"));
  send({"End"});
  ASSERT_TRUE(waitFor("ROW 2 FIRST: STARTS AFTER THE LAST PERIOD, 360"));
  EXPECT_NE(screenRow(12).find("$   10,000.00          400 "), std::string::npos) << pane();
  // the cursor is on the refused field: a fresh entry replaces it; LAST = FIRST is one payment
  send({"60", "Tab", "60", "F3"});
  ASSERT_TRUE(waitFor("Calculation Type"));
  send({"F3"});
  ASSERT_TRUE(waitFor("914.74     Fixed Rate"));
  send({"PgDn", "PgDn", "PgDn"});
  ASSERT_TRUE(waitFor("    60. "));
  EXPECT_EQ(screenRow(1), padded("          PRINCIPAL      INTEREST       PAYMENT         EXTRA        BALANCE"));
  EXPECT_EQ(screenRow(22), padded("    60.      167.65        747.09        914.74     10,200.00      75,014.57"))
      << pane();
  send({"F10"});
  ASSERT_TRUE(waitFor("WITHOUT THE EXTRA PAYMENTS"));
  const std::string totals = pane();
  EXPECT_NE(totals.find("Extra Payments :        40,000.00"), std::string::npos) << totals;
  EXPECT_NE(totals.find("Payments: 163   Final Period: 163"), std::string::npos) << totals;
  EXPECT_NE(totals.find("Periods Saved  :              197"), std::string::npos) << totals;
  send({"Enter", "End"});
  ASSERT_TRUE(waitFor("Calculation Type"));
  send({"F5"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE"));
  send({"EXTRAS", "Tab", "S", "Enter"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE", false));
  send({"F2", "F5"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE"));
  send({"EXTRAS", "Tab", "R", "Enter"});
  ASSERT_TRUE(waitFor("$  100,000.00"));
  send({"F7"});
  ASSERT_TRUE(waitFor("EXTRA PRINCIPAL PAYMENTS"));
  // the frame's characters take more than a byte each: the rows are found by their text
  EXPECT_NE(screenRow(11).find("1.  $      200.00           13                        1 "), std::string::npos)
      << pane();
  EXPECT_NE(screenRow(12).find("2.  $   10,000.00           60 "), std::string::npos) << pane();
}

INSTANTIATE_TEST_SUITE_P(Terminals, ExtrasOnEveryTerminal, ::testing::Values("xterm", "vt100", "linux"));

// ---- the command line ----------------------------------------------------------------------------------

TEST(KorvaldArguments, HelpAndVersionAnswerOnStandardOutputAndAnythingElseIsRefused) {
  int status = -1;
  const std::string program = shellQuoted(KV_KORVALD);
  const std::string help = commandOutput(program + " --help 2>/dev/null </dev/null", &status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const char* word : {"KORVALD_TITLE", "KORVALD_PRINTER", "KORVALD_MODULE_PATH", "Esc E", "Esc 1", "README"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word << " is not in\n" << help;
  }
  EXPECT_EQ(help.find('\x1b'), std::string::npos) << "the terminal's screen is never touched";

  EXPECT_EQ(commandOutput(program + " --version 2>/dev/null", &status), "KORVALD 1.00\n");
  EXPECT_EQ(WEXITSTATUS(status), 0);

  for (const char* bad : {"--nonsense", "-x", "loan.KV$", "--help extra"}) {
    const std::string out = commandOutput(program + " " + bad + " 2>&1 >/dev/null </dev/null", &status);
    EXPECT_EQ(WEXITSTATUS(status), 2) << bad;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << bad << ": " << out;
    EXPECT_EQ(out.rfind("KORVALD: ", 0), 0u) << out;
  }
}

}  // namespace
