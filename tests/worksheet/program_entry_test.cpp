// The entry screen: Enter's cursor movement, the entry checks in order, and the refused combinations.

#include "program_fixture.hpp"

#include "loan_types.hpp"

namespace kv::worksheet::testing {
namespace {

namespace e = screens::kva001;

// Script text for n presses of Tab; zero gives an empty string, which leaves the cursor on the
// first field.
std::string tabs(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "<Tab>";
  return s;
}

// One step of Enter: the Tabs that reach field from, and the field to where Enter must put the
// cursor.
struct EnterMove {
  const char* id;
  int tabsFromFirst;  // Tabs from description line 1 to the field
  int from, to;
};

class ProgramEnterMove : public ProgramFixture, public ::testing::WithParamInterface<EnterMove> {};

TEST_P(ProgramEnterMove, MovesTheCursorAndChecksNothing) {
  const EnterMove& m = GetParam();
  // A run without Enter first, to show that the Tabs do reach the field; otherwise a wrong Tab
  // count would look like a wrong move.
  run("x" + tabs(m.tabsFromFirst));
  ASSERT_TRUE(cursorIn(screens::kKva001, m.from)) << "the script does not reach field " << m.from;
  run("x" + tabs(m.tabsFromFirst) + "<Enter>");
  EXPECT_TRUE(cursorIn(screens::kKva001, m.to));
  EXPECT_EQ(helpPage(), "") << "term 0 and the rest are not checked on the way";
}

// The boxes are walked by column, not by number: the left one holds the odd fields 11 to 21, the
// right one the even fields 12 to 22. So Enter goes from 11 to 13, and from 21, the foot of the
// left column, to 12 at the top of the right one.
INSTANTIATE_TEST_SUITE_P(Fields, ProgramEnterMove,
                         ::testing::Values(EnterMove{"description1", 0, 3, 4}, EnterMove{"term", 3, 6, 7},
                                           EnterMove{"payment", 7, 10, 11}, EnterMove{"biweekly", 8, 11, 13},
                                           EnterMove{"stepRate", 13, 21, 12}, EnterMove{"gem", 14, 12, 14},
                                           EnterMove{"gpm4", 18, 20, 22}),
                         [](const auto& i) { return std::string(i.param.id); });

// What is typed, the key that starts the checks, and the first field they must refuse.
struct EntryCheck {
  const char* id;
  EntryInput input;
  const char* key;
  int errorField;  // 0: the checks pass
};

class ProgramEntryCheck : public ProgramFixture, public ::testing::WithParamInterface<EntryCheck> {};

TEST_P(ProgramEntryCheck, FirstFailingFieldIsReportedThroughItsHelpPage) {
  const EntryCheck& c = GetParam();
  // entryKeys() ends on the last box, where Enter runs the checks instead of moving on. F3 and F4
  // run them too.
  const std::string keys = entryKeys(c.input) + c.key;
  run(keys);
  if (c.errorField == 0) {
    EXPECT_EQ(helpPage(), "");
    EXPECT_TRUE(onEntryScreen());
    return;
  }
  // The help page of a refused field has the field's own number: field 6 gives "06 1", padded to
  // "006 1".
  std::string page = "0" + std::to_string(c.errorField) + " 1";
  // Works for field numbers of one or two digits; with three, the unsigned 5 - page.size() would
  // wrap around.
  page.insert(0, 5 - page.size(), '0');
  EXPECT_EQ(helpPage(), page);

  // The script is run again with End added, which closes the help window and uncovers the entry
  // screen with the cursor on the refused field.
  run(keys + "<End>");
  EXPECT_TRUE(onEntryScreen());
  EXPECT_TRUE(cursorIn(screens::kKva001, c.errorField));
  EXPECT_EQ(sheet().entry.units(e::kTerm), std::stoi(std::string(c.input.term))) << "the fields stay as typed";
}

// The pairs around a limit fix it exactly: a term of 360 passes and 361 does not; a balloon may
// equal the term but not pass it. Where several fields are wrong the term is reported, being
// checked first, and a payment does not make up for a zero amount.
INSTANTIATE_TEST_SUITE_P(
    Checks, ProgramEntryCheck,
    ::testing::Values(EntryCheck{"term360Balloon360", {.term = "360", .balloon = "360"}, "<Enter>", 0},
                      EntryCheck{"term360Balloon361", {.term = "360", .balloon = "361"}, "<Enter>", e::kBalloon},
                      EntryCheck{"term361", {.term = "361"}, "<Enter>", e::kTerm},
                      EntryCheck{"term361Balloon100", {.term = "361", .balloon = "100"}, "<Enter>", e::kTerm},
                      EntryCheck{"term361ByF3", {.term = "361"}, "<F3>", e::kTerm},
                      EntryCheck{"term0EverythingWrong",
                                 {.term = "0", .balloon = "5", .rate = "0", .amount = "0"},
                                 "<Enter>",
                                 e::kTerm},
                      EntryCheck{"term1", {.term = "1"}, "<Enter>", 0},
                      EntryCheck{"balloonBelowTerm", {.term = "360", .balloon = "84"}, "<Enter>", 0},
                      EntryCheck{"rate0", {.rate = "0"}, "<Enter>", e::kRate},
                      EntryCheck{"rate0ByF4", {.rate = "0"}, "<F4>", e::kRate},
                      EntryCheck{"rateSmallest", {.rate = ".001"}, "<Enter>", 0},
                      EntryCheck{"amount0WithPayment", {.amount = "0", .payment = "850"}, "<Enter>", e::kAmount}),
    [](const auto& i) { return std::string(i.param.id); });

// The rate is held in thousandths, so .001 is one unit, the least that is not zero.
TEST_F(ProgramFixture, SmallestRateIsShownWithItsZeros) {
  run(entryKeys({.rate = ".001"}) + "<Enter>");
  EXPECT_EQ(shownIn(screens::kKva001, e::kRate), "00.001%");
  EXPECT_EQ(sheet().entry.units(e::kRate), 1);
}

// Boxes that may not be ticked together, and the key that has them checked.
struct Refused {
  const char* id;
  std::vector<int> boxes;
  const char* key;
};

class ProgramRefusedCombination : public ProgramFixture, public ::testing::WithParamInterface<Refused> {};

// A refused combination belongs to no single field, so the page comes from the general screen code
// X and not from code 1.
TEST_P(ProgramRefusedCombination, GeneralPage2ThenEveryBoxBlank) {
  const std::string keys = entryKeys({.boxes = GetParam().boxes}) + GetParam().key;
  run(keys);
  EXPECT_EQ(helpPage(), "002 X");

  run(keys + "<End>");
  EXPECT_TRUE(onEntryScreen());
  for (int k = 1; k <= box::kCount; ++k) EXPECT_FALSE(sheet().ticked(k)) << "box " << k;
  // entryKeys() left the cursor on the last box, and blanking the boxes must not move it.
  EXPECT_EQ(sheet().entry.currentField, e::kLastBox) << "the current field is left as it was";
  EXPECT_EQ(sheet().entry.units(e::kTerm), 360);
  // Both flags are still blank although some of these boxes call for a term screen: the refusal
  // comes before any such screen is shown.
  EXPECT_EQ(sheet().variableTermsShown, ' ');
  EXPECT_EQ(sheet().adjustableTermsShown, ' ');
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ProgramRefusedCombination,
    ::testing::Values(Refused{"gemGpm1", {box::kGem, box::kGpm1}, "<Enter>"},
                      Refused{"biweeklyGem", {box::kBiweekly, box::kGem}, "<Enter>"},
                      Refused{"equalAdjustable", {box::kEqual, box::kAdjustable}, "<F3>"},
                      Refused{"buydownStep", {box::kBuydown, box::kStepRate}, "<Enter>"},
                      Refused{"adjustableBiweeklyGpm2", {box::kAdjustable, box::kBiweekly, box::kGpm2}, "<Enter>"}),
    [](const auto& i) { return std::string(i.param.id); });

// With no keys after Enter the run stops on the first screen that reads one, here the variable
// terms.
TEST_F(ProgramFixture, InterestOnlyWithStepRateIsTypeJAndAsksForTheSteps) {
  run(entryKeys({.boxes = {box::kInterestOnly, box::kStepRate}}) + "<Enter>");
  EXPECT_EQ(loanTypeFields(sheet()).loanType, 'J');
  EXPECT_EQ(vt->textAt(8, 27, 31), "VARIABLE TERMS FOR AMORTIZATION");
}

TEST_F(ProgramFixture, EnterOnTheLastBoxNeverComputesAndShowsTheDueScreensEveryTime) {
  const std::string keys = entryKeys({.boxes = {box::kAdjustable}}) + "<Enter>";
  // End leaves the adjustable terms with their flag set, and the second Enter comes from the last
  // box again.
  run(keys + "<End><Enter>");
  EXPECT_EQ(vt->textAt(8, 30, 21), "ADJUSTABLE RATE TERMS") << "shown again although its flag is set";
  run(keys + "<End>");
  EXPECT_TRUE(onEntryScreen());
  EXPECT_TRUE(cursorIn(screens::kKva001, e::kLastBox));
  // A request still all zero shows that neither the checks nor the term screen started a
  // computation.
  EXPECT_TRUE(std::all_of(sheet().request.begin(), sheet().request.end(), [](unsigned char b) { return b == 0; }));
}

}  // namespace
}  // namespace kv::worksheet::testing
