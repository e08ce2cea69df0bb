// The built KORVALD on the terminal types people have, each in a private tmux server: keys that must work
// whatever TERM says, the engine's console line on the message line only, signed amounts, a paste past the end
// of a field, and the report's message. Every wait is for a text on the pane, with a deadline.

#include "tmux_session.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
  ASSERT_TRUE(waitFor("PRINT THE LOAN TO"));
  send({"Enter"});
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
  ASSERT_TRUE(waitFor("P = THE PRINTER: |sleep 1; cat > report.out"));
  send({"Enter"});
  ASSERT_TRUE(waitFor("PRINTING ..."));
  ASSERT_TRUE(waitFor("REPORT PRINTED TO |sleep 1; cat > report.out"));
  EXPECT_EQ(screenRow(25), padded("REPORT PRINTED TO |sleep 1; cat > report.out")) << pane();
  EXPECT_TRUE(std::filesystem::file_size(dir_ / "report.out") > 0);
}

// ---- extra payments ------------------------------------------------------------------------------------

// ---- the chart page ------------------------------------------------------------------------------------

class ChartOnEveryTerminal : public KorvaldOnATerminal, public ::testing::WithParamInterface<const char*> {};

// F8 from the viewer: braille, shades and box drawing where the terminal type draws them, plain characters on
// the console and hardware types; any key goes back to the screen it was opened from.
TEST_P(ChartOnEveryTerminal, TheChartPageInTheTerminalsOwnCharacters) {
  const std::string term = GetParam();
  const bool plain = term != "xterm";
  startOn(term);
  enterLoan("10.5", "100000", "", 0);
  send({"F3"});
  ASSERT_TRUE(waitFor("Fixed Rate"));
  send({"PgDn"});
  ASSERT_TRUE(waitFor("    20.  "));
  if (plain) send({"Escape", "8"});  // Esc and a digit, as on a keyboard without F8
  else send({"F8"});
  ASSERT_TRUE(waitFor("KOR/VALD CHART:  F4=PRINT")) << pane();
  std::string picture;
  for (int r = 1; r <= 23; ++r) picture += screenRow(r) + "\n";
  EXPECT_NE(picture.find("  100,000 "), std::string::npos) << picture;
  EXPECT_NE(picture.find("10,976"), std::string::npos) << picture;
  const bool ascii = std::all_of(picture.begin(), picture.end(), [](char c) { return (c & 0x80) == 0; });
  EXPECT_EQ(ascii, plain) << picture;
  for (const char* glyph : plain ? std::vector<const char*>{"*", "#", ":", "+---+"}
                                 : std::vector<const char*>{"\u28C0", "\u2588", "\u2591", "\u2514"}) {
    EXPECT_NE(picture.find(glyph), std::string::npos) << glyph << " on " << term << "\n" << picture;
  }
  send({"x"});
  ASSERT_TRUE(waitFor("    20.  ")) << "back on the page F8 was pressed on";
  send({"End"});
  ASSERT_TRUE(waitFor("Calculation Type"));
}

INSTANTIATE_TEST_SUITE_P(Terminals, ChartOnEveryTerminal, ::testing::Values("xterm", "vt100", "linux"));

// ---- where F4 sends the loan ---------------------------------------------------------------------------

class PrintOnEveryTerminal : public KorvaldOnATerminal, public ::testing::WithParamInterface<const char*> {};

// The schedule as CSV to a name typed, the same choice offered by the next F4, End leaving it unprinted, a PDF,
// and a folder that is not there said as the reason.
TEST_P(PrintOnEveryTerminal, F4AsksWhereAndOffersTheLastChoiceAgain) {
  const bool escape = std::string(GetParam()) == "vt100";
  const auto f4 = [&] {
    if (escape) send({"Escape", "4"});
    else send({"F4"});
    ASSERT_TRUE(waitFor("PRINT THE LOAN TO"));
  };
  startOn(GetParam());
  enterLoan("10.5", "100000", "", 0);
  f4();
  EXPECT_NE(screenRow(11).find("Where: P   P = THE PRINTER: KORVALD.PRN"), std::string::npos) << pane();
  send({"C", "Tab"});
  send({"-l", "sched"});
  send({"Enter"});
  ASSERT_TRUE(waitFor("SCHEDULE WRITTEN TO sched.CSV")) << pane();
  std::ifstream csv(dir_ / "sched.CSV");
  std::string header;
  std::getline(csv, header);
  EXPECT_EQ(header, "period,principal,interest,insurance,payment,balance");

  f4();
  EXPECT_NE(screenRow(11).find("Where: C"), std::string::npos) << "the last choice again\n" << pane();
  EXPECT_NE(screenRow(16).find("File name: sched "), std::string::npos) << pane();
  send({"End"});
  ASSERT_TRUE(waitFor("PRINT THE LOAN TO", false));
  EXPECT_EQ(count(pane(), "PRINTED"), 0u) << "End prints nothing";

  f4();
  send({"D", "Enter"});
  ASSERT_TRUE(waitFor("REPORT PRINTED TO sched.PDF")) << pane();
  std::ifstream pdf(dir_ / "sched.PDF", std::ios::binary);
  std::string magic(5, ' ');
  pdf.read(magic.data(), 5);
  EXPECT_EQ(magic, "%PDF-");

  f4();
  send({"F", "Tab"});
  send({"-l", "/nonexistent-kv/x"});
  send({"Enter"});
  ASSERT_TRUE(waitFor("REPORT COULD NOT BE PRINTED TO /nonexistent-kv/x.PRN: NO SUCH FOLDER")) << pane();
  EXPECT_NE(pane().find("$  100,000.00"), std::string::npos) << "the loan stays";
}

INSTANTIATE_TEST_SUITE_P(Terminals, PrintOnEveryTerminal, ::testing::Values("xterm", "vt100"));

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

class TodaysTermsOnEveryTerminal : public KorvaldOnATerminal, public ::testing::WithParamInterface<const char*> {
 protected:
  // F6 and up by Esc and the digit where the terminal has no such key
  void functionKey(int n) {
    if (std::string(GetParam()) == "vt100" && n > 4) send({"Escape", std::to_string(n % 10)});
    else send({"F" + std::to_string(n)});
  }
};

// A 5/1 loan with 2/2/5 caps on an index path by date, a property value and escrow, through their screens: the
// caps by F6 on the adjustable-rate terms, the property and escrow by F8, the Loan Estimate's figures by F7 in the
// viewer; then a save and a retrieve that bring every term back.
TEST_P(TodaysTermsOnEveryTerminal, CapsByDatePropertyEscrowTheLoanEstimateAndALoanFile) {
  startOn(GetParam());
  enterLoan("3", "225000", "", 4);
  functionKey(6);
  ASSERT_TRUE(waitFor("LOAN DATES, CHARGES AND INSURANCE"));
  send({"010525", "Tab", "020125", "F3"});
  ASSERT_TRUE(waitFor("Calculation Type"));
  functionKey(8);
  ASSERT_TRUE(waitFor("PROPERTY AND ESCROW"));
  send({"250000", "Tab", "Tab", "3000", "Tab", "1200", "F3"});
  ASSERT_TRUE(waitFor("Calculation Type"));
  send({"F3"});
  ASSERT_TRUE(waitFor("F6=CAPS AND INDEX PATH"));
  send({"Tab", "Tab", "2.25"});
  functionKey(6);
  ASSERT_TRUE(waitFor("RATE CAPS AND INDEX PATH"));
  // margin 2.75, caps 2/2/5, 60 fixed months; the index by date: 1.130 from 01/15/30, 3.500 from 01/15/31
  send({"Tab", "2.75", "Tab", "2", "Tab", "2", "Tab", "5", "Tab", "Tab", "60", "Tab", "Tab", "Tab", "Tab"});
  send({"Tab", "011530", "Tab", "1.13", "Tab", "Tab", "011531", "Tab", "3.5", "F3"});
  ASSERT_TRUE(waitFor("948.61     Adjustable rate"));
  functionKey(7);
  ASSERT_TRUE(waitFor("LOAN ESTIMATE FIGURES"));
  const std::string first = pane();
  EXPECT_NE(first.find("3.875 % from period 61"), std::string::npos) << first;
  EXPECT_NE(first.find("Years 1-5"), std::string::npos) << first;
  EXPECT_NE(first.find("1,169.41"), std::string::npos) << first;  // year 6 at most 5.000 %
  EXPECT_NE(first.find("350.00"), std::string::npos) << first;    // the escrow
  send({"PgDn"});
  ASSERT_TRUE(waitFor("PAGE 2 OF 2"));
  const std::string second = pane();
  EXPECT_NE(second.find("Limits on changes     first 2.000 %, subsequent 2.000 %, life 5.000 %"), std::string::npos)
      << second;
  EXPECT_NE(second.find("Annual percentage rate:"), std::string::npos) << second;
  send({"q"});
  ASSERT_TRUE(waitFor("F7=LOAN ESTIMATE"));
  send({"End"});
  ASSERT_TRUE(waitFor("Calculation Type"));
  send({"F5"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE"));
  send({"TODAY", "Tab", "S", "Enter"});
  ASSERT_TRUE(waitFor("LOAN SAVED TO TODAY.KV$"));
  send({"F2"});
  ASSERT_TRUE(waitFor("$         .00"));
  send({"F5"});
  ASSERT_TRUE(waitFor("RETRIEVE/SAVE"));
  send({"TODAY", "Tab", "R", "Enter"});
  ASSERT_TRUE(waitFor("$  225,000.00"));
  functionKey(8);
  ASSERT_TRUE(waitFor("$  250,000.00"));
  EXPECT_NE(pane().find("$    3,000.00"), std::string::npos) << pane();
  send({"End"});
  ASSERT_TRUE(waitFor("Calculation Type"));
  send({"F3"});
  ASSERT_TRUE(waitFor("RATE CAPS AND INDEX PATH"));
  EXPECT_NE(pane().find("01/15/31   3.500"), std::string::npos) << pane();
  send({"F3"});
  ASSERT_TRUE(waitFor("948.61     Adjustable rate"));
}

INSTANTIATE_TEST_SUITE_P(Terminals, TodaysTermsOnEveryTerminal, ::testing::Values("xterm", "vt100", "linux"));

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
