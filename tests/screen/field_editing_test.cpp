/*
 * Runs tables of key scripts against the fields of kForm and checks what ends up in the field data
 * and what stands on the screen. Accepted entries finish the call with Enter, so their cases
 * compare the stored characters and the formatted display afterwards. Refused entries leave the
 * call waiting, so their cases compare the message, the cursor and the unchanged field data
 * instead. The tests at the end make several calls on one form, where each call starts from the
 * field data and current field the one before it left behind.
 */
#include "screen/messages.hpp"

#include "screen_fixture.hpp"

#include <array>
#include <ostream>

namespace kv::screen {
namespace {

using namespace sample;

// One entry the form accepts. The stored value has no point, comma or slash, while the shown one
// is edited for display: 12.5 typed into kAmount is stored as 000001250, seven digits before the
// point and two after it, and shown as "$       12.50".
struct EntryCase {
  std::string_view id;
  int field;
  std::string_view before;  // stored value set by the program first; empty keeps the cleared one
  std::string_view keys;    // end with <Enter>
  // May be shorter than the field, because the test pads it with blanks. Number and date cases
  // have to spell out their leading zeros.
  std::string_view stored;
  // Padded on the right like the stored value, but to the width on the screen. Leading blanks
  // count and must be written out, as in " 7.125".
  std::string_view shown;
};

// Needed by the "<< c" on the checks below, so that a failing case can be found in the table by
// its id.
std::ostream& operator<<(std::ostream& os, const EntryCase& c) {
  return os << c.id << ": field " << c.field << " keys \"" << c.keys << "\" -> stored \"" << c.stored << "\"";
}

// clang-format off
constexpr std::array kEntries{
    //        id                  field        before        keys                          stored        shown
    EntryCase{"rate_point",       kRate,       "",           "7.125<Enter>",               "07125",      " 7.125"},
    EntryCase{"rate_whole",       kRate,       "",           "12<Enter>",                  "12000",      "12.000"},
    EntryCase{"rate_point_first", kRate,       "",           ".5<Enter>",                  "00500",      " 0.500"},
    EntryCase{"note_rate",        kNoteRate,   "",           "7.125<Enter>",               "07125",      "07.125%"},
    EntryCase{"money_digits",     kAmount,     "",           "150000<Enter>",              "015000000",  "$  150,000.00"},
    EntryCase{"money_cents",      kAmount,     "",           "150000.00<Enter>",           "015000000",  "$  150,000.00"},
    EntryCase{"money_commas",     kAmount,     "",           "150,000.00<Enter>",          "015000000",  "$  150,000.00"},
    EntryCase{"money_zeros",      kAmount,     "",           "0001500<Enter>",             "000150000",  "$    1,500.00"},
    EntryCase{"money_one_frac",   kAmount,     "",           "12.5<Enter>",                "000001250",  "$       12.50"},
    EntryCase{"money_largest",    kAmount,     "",           "9,999,999.99<Enter>",        "999999999",  "$9,999,999.99"},
    EntryCase{"fresh_entry",      kTerm,       "120",        "36<Enter>",                  "036",        " 36"},
    EntryCase{"backspace_entry",  kAmount,     "",           "1509<Backspace>0<Enter>",    "000150000",  "$    1,500.00"},
    EntryCase{"backspace_clears", kTerm,       "120",        "<Backspace><Enter>",         "000",        "   "},
    EntryCase{"delete_clears",    kRate,       "07125",      "<Delete><Enter>",            "00000",      " 0.000"},
    EntryCase{"refused_first",    kTerm,       "120",        "x<Enter>",                   "120",        "120"},
    EntryCase{"untouched",        kAmount,     "015000000",  "<Enter>",                    "015000000",  "$  150,000.00"},
    EntryCase{"money_thousands",  kAmount,     "",           "1,250,000.50<Enter>",        "125000050",  "$1,250,000.50"},
    // a refused key spoils the entry until it is corrected: then what is left is what was typed
    EntryCase{"corrected",        kAmount,     "",           "12345678<Backspace><Enter>", "012345600",  "$  123,456.00"},
    EntryCase{"corrected_term",   kTerm,       "120",        "3.<Backspace>6<Enter>",      "006",        "  6"},
    EntryCase{"allowed_13",       kPaymentChange, "",        "13<Enter>",                  "013",        "013"},
    EntryCase{"allowed_25",       kPaymentChange, "013",     "25<Enter>",                  "025",        "025"},
    EntryCase{"date_digits",      kIndexDate,  "",           "011599<Enter>",              "011599",     "01/15/99"},
    EntryCase{"date_slashes",     kIndexDate,  "",           "01/15/99<Enter>",            "011599",     "01/15/99"},
    EntryCase{"date_overtype",    kIndexDate,  "011599",     "<Right><Right>20<Enter>",    "012099",     "01/20/99"},
    EntryCase{"date_backspace",   kIndexDate,  "121599",     "<Right><Right><Right><Backspace><Enter>", "120599", "12/05/99"},
    EntryCase{"date_none",        kIndexDate,  "011599",     "000000<Enter>",              "000000",     "00/00/00"},
    EntryCase{"date_leap_day",    kIndexDate,  "",           "022992<Enter>",              "022992",     "02/29/92"},
    EntryCase{"choice_lower",     kAdjustable, "",           "x<Enter>",                   "X",          "X"},
    EntryCase{"choice_upper",     kAdjustable, "",           "X<Enter>",                   "X",          "X"},
    EntryCase{"choice_blank",     kAdjustable, "X",          " <Enter>",                   " ",          " "},
    EntryCase{"choice_backspace", kAdjustable, "X",          "<Backspace><Enter>",         " ",          " "},
    EntryCase{"choice_r",         kFunction,   "",           "r<Enter>",                   "R",          "R"},
    EntryCase{"text_typeover",    kName,       "HELLO",      "ABC<Enter>",                 "ABCLO",      "ABCLO"},
    EntryCase{"text_backspace",   kName,       "HELLO",      "<Right><Right><Backspace><Enter>", "HLLO", "HLLO"},
    EntryCase{"text_delete",      kName,       "HELLO",      "<Delete><Enter>",            "ELLO",       "ELLO"},
    EntryCase{"text_home",        kName,       "",           "AB<Home>X<Enter>",           "XB",         "XB"},
    EntryCase{"text_left",        kName,       "",           "ABC<Left>X<Enter>",          "ABX",        "ABX"},
    // a character past the last column is refused: the field keeps what it holds
    EntryCase{"text_past_the_end", kName,      "",           "ABCDEFGHIJKLMNOPQRSTUVW<Enter>", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
    EntryCase{"text_full_backspace", kName,    "",           "ABCDEFGHIJKLMNOPQRSTU<Backspace>X<Enter>", "ABCDEFGHIJKLMNOPQRSX", "ABCDEFGHIJKLMNOPQRSX"},
    EntryCase{"text_full_left",   kName,       "",           "ABCDEFGHIJKLMNOPQRST<Left>X<Enter>", "ABCDEFGHIJKLMNOPQRXT", "ABCDEFGHIJKLMNOPQRXT"},
    EntryCase{"text_lower_kept",  kName,       "",           "smith<Enter>",               "smith",      "smith"},
};
// clang-format on

class Entry : public ScreenFixture, public ::testing::WithParamInterface<EntryCase> {};

// The first typed key matters most here. In a number field it starts a fresh entry, so 36 over a
// stored 120 gives 036, while in a text field typing replaces one column at a time, so ABC over
// HELLO gives ABCLO. A key that is refused before anything is accepted leaves the old value alone:
// x and then Enter on 120 still stores 120.
TEST_P(Entry, IsStoredAndShownInTheFieldsForm) {
  const EntryCase& c = GetParam();
  // Skipped for an empty string, so the field keeps the initial content of its kind, which is
  // zeros for numbers and dates. A case that needs a blank choice field relies on this too.
  if (!c.before.empty()) form.setField(c.field, c.before);
  form.currentField = c.field;
  // Stops the case at once when another key code comes back, since the comparisons below only mean
  // something after an Enter that took the entry.
  ASSERT_EQ(showForm(c.keys), key::kEnter) << c;
  std::string stored(c.stored);
  // The field data keeps its full length, so HLLO has to be compared as 20 characters in kName. An
  // expected value longer than the field would be cut here, so the table must not hold one.
  stored.resize(form.field(c.field).size(), ' ');
  EXPECT_EQ(form.field(c.field), stored) << c;
  std::string shown(c.shown);
  // The width on the screen is not the stored length: kAmount stores 9 digits and shows 13
  // columns.
  shown.resize(static_cast<std::size_t>(fieldOf(kForm, c.field).width), ' ');
  EXPECT_EQ(shownIn(kForm, c.field), shown) << c;
  // Enter ends the call without moving on to the next field.
  EXPECT_EQ(form.currentField, c.field);
  // Holds for the scripts with a refused key in them as well: the refusal message must be gone
  // once the entry is accepted.
  EXPECT_EQ(messageLine(), "");
}

// The ids become part of the test names, so within one table they must be unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, Entry, ::testing::ValuesIn(kEntries),
                         [](const auto& i) { return std::string(i.param.id); });

// One entry the form turns down, either at the key itself or when a key tries to leave the field.
// An eighth digit in kAmount is refused at once and the seven before it stay, while 26 in
// kPaymentChange is only refused at Enter, F3 or Tab.
struct RefusalCase {
  std::string_view id;
  int field;
  std::string_view keys;  // the call must still be waiting after them
  // The whole message line, compared exactly. Where a field's own limits or allowed values appear
  // in it, a change to that row of kFormFields changes the expected text too.
  std::string_view message;
  std::string_view shown;  // the entry as it stays on the screen
};

// Prints the expected message in place of a stored value, since a refusal stores nothing.
std::ostream& operator<<(std::ostream& os, const RefusalCase& c) {
  return os << c.id << ": field " << c.field << " keys \"" << c.keys << "\" -> \"" << c.message << "\"";
}

// clang-format off
constexpr std::array kRefusals{
    RefusalCase{"int_digits",    kAmount,  "12345678",  "*** At Most 7 Digits Before The Decimal Point ***", "1234567"},
    RefusalCase{"frac_digits",   kRate,    "7.1255",    "*** At Most 3 Digits After The Decimal Point ***",  "7.125"},
    RefusalCase{"stray",         kRate,    "7a",        text::kDigitsOnly,  "7"},
    RefusalCase{"minus",         kAmount,  "-",         text::kDigitsOnly,  "$         .00"},
    RefusalCase{"two_points",    kRate,    "7.1.",      text::kOnePoint,    "7.1"},
    RefusalCase{"whole_point",   kTerm,    "3.",        text::kWholeNumber, "3"},
    RefusalCase{"comma_in_frac", kAmount,  "1.0,",      text::kDigitsOnly,  "1.0"},
    RefusalCase{"too_long",      kTerm,    "0000",      text::kTooLong,     "000"},
    RefusalCase{"not_allowed",   kPaymentChange, "26<Enter>", "*** Allowed: 13 or 25 ***", "26"},
    RefusalCase{"not_allowed_f3", kPaymentChange, "26<F3>",   "*** Allowed: 13 or 25 ***", "26"},
    RefusalCase{"not_allowed_tab", kPaymentChange, "7<Tab>",  "*** Allowed: 13 or 25 ***", "7"},
    // Enter on an entry that is not the figure typed: refused whole, naming what the field takes, the value kept
    RefusalCase{"amount_decimal_comma", kAmount, "250000,50<Enter>", "*** Amount: Commas Only Between Thousands, As In 1,250,000.00 ***", "$         .00"},
    RefusalCase{"amount_comma_group", kAmount, "1,0000<Enter>", "*** Amount: Commas Only Between Thousands, As In 1,250,000.00 ***", "$         .00"},
    RefusalCase{"amount_past_width", kAmount, "123456789<Enter>", "*** Amount: At Most 7 Digits, A Point And 2 Decimals ***", "$         .00"},
    RefusalCase{"amount_third_cent", kAmount, "250000.505<Enter>", "*** Amount: At Most 7 Digits, A Point And 2 Decimals ***", "$         .00"},
    RefusalCase{"rate_decimal_comma", kRate,  "7,25<Enter>",  "*** At Most 2 Digits, A Point And 3 Decimals ***", " 0.000"},
    RefusalCase{"rate_comma",    kRate,       "7,2<F3>",      "*** At Most 2 Digits, A Point And 3 Decimals ***", " 0.000"},
    RefusalCase{"rate_letter",   kRate,       "7a5<Tab>",     "*** At Most 2 Digits, A Point And 3 Decimals ***", " 0.000"},
    RefusalCase{"term_past_width", kTerm,     "1234<Enter>",  "*** At Most 3 Digits, No Decimal Point ***", "   "},
    RefusalCase{"term_point",    kTerm,       "3.5<Enter>",   "*** At Most 3 Digits, No Decimal Point ***", "   "},
    RefusalCase{"date_letter",   kIndexDate, "0a",      text::kDateDigits,  "00/00/00"},
    RefusalCase{"date_feb30",    kIndexDate, "023099<Enter>", text::kNoSuchDate, "02/30/99"},
    RefusalCase{"date_month13",  kIndexDate, "131599<Enter>", text::kNoSuchDate, "13/15/99"},
    RefusalCase{"date_range",    kIndexDate, "010189<Enter>", "*** Allowed: 01/01/90 to 12/31/99 ***", "01/01/89"},
    RefusalCase{"choice",        kAdjustable, "q",      "*** Allowed: blank or X ***", " "},
    RefusalCase{"choice_three",  kFunction, "q",        "*** Allowed: R, blank or S ***", " "},
    RefusalCase{"text_non_ascii", kName,   "\xc3\xa9",  text::kNotAvailable, ""},
    RefusalCase{"auto_exit_refused", kUseEntered, "q",  "*** Allowed: blank or X ***", " "},
};
// clang-format on

class Refusal : public ScreenFixture, public ::testing::WithParamInterface<RefusalCase> {};

// What stays on the screen depends on the reason. A value that is well formed but not allowed
// stays as typed, so 26 remains 26. An entry spoiled by a refused key is dropped whole when the
// user tries to leave: 1234 in the three-digit kTerm does not become 123, and the field shows its
// stored value again.
TEST_P(Refusal, KeepsTheCursorInTheFieldAndNamesTheReason) {
  const RefusalCase& c = GetParam();
  form.currentField = c.field;
  // Copied before typing, so that the last check compares with the old content and not with the
  // field as it is by then.
  const std::string before(form.field(c.field));
  typeIntoForm(c.keys);
  EXPECT_EQ(messageLine(), c.message) << c;
  std::string shown(c.shown);
  shown.resize(static_cast<std::size_t>(fieldOf(kForm, c.field).width), ' ');
  EXPECT_EQ(shownIn(kForm, c.field), shown) << c;
  // Also covers the scripts that end with Tab or F3: a refused entry holds the cursor even against
  // keys that would otherwise leave the field or the screen.
  EXPECT_TRUE(cursorIn(kForm, c.field)) << c;
  EXPECT_EQ(form.field(c.field), before) << c << ": the refused entry reached the field data";
}

// An id may also occur in kEntries, because the suite name keeps the full test names apart.
INSTANTIATE_TEST_SUITE_P(Cases, Refusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& i) { return std::string(i.param.id); });

// Two calls and then a third that does the whole correction in one go. The program's message
// belongs to a single call: it is missing in the second one, but within the third it returns once
// the refusal message has been cleared.
TEST_F(ScreenFixture, ARefusedEntryCanBeCorrectedAndTheMessageGoesWithTheNextKey) {
  form.currentField = kPaymentChange;
  form.setMessage("FILE ALREADY EXISTS");
  typeIntoForm("26<Enter>");
  EXPECT_EQ(messageLine(), "*** Allowed: 13 or 25 ***");
  typeIntoForm("<Backspace>");
  EXPECT_EQ(messageLine(), "") << "the program's message is for one display only";

  // The message has to be set again, as the first call has used it up. In the script below the two
  // Backspaces remove the refused 26 digit by digit, and the 25 after them is accepted and stored
  // as 025.
  form.setMessage("FILE ALREADY EXISTS");
  EXPECT_EQ(showForm("26<Enter><Backspace><Backspace>25<Enter>"), key::kEnter);
  EXPECT_EQ(form.field(kPaymentChange), "025");
  EXPECT_EQ(messageLine(), "FILE ALREADY EXISTS") << "the program's message comes back after the refusal";
}

// kUseEntered is the one field of kForm with automatic exit, so its calls return without an Enter
// in the script.
TEST_F(ScreenFixture, AutomaticExitReportsTheFieldAsSoonAsACharacterIsTaken) {
  form.currentField = kUseEntered;
  EXPECT_EQ(showForm("x"), key::fieldExit(kUseEntered));
  // The literal pins the code for field 11 as a number, so a change in fieldExit or in the field
  // numbering shows up here.
  EXPECT_EQ(form.keyCode, 1011);
  EXPECT_EQ(form.field(kUseEntered), "X");
  EXPECT_EQ(form.currentField, kUseEntered);

  // The field still holds the X of the first call, so this also shows a blank replacing it.
  EXPECT_EQ(showForm(" "), 1011) << "a typed blank exits too; the program decides what it means";
  EXPECT_EQ(form.field(kUseEntered), " ");

  EXPECT_EQ(showForm("q<Enter>"), key::kEnter) << "a refused character is not an exit";
}

// Columns follow from kFormFields: kTerm starts at row 6, column 20, so after two digits the
// cursor stands in column 22.
TEST_F(ScreenFixture, TheCursorFollowsTheEntry) {
  form.currentField = kTerm;
  typeIntoForm("36");
  EXPECT_EQ(vt.cursorRow(), 6);
  EXPECT_EQ(vt.cursorCol(), 22);
  EXPECT_EQ(shownIn(kForm, kTerm), "36 ") << "a fresh entry is shown as typed";

  // The date starts in column 20. Its month fills columns 20 and 21 and the slash stands in column
  // 22, which puts the cursor on 23.
  form.currentField = kIndexDate;
  typeIntoForm("01");
  EXPECT_EQ(vt.cursorCol(), 23) << "the slash is skipped over";
  // A new call begins at the first digit again, so month and day are both typed. They end in
  // column 24, and the cursor passes the second slash in column 25.
  typeIntoForm("0115");
  EXPECT_EQ(vt.cursorCol(), 26);
}

}  // namespace
}  // namespace kv::screen
