// Start-up, the title screen, the key dispatch of the entry screen, the help file failure and the end.

#include "program_fixture.hpp"

#include "screen/golden_screen.hpp"
#include "screen/messages.hpp"

#include "loader/module_loader.hpp"

#include <algorithm>
#include <fstream>

namespace kv::worksheet::testing {
namespace {

namespace e = screens::kva001;
using ProgramDriver = ProgramFixture;

TEST_F(ProgramDriver, TitleScreenComesFirstAndAnyKeyGoesOn) {
  // With no keys typed, the first read finds the keyboard closed and the run ends there. The
  // terminal keeps what was last painted, so the title screen can be examined afterwards.
  EXPECT_EQ(run("").reason, EndReason::InputClosed);
  EXPECT_EQ(vt->textAt(2, 33, 15), "K O R / V A L D");
  EXPECT_EQ(vt->textAt(4, 33, 15), "Version    1.00") << "the version right-aligned in six columns from column 42";
  EXPECT_EQ(vt->textAt(24, 28, 25), "Press any key to continue");
  EXPECT_TRUE(matchesGoldenScreen(*vt, "program_KVA001M"));

  // The key that leaves the title screen is used up by it. The other tests therefore start their
  // keys with an extra "x", which does not reach the description field.
  run("q");
  EXPECT_TRUE(onEntryScreen()) << vt->toString();
}

TEST_F(ProgramDriver, EntryScreenIsPaintedFromItsDefinition) {
  run("x");
  // The shown text is compared with the whole setting, which testSettings() pads to 40 characters;
  // an unpadded title would not match the field.
  EXPECT_EQ(shownIn(screens::kKva001, e::kTitle), settings.title);
  EXPECT_EQ(shownIn(screens::kKva001, e::kVersion), "  1.00");
  EXPECT_EQ(shownIn(screens::kKva001, e::kKeyLegend), "F5=FILE");
  EXPECT_TRUE(cursorIn(screens::kKva001, e::kDescription1));
  EXPECT_TRUE(matchesGoldenScreen(*vt, "program_KVA001"));
  EXPECT_TRUE(std::all_of(sheet().request.begin(), sheet().request.end(), [](unsigned char b) { return b == 0; }));
}

// One key the entry screen does not handle. The id names the test, because a test name cannot hold
// the angle brackets of the key text.
struct UnsupportedKey {
  const char* id;
  const char* key;
};

class ProgramUnsupportedKey : public ProgramFixture, public ::testing::WithParamInterface<UnsupportedKey> {};

// Three Tabs go from the first description line to the term, so there is typed text in two fields
// and a cursor away from its start position when the key comes. All of these must survive the
// refusal.
TEST_P(ProgramUnsupportedKey, ShowsTheModuleMessageAndChangesNothing) {
  run(std::string("xSMITH<Tab><Tab><Tab>240") + GetParam().key);
  std::string expected(screen::text::kUnsupportedKey);
  // Padding to the full width makes the comparison cover the whole message line, so remains of an
  // earlier message would fail the test.
  expected.resize(screen::kCols, ' ');
  EXPECT_EQ(messageLine(), expected);
  EXPECT_TRUE(onEntryScreen());
  EXPECT_EQ(sheet().entry.field(e::kDescription1).substr(0, 6), "SMITH ");
  EXPECT_EQ(sheet().entry.units(e::kTerm), 240);
  EXPECT_TRUE(cursorIn(screens::kKva001, e::kTerm)) << "the cursor stays where it was";
  EXPECT_EQ(sheet().variableTermsShown, ' ');
}

INSTANTIATE_TEST_SUITE_P(Keys, ProgramUnsupportedKey,
                         ::testing::Values(UnsupportedKey{"F10", "<F10>"}, UnsupportedKey{"PageUp", "<PageUp>"},
                                           UnsupportedKey{"PageDown", "<PageDown>"}),
                         [](const auto& i) { return std::string(i.param.id); });

TEST_F(ProgramDriver, UnsupportedKeyMessageLastsOneDisplay) {
  run("x<F10><Enter>");
  EXPECT_EQ(messageLine(), std::string(screen::kCols, ' '));
}

TEST_F(ProgramDriver, EndClearsTheScreenAndEndsTheProgram) {
  // The first End only warns, since SMITH is not saved; the second one leaves. The ten characters
  // of "never read" must still be waiting afterwards, which shows that nothing is read after the
  // end.
  const ProgramEnd end = run("xSMITH<End><End>never read");
  EXPECT_EQ(end.reason, EndReason::EndKey);
  EXPECT_EQ(end.exitStatus, 0);
  EXPECT_EQ(vt->keysLeft(), 10u);
  EXPECT_EQ(vt->toString(), std::string(25, '\n'));
  for (int row = 1; row <= screen::kRows; ++row) {
    for (int col = 1; col <= screen::kCols; ++col) ASSERT_EQ(vt->colourAt(row, col), screen::Colour::Plain);
  }
  EXPECT_EQ(vt->cursorRow(), 1);
  EXPECT_EQ(vt->cursorCol(), 1);
}

// The same keys are run twice, first without F2 to prove that the flag and the first rate were
// really set, then with F2 pressed twice. Without the first run the zeros checked later could
// simply mean that the step loan was never entered.
TEST_F(ProgramDriver, F2ClearsTheEntryTheTermScreensTheFlagsAndTheRequest) {
  // a step loan: its variable terms screen is due on Enter on the last box, and is left with End
  const std::string keys = entryKeys({.payment = "800", .boxes = {box::kStepRate}}) + "<Enter>" +
                           "8.5<Tab>12<Tab>360<Tab>r<End>";
  run(keys);
  ASSERT_EQ(sheet().variableTermsShown, 'X');
  // Rates are held in thousandths of a percent, so the typed 8.5 is 8500.
  ASSERT_EQ(sheet().variableTerms.units(1), 8500);

  run(keys + "<F2><F2>");
  Worksheet& s = sheet();
  EXPECT_TRUE(onEntryScreen());
  EXPECT_TRUE(cursorIn(screens::kKva001, e::kDescription1));
  EXPECT_EQ(s.entry.field(e::kTitle), settings.title);
  for (int n = e::kTerm; n <= e::kPayment; ++n) EXPECT_EQ(s.entry.units(n), 0) << "field " << n;
  for (int k = 1; k <= box::kCount; ++k) EXPECT_FALSE(s.ticked(k)) << "box " << k;
  EXPECT_EQ(s.variableTermsShown, ' ');
  EXPECT_EQ(s.variableTerms.units(1), 0);
  // Field 4 is the basis of row 1. Its cleared state is "O" and not blank, unlike the basis of the
  // other rows.
  EXPECT_EQ(s.variableTerms.field(4), "O");
  EXPECT_TRUE(std::all_of(s.request.begin(), s.request.end(), [](unsigned char b) { return b == 0; }));

  // the term screen is due again at once: its flag went with the rest
  run(keys + "<F2><F2>" + entryKeys({.boxes = {box::kStepRate}}).substr(1) + "<F3>");
  // F3 opens this window only while its flag is blank. Had F2 left the X in place, the program
  // would have passed over the window and the title would not be on the screen.
  EXPECT_EQ(sheet().variableTermsShown, 'X');
  EXPECT_EQ(vt->textAt(8, 27, 31), "VARIABLE TERMS FOR AMORTIZATION");
}

TEST_F(ProgramDriver, F2ClearsTheDescriptionToo) {
  run("xSMITH<Tab>LOT 7<Tab>NOTE<F2><F2>");
  for (int n = e::kDescription1; n <= e::kDescription3; ++n) {
    EXPECT_EQ(sheet().entry.field(n), std::string(40, ' ')) << "line " << n - 2;
  }
}

// A help file that cannot be used, with the two-character status the message must show after
// "ERROR=".
struct BadHelpFile {
  const char* id;
  const char* contents;  // nullptr: no file at all
  const char* status;
};

class ProgramHelpFileFailure : public ProgramFixture, public ::testing::WithParamInterface<BadHelpFile> {
 protected:
  // Returns the path in both cases; when the contents are null no file is created there, and the
  // program meets a name that does not exist. The temporary stream closes the file before the path
  // is handed on.
  std::filesystem::path prepare() {
    const std::filesystem::path p = dir.path() / "KORVALD.001";
    if (GetParam().contents != nullptr) std::ofstream(p, std::ios::binary) << GetParam().contents;
    return p;
  }
  ProgramTempDir dir;
};

TEST_P(ProgramHelpFileFailure, EntryScreenOnceWithTheStatusThenTheEnd) {
  const std::filesystem::path path = prepare();
  // These keys have no leading "x", as no title screen is expected to take it. SMITH goes to the
  // entry screen, where the protected fields must not accept it.
  EXPECT_EQ(run("SMITH", path).reason, EndReason::InputClosed);
  const std::string expected = std::string("PROG=KORVALD  ERROR=") + GetParam().status +
                               "  ERROR OCCURED OPENING HELP-FILE";
  EXPECT_EQ(messageLine(), expected + std::string(screen::kCols - expected.size(), ' '));
  EXPECT_TRUE(onEntryScreen()) << "no title screen first";
  EXPECT_EQ(sheet().entry.field(e::kDescription1), std::string(40, ' ')) << "every entry field is protected";
  for (int n = e::kDescription1; n <= e::kLastBox; ++n) EXPECT_TRUE(sheet().entry.protectMark(n)) << n;

  const ProgramEnd end = run("<F1><End>", path);
  EXPECT_EQ(end.reason, EndReason::HelpFileFailure);
  EXPECT_NE(end.exitStatus, 0);
  // One key is left, the End: F1 was read and ended the program. Everywhere else F1 would have
  // opened the help window.
  EXPECT_EQ(vt->keysLeft(), 1u) << "the first key ends the program; F1 shows no help";
  EXPECT_EQ(vt->toString(), std::string(25, '\n'));
}

INSTANTIATE_TEST_SUITE_P(Files, ProgramHelpFileFailure,
                         ::testing::Values(BadHelpFile{"missing", nullptr, "35"},
                                           BadHelpFile{"notKeyed", "not a keyed file at all", "39"}),
                         [](const auto& i) { return std::string(i.param.id); });

// The working directory belongs to the whole process, so it must be put back before the temporary
// folder is removed. The checks are EXPECT and not ASSERT, so that a failed one still reaches the
// last line. An empty file is enough to be found, because the location does not depend on the
// contents.
TEST(ProgramHelpFileLocation, CurrentDirectoryFirstThenBesideTheProgram) {
  const std::filesystem::path before = std::filesystem::current_path();
  ProgramTempDir dir;
  std::filesystem::current_path(dir.path());
  EXPECT_EQ(locateHelpFile().parent_path(), loader::executableDirectory());
  std::ofstream(dir.path() / "KORVALD.001") << "";
  EXPECT_EQ(locateHelpFile(), std::filesystem::path("KORVALD.001"));
  std::filesystem::current_path(before);
}

// ---- a loan not saved ------------------------------------------------------------------------

TEST_F(ProgramDriver, EndAndF2WarnOnceAndActOnlyWhenPressedAgainAtOnce) {
  // The warning is tied to the key that caused it and lasts until the next key. End, Tab, End
  // gives two warnings and no exit; F2, End, F2 gives three warnings and the loan is still there,
  // with the last message naming F2.
  run("xSMITH<End>");
  EXPECT_EQ(messageLine().substr(0, 40), "LOAN NOT SAVED: PRESS END AGAIN TO LEAVE");
  EXPECT_EQ(sheet().entry.field(e::kDescription1).substr(0, 5), "SMITH");

  // another key between the two: the second End warns again; F2 keeps the loan until pressed again
  EXPECT_EQ(run("xSMITH<End><Tab><End>").reason, EndReason::InputClosed);
  EXPECT_EQ(run("xSMITH<F2><End><F2>").reason, EndReason::InputClosed);
  EXPECT_EQ(sheet().entry.field(e::kDescription1).substr(0, 5), "SMITH");
  EXPECT_EQ(messageLine().substr(0, 39), "LOAN NOT SAVED: PRESS F2 AGAIN TO CLEAR");
  run("xSMITH<F2><F2>");
  EXPECT_EQ(sheet().entry.field(e::kDescription1), std::string(40, ' '));
  EXPECT_EQ(run("xSMITH<Esc>e<Esc>E").reason, EndReason::EndKey) << "Esc E counts as End";

  // nothing typed, or everything typed cleared: End leaves at once
  EXPECT_EQ(run("x<End>").reason, EndReason::EndKey);
  // The cleared entry counts as an empty loan again, so a single End is enough after the two F2.
  EXPECT_EQ(run("xSMITH<F2><F2><End>").reason, EndReason::EndKey);
}

TEST_F(ProgramDriver, CtrlCAsksLikeEndAndEndsTheProgramWithItsOwnStatus) {
  const ProgramEnd atOnce = run("x<CtrlC>never read");
  EXPECT_EQ(atOnce.reason, EndReason::Interrupted);
  // 130 is the usual shell status for a program stopped by Ctrl-C, 128 plus signal number 2. It
  // tells a script this end apart from End, which gives 0.
  EXPECT_EQ(atOnce.exitStatus, 130);
  EXPECT_EQ(vt->toString(), std::string(25, '\n')) << "the screen is cleared as at End";
  EXPECT_EQ(run("xSMITH<CtrlC>").reason, EndReason::InputClosed);
  EXPECT_EQ(messageLine().substr(0, 43), "LOAN NOT SAVED: PRESS CTRL-C AGAIN TO LEAVE");
  EXPECT_EQ(run("xSMITH<F1><CtrlC><CtrlC>").reason, EndReason::Interrupted) << "from the help window too";
}

}  // namespace
}  // namespace kv::worksheet::testing

namespace kv::worksheet::testing {
namespace {

TEST_F(ProgramDriver, F6OrEsc6OpensTheDatesScreenAndF2OnTheEntryScreenClearsIt) {
  for (const char* key : {"<F6>", "<Esc>6"}) {
    SCOPED_TRACE(key);
    // The charge is held in cents: 1500 typed is 150000 units. F3 keeps the three values and
    // returns to the entry screen, whichever of the two keys opened the window.
    run(std::string("x") + key + "010127<Enter>031527<Enter>1500<F3>");
    EXPECT_TRUE(onEntryScreen()) << vt->toString();
    EXPECT_EQ(sheet().dates.field(screens::kva001d::kFirstPaymentDate), "031527");
    EXPECT_EQ(sheet().dates.units(screens::kva001d::kPrepaidCharge), 150000);
  }
  // the dates are part of the loan: F2 asks first, and a second F2 clears them
  run("x<F6>010127<Enter>031527<F3><F2><F2>");
  EXPECT_EQ(sheet().dates.field(screens::kva001d::kLoanDate), "000000");
  EXPECT_EQ(sheet().dates.field(screens::kva001d::kFirstPaymentDate), "000000");
}

}  // namespace
}  // namespace kv::worksheet::testing
