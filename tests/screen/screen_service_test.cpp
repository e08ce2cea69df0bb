/*
 * Drives the screen service through a virtual terminal whose keys are scripted in advance, and
 * checks the returned key code, the control block and the painted cells. A call to show reads keys
 * until one ends input; when the script runs out first, InputClosed is thrown, which is how a test
 * can tell that a key did not end the call. The control block carries the current field, marks,
 * modes and messages from one call to the next, so the order of calls within a test matters. The
 * last two tests look at the key script and the control block on their own.
 */
#include "screen/memory_probe.hpp"
#include "screen/messages.hpp"

#include "screen_fixture.hpp"

#include <array>
#include <ostream>

namespace kv::screen {
namespace {

using namespace sample;

// ---- keys -----------------------------------------------------------------------------------

struct KeyCase {
  std::string_view id;
  std::string_view keys;
  // Written as plain numbers in the table, so the cases also pin the values behind the key
  // constants.
  KeyCode code;
};

std::ostream& operator<<(std::ostream& os, const KeyCase& c) {
  return os << c.id << ": \"" << c.keys << "\" -> " << c.code;
}

// clang-format off
constexpr std::array kKeyCases{
    KeyCase{"enter", "<Enter>", 13},         KeyCase{"f1", "<F1>", 59},
    KeyCase{"f2", "<F2>", 60},               KeyCase{"f3", "<F3>", 61},
    KeyCase{"f4", "<F4>", 62},               KeyCase{"f5", "<F5>", 63},
    KeyCase{"f10", "<F10>", 68},             KeyCase{"page_up", "<PageUp>", 73},
    KeyCase{"end", "<End>", 79},             KeyCase{"page_down", "<PageDown>", 81},
    KeyCase{"esc1", "<Esc>1", 59},           KeyCase{"esc2", "<Esc>2", 60},
    KeyCase{"esc3", "<Esc>3", 61},           KeyCase{"esc4", "<Esc>4", 62},
    KeyCase{"esc5", "<Esc>5", 63},           KeyCase{"esc0", "<Esc>0", 68},
    KeyCase{"esc_esc", "<Esc><Esc>3", 61},
    KeyCase{"f6_undeclared", "<F6><Enter>", 13},
    KeyCase{"esc6_undeclared", "<Esc>6<Enter>", 13},
    KeyCase{"f11_undeclared", "<F11><Enter>", 13},
    KeyCase{"other_ignored", "<Other><Enter>", 13},
};
// clang-format on

class DeclaredKey : public ScreenFixture, public ::testing::WithParamInterface<KeyCase> {};

// Esc followed by a digit gives the same code as the function key, with 0 standing for F10: Esc 1
// and F1 both return 59. In the undeclared cases the first key must be ignored, so the 13 comes
// from the Enter after it.
TEST_P(DeclaredKey, EndsInputWithItsCode) {
  const KeyCase& c = GetParam();
  ScreenControl control(kOrder);
  EXPECT_EQ(show(kOrder, control, c.keys), c.code) << c;
  EXPECT_EQ(control.keyCode, c.code) << c;
  // An Esc and its digit must both be used up as one key, with nothing left for a later call.
  EXPECT_EQ(vt.keysLeft(), 0u) << c;
}

INSTANTIATE_TEST_SUITE_P(Cases, DeclaredKey, ::testing::ValuesIn(kKeyCases),
                         [](const auto& i) { return std::string(i.param.id); });

TEST_F(ScreenFixture, OnlyTheDeclaredKeysEndInput) {
  const std::array<KeyCode, 1> onlyF3{key::kF3};
  // A second service on the same terminal with a list of its own, so F1, End and PageDown no
  // longer end input although kExitKeys contains them.
  ScreenService few(vt, onlyF3);
  ScreenControl control(kOrder);
  vt.type("<F1><End><PageDown><F3>");
  EXPECT_EQ(few.show(kOrder, control), key::kF3);
}

constexpr std::array kTitleTexts{ScreenText{24, 28, Colour::Heading, "Press any key to continue"}};
// Has no fields, so there is nothing a typed character could go into.
constexpr ScreenDef kAnyKey{.name = "TITLE", .areas = kOrderAreas, .texts = kTitleTexts, .anyKeyEnds = true};
static_assert(fitsOn80x25(kAnyKey));
// Guards the check itself: the build stops if it ever accepts this definition, which has input
// fields although any key would end it.
static_assert(!fitsOn80x25(ScreenDef{.name = "BAD", .fields = kOrderFields, .anyKeyEnds = true}));

// Keys without a code of their own to report, such as a letter or Tab, come back as Enter. F6
// comes back as itself even though kExitKeys does not contain it.
TEST_F(ScreenFixture, AScreenMarkedSoEndsOnAnyKey) {
  ScreenControl control(kAnyKey);
  EXPECT_EQ(show(kAnyKey, control, "q"), key::kEnter);
  EXPECT_EQ(show(kAnyKey, control, "<Tab>"), key::kEnter);
  EXPECT_EQ(show(kAnyKey, control, "<F6>"), key::kF6);
  EXPECT_EQ(show(kAnyKey, control, "<PageUp>"), key::kPageUp);
  // Esc and minus is the exception to the rule: the script runs out while the call is still
  // waiting.
  typeWithoutReturn(kAnyKey, control, "<Esc>-");
  EXPECT_EQ(messageLine(), "Memory available =    123456 Bytes.") << "the memory key stays the module's own";
}

TEST_F(ScreenFixture, EscapeBeforeAnyOtherKeyIsDropped) {
  ScreenControl control(kOrder);
  // Only the Esc is lost each time: a is typed into field 1, Tab moves on to field 3 and b is
  // typed there.
  EXPECT_EQ(show(kOrder, control, "<Esc>a<Esc><Tab>b<Enter>"), key::kEnter);
  EXPECT_EQ(control.field(1), "a    ");
  EXPECT_EQ(control.field(3), "b    ");
}

// An Esc and a key that does not come within the escape delay: the Esc is dropped and the key typed.
TEST_F(ScreenFixture, AnEscLeftStandingIsDroppedAndItsKeyIsTyped) {
  ScreenControl control(kOrder);
  // After the first pause e and 2 are plain text, so the 2 is not read as F2. The second Esc is
  // dropped in the same way, but the third is followed by its digit at once and gives F3.
  EXPECT_EQ(show(kOrder, control, "<Esc><Pause>e2<Esc><Pause><Esc>3"), key::kF3) << "a new Esc is a prefix again";
  EXPECT_EQ(control.field(1), "e2   ");
  EXPECT_EQ(show(kOrder, control, "<Esc><Pause><Enter>"), key::kEnter);
  EXPECT_EQ(vt.keysLeft(), 0u);
}

TEST_F(ScreenFixture, AScreensOwnKeysEndInputThereOnly) {
  static constexpr std::array kOwn{key::kHome, key::kCtrlEnd, key::kUp};
  // Differs from kOrder only in its own keys, so a different outcome on the plain screen at the
  // end can only come from them.
  const ScreenDef withKeys{
      .name = "ORDER", .areas = sample::kOrderAreas, .fields = sample::kOrderFields, .ownKeys = kOwn};
  ScreenControl control(withKeys);
  EXPECT_EQ(show(withKeys, control, "ab<Home>"), key::kHome);
  EXPECT_EQ(control.field(1), "ab   ") << "what was typed is taken as the key ends input";
  EXPECT_EQ(show(withKeys, control, "<CtrlEnd>"), key::kCtrlEnd);
  // Esc and l is another way to type CtrlEnd, and it follows the screen's own keys as well.
  EXPECT_EQ(show(withKeys, control, "<Esc>l"), key::kCtrlEnd);
  EXPECT_EQ(show(withKeys, control, "<Up>"), key::kUp);
  // Without the own keys the same three keys must not end input, so the call is still waiting when
  // the script is used up.
  ScreenControl plain(kOrder);
  typeWithoutReturn(kOrder, plain, "<Home><CtrlEnd><Up>");
}

// Leaving is reported by an exception and not by a key code, so a caller that only looks at the
// return value never sees it.
TEST_F(ScreenFixture, CtrlCLeavesAtOnceOrAfterItsWarningIsGivenTwiceInARow) {
  ScreenControl control(kOrder);
  vt.type("ab<CtrlC>");
  EXPECT_THROW(screens.show(kOrder, control), LeaveRequested) << "nothing to warn of";
  EXPECT_EQ(control.field(1), "ab   ") << "the field took what was typed first";

  // From here on the check returns a text, which turns the first Ctrl-C into a warning instead of
  // an exit.
  screens.setLeaveCheck([] { return std::string("WORK NOT SAVED"); });
  vt.type("<CtrlC>");
  // InputClosed and not LeaveRequested: the call went on after the warning and then found no more
  // keys.
  EXPECT_THROW(screens.show(kOrder, control), InputClosed);
  EXPECT_EQ(messageLine(), "WORK NOT SAVED");
  // The warning from the call before does not count here, and the x between the two Ctrl-C keys
  // makes the second one a first warning again. Enter then ends the call normally.
  vt.type("<CtrlC>x<CtrlC><Enter>");
  EXPECT_EQ(screens.show(kOrder, control), key::kEnter) << "another key between the two keeps the work";
  vt.type("<CtrlC><CtrlC>");
  EXPECT_THROW(screens.show(kOrder, control), LeaveRequested);
}

// ---- the memory key -------------------------------------------------------------------------

TEST_F(ScreenFixture, TheMemoryKeyShowsTheMessageAndNeverReachesTheProgram) {
  form.currentField = kTerm;
  // Taken before typing, so the check below counts only what this call presents.
  const int presents = vt.presentCount();
  typeIntoForm("12<Esc>-");
  EXPECT_EQ(messageLine(), "Memory available =    123456 Bytes.");
  EXPECT_GT(vt.presentCount(), presents + 2);
  EXPECT_EQ(vt.textAt(5, 5, 5), "Name:") << "the screen is shown again";
  EXPECT_EQ(shownIn(kForm, kTerm), "12 ") << "the entry under way survives";

  // The entry continues across the memory key: 12 before it and 3 after it are stored as 123.
  EXPECT_EQ(showForm("12<Esc>-3<Enter>"), key::kEnter);
  EXPECT_EQ(form.field(kTerm), "123");
  EXPECT_EQ(form.messageCode, message::kNone);
  // The text stays in the control block while the code remains kNone, so it is not shown as a
  // program message by the next call. The message is 35 characters long and the rest of the 80 is
  // left out of the comparison.
  EXPECT_EQ(form.messageText.substr(0, 35), "Memory available =    123456 Bytes.");
}

// Nine columns are a minimum. 0 gets eight blanks in front, 999999999 fills the columns exactly,
// and a number of 11 digits makes the message two characters longer instead of being cut.
TEST(MemoryMessage, RightAlignsInNineColumnsAndWidensForMore) {
  EXPECT_EQ(memoryMessage(0), "Memory available =         0 Bytes.");
  EXPECT_EQ(memoryMessage(655360), "Memory available =    655360 Bytes.");
  EXPECT_EQ(memoryMessage(999999999), "Memory available = 999999999 Bytes.");
  // Larger than 32 bits can hold, so the size must not be narrowed on its way into the text.
  EXPECT_EQ(memoryMessage(17179869184ULL), "Memory available = 17179869184 Bytes.");
}

// ---- modes and message codes ------------------------------------------------------------------

TEST_F(ScreenFixture, PaintOnlyPaintsReportsEnterAndReadsNothing) {
  form.displayMode = DisplayMode::PaintOnly;
  form.setMessage("USE PAGE-DOWN KEY TO MOVE FORWARD");
  form.setCursorMark(kAmount);
  // Queued so that the test can prove it is not read: one key must still be left after the call,
  // and the second call returns it.
  vt.type("<F3>");
  EXPECT_EQ(screens.show(kForm, form), key::kEnter);
  EXPECT_EQ(form.keyCode, key::kEnter);
  EXPECT_EQ(vt.keysLeft(), 1u);
  EXPECT_EQ(messageLine(), "USE PAGE-DOWN KEY TO MOVE FORWARD");
  EXPECT_EQ(vt.textAt(2, 30, 21), "S C R E E N   T E S T");
  EXPECT_FALSE(vt.cursorVisible());
  EXPECT_EQ(form.displayMode, DisplayMode::Normal) << "the mode applies to one call";
  EXPECT_EQ(form.messageCode, message::kNone);
  EXPECT_TRUE(form.cursorMark(kAmount)) << "the mark waits for a display that places the cursor";

  // The mode went back to Normal by itself, so this call reads the waiting F3. It also uses the
  // mark kept from before, which is why the current field becomes kAmount.
  EXPECT_EQ(screens.show(kForm, form), key::kF3) << "the next call reads keys again";
  EXPECT_EQ(form.currentField, kAmount);
}

// The code decides whether and what to show, and each call resets it to kNone. A program that
// wants its message to stay has to set it again before the next call.
TEST_F(ScreenFixture, MessageCodesShowForOneCall) {
  form.messageCode = message::kUnsupportedKey;
  EXPECT_EQ(showForm("<Enter>"), key::kEnter);
  EXPECT_EQ(messageLine(), text::kUnsupportedKey);
  EXPECT_EQ(form.messageCode, message::kNone);

  // Filled to the full 80 characters, so that any part of it reaching the message line would be
  // seen.
  form.messageText = std::string(80, 'x');
  form.messageCode = 0;
  showForm("<Enter>");
  EXPECT_EQ(messageLine(), "") << "a message text without code 1 is not shown";

  form.setMessage("REQUESTED FILE WAS NOT FOUND");
  showForm("<Enter>");
  EXPECT_EQ(messageLine(), "REQUESTED FILE WAS NOT FOUND");
  EXPECT_EQ(form.messageCode, message::kNone);
  showForm("<Enter>");
  EXPECT_EQ(messageLine(), "");
}

// ---- cursor order, marks ----------------------------------------------------------------------

struct MoveCase {
  std::string_view id;
  // May also be a display field, a protected field or a number outside 1 to 5, to test where a
  // call starts when it cannot use the given field. Both 0 and 9 start at field 1.
  int start;
  std::string_view keys;  // then <Enter>
  int landsOn;
  int protectedField;  // 0 for none
};

std::ostream& operator<<(std::ostream& os, const MoveCase& c) {
  return os << c.id << ": from " << c.start << " keys \"" << c.keys << "\" -> " << c.landsOn;
}

// clang-format off
constexpr std::array kMoves{
    //       id                 start  keys                    lands protected
    MoveCase{"tab_link",         1,    "<Tab>",                  3,   0},
    MoveCase{"down_link",        1,    "<Down>",                 3,   0},
    MoveCase{"skips_display",    3,    "<Tab>",                  5,   0},
    MoveCase{"cycle",            1,    "<Tab><Tab><Tab><Tab>",   1,   0},
    MoveCase{"backtab_link",     1,    "<BackTab>",              2,   0},
    MoveCase{"up_link",          2,    "<Up>",                   5,   0},
    MoveCase{"skips_protected",  3,    "<Tab>",                  2,   5},
    MoveCase{"back_protected",   2,    "<BackTab>",              3,   5},
    MoveCase{"right_at_end",     1,    "<Right><Right><Right><Right>", 1, 0},
    MoveCase{"right_past_end",   1,    "<Right><Right><Right><Right><Right>", 3, 0},
    MoveCase{"left_at_start",    3,    "<Left>",                 1,   0},
    MoveCase{"start_display",    4,    "",                       5,   0},
    MoveCase{"start_protected",  5,    "",                       2,   5},
    MoveCase{"start_unknown",    0,    "",                       1,   0},
    MoveCase{"start_beyond",     9,    "",                       1,   0},
};
// clang-format on

class CursorOrder : public ScreenFixture, public ::testing::WithParamInterface<MoveCase> {};

// The expected fields follow from the links in kOrderFields. Four Tabs from field 1 visit 3, 5, 2
// and 1 again. With field 5 protected, Tab from 3 passes display field 4 and field 5 and lands on
// 2. The fields are five columns wide, so four Rights stay in field 1 and the fifth moves to 3.
TEST_P(CursorOrder, FollowsNextAndPrevious) {
  const MoveCase& c = GetParam();
  ScreenControl control(kOrder);
  control.currentField = c.start;
  // Field numbers start at 1, so 0 can mean that nothing is protected and must not be passed on as
  // a field.
  if (c.protectedField != 0) control.setProtectMark(c.protectedField);
  EXPECT_EQ(show(kOrder, control, std::string(c.keys) + "<Enter>"), key::kEnter) << c;
  EXPECT_EQ(control.currentField, c.landsOn) << c;
}

INSTANTIATE_TEST_SUITE_P(Cases, CursorOrder, ::testing::ValuesIn(kMoves),
                         [](const auto& i) { return std::string(i.param.id); });

// A number field has no cursor movement of its own: a single Right or Left leaves it, where a text
// field moves within its columns first. The 7 is taken as 7.000 and stored as 07000.
TEST_F(ScreenFixture, NumberFieldsLeaveWithRightAndLeft) {
  form.currentField = kRate;
  EXPECT_EQ(showForm("7<Right><Enter>"), key::kEnter);
  EXPECT_EQ(form.currentField, kNoteRate);
  EXPECT_EQ(form.field(kRate), "07000") << "leaving takes the entry";
  // Starts in kNoteRate, where the call before ended, and goes back through kRate to kTerm.
  EXPECT_EQ(showForm("<Left><Left><Enter>"), key::kEnter);
  EXPECT_EQ(form.currentField, kTerm);
  EXPECT_EQ(showForm("<BackTab><BackTab><Enter>"), key::kEnter);
  EXPECT_EQ(form.currentField, kUseEntered) << "previous of the first field wraps by its link";
}

TEST_F(ScreenFixture, TheCursorMarkWinsOverTheCurrentFieldAndIsCleared) {
  ScreenControl control(kOrder);
  control.currentField = 1;
  control.setCursorMark(5);
  // Set after the mark on field 5, yet it wins, because the marks are looked at by field number
  // and not in the order they were set.
  control.setCursorMark(2);
  EXPECT_EQ(show(kOrder, control, "<Enter>"), key::kEnter);
  EXPECT_EQ(control.currentField, 2) << "the first marked field in field order";
  // The mark on field 5 must go too although it was not used, or the next call would jump there.
  for (int n = 1; n <= control.fieldCount(); ++n) EXPECT_FALSE(control.cursorMark(n)) << n;
  EXPECT_EQ(show(kOrder, control, "<Enter>"), key::kEnter);
  EXPECT_EQ(control.currentField, 2) << "afterwards the current field number decides";

  control.setProtectMark(3);
  control.setCursorMark(3);
  EXPECT_EQ(show(kOrder, control, "<Enter>"), key::kEnter);
  EXPECT_EQ(control.currentField, 5) << "a mark on a protected field starts at the next open one";
}

// With no open field the typing, moving and deleting keys do nothing, the cursor is hidden and the
// current field stays as given. Exit keys still work, so the call can end.
TEST_F(ScreenFixture, ProtectedFieldsCannotBeEntered) {
  ScreenControl control(kOrder);
  for (int n = 1; n <= control.fieldCount(); ++n) control.setProtectMark(n);
  // Protection stops the user only; the program can still set the field.
  control.setField(1, "KEEP");
  control.currentField = 3;
  EXPECT_EQ(show(kOrder, control, "abc<Tab><Delete><Backspace>x<F5>"), key::kF5);
  EXPECT_EQ(control.field(1), "KEEP ");
  EXPECT_EQ(control.field(3), "     ");
  EXPECT_EQ(control.currentField, 3);
  EXPECT_FALSE(vt.cursorVisible());
}

// ---- painting ---------------------------------------------------------------------------------

TEST_F(ScreenFixture, AWindowPaintsOnlyItsOwnPlace) {
  form.setField(kName, "JOHN SMITH");
  // Paints the form without waiting for a key, so that it lies on the terminal when the window is
  // shown over it.
  form.displayMode = DisplayMode::PaintOnly;
  showForm("");
  ScreenControl help(kWindow);
  help.setField(1, "Type the amount in dollars.");
  EXPECT_EQ(show(kWindow, help, "<F1><End>"), key::kF1);
  EXPECT_EQ(vt.textAt(5, 5, 5), "Name:");
  EXPECT_EQ(vt.textAt(5, 20, 10), "JOHN SMITH") << "left of the window";
  EXPECT_EQ(vt.textAt(8, 25, 11), "HELP SCREEN");
  EXPECT_EQ(vt.textAt(7, 10, 3), "\u2554\u2550\u2550");
  EXPECT_EQ(vt.textAt(10, 12, 27), "Type the amount in dollars.");
  EXPECT_EQ(vt.textAt(10, 5, 5), "Index") << "row 10 outside the window keeps the screen below";
  // Row 9 of the form shows the amount from column 20 on, so blanks here prove that the window
  // cleared its area.
  EXPECT_EQ(vt.textAt(9, 11, 20), std::string(20, ' ')) << "inside the window is cleared";
}

TEST_F(ScreenFixture, ClearAtEndLeavesBlanksInGreyOnBlackAndTheCursorTopLeft) {
  form.displayMode = DisplayMode::PaintOnly;
  showForm("");
  screens.clearAtEnd();
  // The text form leaves out trailing blanks, so an empty screen is just 25 line ends.
  EXPECT_EQ(vt.toString(), std::string(25, '\n'));
  std::string plain;
  // The roles are not shortened like the text: each of the 25 rows has 80 letters, so a cell left
  // in another colour would be found.
  for (int r = 0; r < 25; ++r) plain += std::string(80, 'p') + "\n";
  EXPECT_EQ(vt.rolesToString(), plain);
  // The paint-only call before had hidden the cursor, so clearing also has to bring it back.
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_EQ(vt.cursorRow(), 1);
  EXPECT_EQ(vt.cursorCol(), 1);
}

// A literal < has to be written as <lt>, since the bare character opens a key name. Key names are
// checked when the script is queued, so a misspelt one fails in type and not later in readKey.
TEST(KeyScript, NamesKeysAndRefusesUnknownOnes) {
  VirtualTerminal vt;
  vt.type("a<lt><F12><BackTab>");
  EXPECT_EQ(vt.readKey(), charKey(U'a'));
  EXPECT_EQ(vt.readKey(), charKey(U'<'));
  EXPECT_EQ(vt.readKey(), functionKey(12));
  EXPECT_EQ(vt.readKey(), Key{KeyKind::BackTab});
  EXPECT_THROW(vt.readKey(), InputClosed);
  EXPECT_THROW(vt.type("<F13>"), std::invalid_argument);
  EXPECT_THROW(vt.type("<Tab"), std::invalid_argument);
  EXPECT_THROW(vt.type("<Nope>"), std::invalid_argument);
}

// Field data never changes its length: short texts are padded with blanks, long ones are cut at
// the end, and numbers keep their leading zeros. A new control starts with blank texts and zero
// numbers and dates, kAmount with nine digits for its seven places and two decimals.
TEST(Control, KeepsEveryFieldInItsStoredLength) {
  ScreenControl c(kForm);
  EXPECT_EQ(c.screenName, "TESTFORM");
  EXPECT_EQ(c.messageText, std::string(80, ' '));
  EXPECT_EQ(c.field(kTitle), std::string(40, ' '));
  EXPECT_EQ(c.field(kAmount), "000000000");
  EXPECT_EQ(c.field(kIndexDate), "000000");
  c.setField(kName, "A NAME LONGER THAN TWENTY COLUMNS");
  EXPECT_EQ(c.field(kName), "A NAME LONGER THAN T");
  // Units count the last decimal place, so 7125 with three decimals is 7.125 and fills the five
  // stored digits as 07125.
  setDecimal(c, kRate, UDecimal<2, 3>::fromUnits(7125));
  EXPECT_EQ(c.field(kRate), "07125");
  EXPECT_TRUE(identical(decimalAt<UDecimal<2, 3>>(c, kRate), UDecimal<2, 3>::fromUnits(7125)));
  // A negative value has to come back with its sign, which the stored form must therefore keep.
  c.setUnits(kSigned13, -12345);
  EXPECT_EQ(c.units(kSigned13), -12345);
  c.setMessage("SHORT");
  EXPECT_EQ(c.messageText, "SHORT" + std::string(75, ' '));
  EXPECT_EQ(c.messageCode, message::kText);
  EXPECT_TRUE(c.matches(kForm));
  // A control is built for one definition, and this is how using it with another can be noticed.
  EXPECT_FALSE(c.matches(kOrder));
}

}  // namespace
}  // namespace kv::screen
