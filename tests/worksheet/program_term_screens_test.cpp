// The supplementary term screens: their checks, defaults and keys, when they are shown, and the
// completeness tests used at computation.

#include "program_fixture.hpp"

#include "extra_screen.hpp"
#include "loan_terms.hpp"
#include "term_screens.hpp"

#include "screen/golden_screen.hpp"

#include <array>
#include <functional>
#include <optional>

namespace kv::worksheet::testing {
namespace {

namespace a = screens::kva001a;
namespace b = screens::kva001b;
namespace j = screens::kva001j;
using Rate = UDecimal<2, 3>;

// One row of the variable terms table in the sheet's own units: the rate in thousandths of a
// percent, so 8500 is 8.5%, then two counts of months and the basis letter.
struct StepRow {
  std::int64_t rate, rateMonths, amortMonths;
  const char* basis;
};

// Clears the table first, so rows that are not given hold zeros and nothing remains of an earlier
// call. Rows count from 1 and take four fields each, in the order rate, rate term, basis months,
// basis: row 3 has fields 9 to 12.
void setRows(Worksheet& sheet, const std::vector<StepRow>& rows) {
  clearVariableTerms(sheet);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    sheet.variableTerms.setUnits(a::rateField(r), rows[i].rate);
    sheet.variableTerms.setUnits(a::rateTermField(r), rows[i].rateMonths);
    sheet.variableTerms.setUnits(a::amortField(r), rows[i].amortMonths);
    sheet.variableTerms.setField(a::basisField(r), rows[i].basis);
  }
}

// No error means that the table passes. Otherwise the error holds the help page to show and the
// field to put the cursor on.
struct VariableCheck {
  const char* id;
  std::vector<StepRow> rows;
  std::optional<TermError> error;
};

// A zero rate ends the table, and the last row before it must carry the note rate, here 10.5%. In
// "row2EndsRow1NotNote" row 1 is therefore the last one, and its 8.5% is refused at field 1
// although row 3 holds 10.5%. The rows are checked in turn before the last rate is compared, so a
// blank basis in row 2 is reported ahead of a wrong last rate.
TEST(ProgramVariableTermChecks, FirstFailureWithItsPageAndField) {
  const std::vector<StepRow> twelve = [] {
    std::vector<StepRow> rows;
    for (int r = 1; r <= 12; ++r) rows.push_back({8000 + 250 * r, 12, 360, "R"});
    // The loop gives row 12 a rate of 8000 + 250 * 12 = 11000. It is replaced by the note rate,
    // since a full table has no zero row after it and row 12 is the last. The copy below differs
    // from the note and must fail at field 45, the rate of row 12.
    rows.back().rate = 10500;
    return rows;
  }();
  std::vector<StepRow> twelveOff = twelve;
  twelveOff.back().rate = 10375;

  // clang-format off
  const VariableCheck cases[] = {
      {"threeRowsLastIsNote", {{8500, 12, 360, "O"}, {9500, 12, 360, "R"}, {10500, 336, 336, "R"}}, std::nullopt},
      {"threeRowsLastDiffers", {{8500, 12, 360, "O"}, {9500, 12, 360, "R"}, {10000, 336, 336, "R"}}, TermError{1, 9}},
      {"row2EndsTheTable", {{10500, 12, 360, "O"}, {0, 0, 0, " "}, {9000, 0, 0, " "}}, std::nullopt},
      {"row2EndsRow1NotNote", {{8500, 12, 360, "O"}, {0, 12, 360, "R"}, {10500, 336, 336, "R"}}, TermError{1, 1}},
      {"row2BlankBasis", {{8500, 12, 360, "O"}, {10500, 348, 348, " "}}, TermError{4, 8}},
      {"row2NoRateTerm", {{8500, 12, 360, "O"}, {10500, 0, 348, "R"}}, TermError{2, 6}},
      {"row2NoBasisMonths", {{8500, 12, 360, "O"}, {10500, 348, 0, "R"}}, TermError{3, 7}},
      {"row5NoBasisMonths",
       {{8500, 12, 360, "O"}, {9000, 12, 360, "O"}, {9500, 12, 360, "O"}, {10000, 12, 360, "O"}, {10500, 312, 0, "R"}},
       TermError{3, 19}},
      {"rowErrorBeforeLastRate", {{8500, 12, 360, "O"}, {9500, 12, 360, " "}, {9999, 336, 336, "R"}}, TermError{4, 8}},
      {"row1NoRate", {{0, 12, 360, "O"}}, TermError{1, 1}},
      {"row1NoRateTerm", {{10500, 0, 360, "O"}}, TermError{2, 2}},
      {"row1NoBasisMonths", {{10500, 360, 0, "O"}}, TermError{3, 3}},
      {"row1BlankBasis", {{10500, 360, 360, " "}}, TermError{4, 4}},
      {"row1AloneIsNote", {{10500, 360, 360, "R"}}, std::nullopt},
      {"twelveRowsLastIsNote", twelve, std::nullopt},
      {"twelveRowsLastDiffers", twelveOff, TermError{1, 45}},
      // the rate terms must not add up past the 360-month term: the cursor goes where the sum passes it
      {"rateTermsPassTheTerm", {{8500, 12, 360, "O"}, {9500, 12, 360, "R"}, {10500, 999, 360, "R"}}, TermError{49, 10}},
      {"rateTermsOneMonthOver", {{8500, 12, 360, "O"}, {9500, 12, 360, "R"}, {10500, 337, 336, "R"}}, TermError{49, 10}},
      {"middleRowPassesTheTerm", {{8500, 12, 360, "O"}, {9500, 400, 360, "R"}, {10500, 12, 336, "R"}}, TermError{49, 6}},
      {"row1PassesTheTerm", {{10500, 361, 360, "O"}}, TermError{49, 2}},
      {"rowsAfterTheEndDoNotCount", {{10500, 360, 360, "O"}, {0, 999, 360, "R"}}, std::nullopt},
      {"shortOfTheTerm", {{8500, 12, 360, "O"}, {10500, 12, 360, "R"}}, std::nullopt},
  };
  // clang-format on
  for (const VariableCheck& c : cases) {
    Worksheet sheet;
    sheet.entry.setUnits(screens::kva001::kTerm, 360);
    sheet.entry.setUnits(screens::kva001::kRate, 10500);
    setRows(sheet, c.rows);
    // The term is 360 months. 12 + 12 + 337 = 361 passes it in row 3, whose rate term is field 10;
    // with 400 in row 2 the sum is already over at field 6. A sum below the term is accepted.
    const std::optional<TermError> got = checkVariableTerms(sheet);
    // Both sides must agree on whether there is an error before either is opened; the inner test
    // keeps a mismatch from reading an empty optional.
    EXPECT_EQ(got.has_value(), c.error.has_value()) << c.id;
    if (got && c.error) {
      EXPECT_EQ(got->page, c.error->page) << c.id;
      EXPECT_EQ(got->field, c.error->field) << c.id;
    }
  }
}

// Fills just the six fields the check requires, with an index of 5.000% and a small non-zero value
// in the others. The maximum and projected rates stay zero, which leaves them open for the
// defaults.
void completeAdjustable(Worksheet& sheet) {
  sheet.entry.setUnits(screens::kva001::kTerm, 360);
  clearAdjustableTerms(sheet);
  for (const int f : {b::kIndexRate, b::kMargin, b::kFirstRateChange, b::kRateFrequency, b::kFirstPaymentChange,
                      b::kPaymentFrequency}) {
    sheet.adjustableTerms.setUnits(f, f == b::kIndexRate ? 5000 : 12);
  }
}

// Clearing a field together with all later ones leaves several errors at once, so the test proves
// the order of the checks and not just that each field is checked.
TEST(ProgramAdjustableTermChecks, RequiredFieldsInOrder) {
  const int order[] = {b::kIndexRate,          b::kMargin,          b::kFirstRateChange, b::kRateFrequency,
                       b::kFirstPaymentChange, b::kPaymentFrequency};
  for (std::size_t i = 0; i < std::size(order); ++i) {
    Worksheet sheet;
    completeAdjustable(sheet);
    // this field and every later one missing: this one is reported
    for (std::size_t k = i; k < std::size(order); ++k) sheet.adjustableTerms.setUnits(order[k], 0);
    // For a required field left at zero the help page has the same number as the field, hence the
    // same value twice.
    EXPECT_EQ(checkAdjustableTerms(sheet), (TermError{order[i], order[i]})) << "field " << order[i];
    EXPECT_FALSE(adjustableTermsComplete(sheet));
  }
  Worksheet sheet;
  completeAdjustable(sheet);
  EXPECT_EQ(checkAdjustableTerms(sheet), std::nullopt) << "caps, limits and the rest are not checked";
  EXPECT_TRUE(adjustableTermsComplete(sheet));
}

// The first change is compared with the number of payments. A biweekly loan has 26 a year, so 180
// months are 15 * 26 = 390 payments; 360 months would be 780, but the limit stops at 700. The
// limit itself is accepted and one more is refused.
TEST(ProgramAdjustableTermChecks, FirstRateChangeWithinTheTerm) {
  struct Case {
    const char* id;
    std::int64_t term;
    bool biweekly;
    std::int64_t firstChange;
    bool refused;
  };
  // clang-format off
  const Case cases[] = {
      {"lastMonth", 360, false, 360, false},     {"pastTheTerm", 360, false, 361, true},
      {"shortTerm", 180, false, 181, true},      {"biweeklyCountsPayments", 180, true, 390, false},
      {"biweeklyPastItsPayments", 180, true, 391, true}, {"biweeklyAtMost700", 360, true, 700, false},
      {"biweeklyPast700", 360, true, 701, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    Worksheet sheet;
    completeAdjustable(sheet);
    sheet.entry.setUnits(screens::kva001::kTerm, c.term);
    if (c.biweekly) sheet.entry.setField(screens::kva001::boxField(box::kBiweekly), "X");
    sheet.adjustableTerms.setUnits(b::kFirstRateChange, c.firstChange);
    const auto expected = c.refused ? std::optional(TermError{16, b::kFirstRateChange}) : std::nullopt;
    EXPECT_EQ(checkAdjustableTerms(sheet), expected) << c.id;
  }
}

// An eighth of a percent is 125 units, and the nearer one wins: 7062 is 62 above 7000 and goes
// down, 7063 is 62 below 7125 and goes up. 99938 would round to 100000, which has no room in two
// digits before the point, and gives 0.
TEST(ProgramAdjustableDefaults, EighthPercentRounding) {
  // clang-format off
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {0, 0},         {7000, 7000},   {7062, 7000},   {7063, 7125},  {7187, 7125},  {7188, 7250},
      {7312, 7250},   {7313, 7375},   {7437, 7375},   {7438, 7500},  {7562, 7500},  {7563, 7625},
      {7687, 7625},   {7688, 7750},   {7812, 7750},   {7813, 7875},  {7937, 7875},  {7938, 8000},
      {9999, 10000},  {99937, 99875}, {99938, 0},
  };
  // clang-format on
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(eighthPercentRounded(Rate::fromUnits(in)).units(), out) << in;
  }
}

// Rates as they stand before and after the defaults. A zero maximum or projected rate means that
// nothing was typed and the default applies.
struct DefaultCase {
  const char* id;
  std::int64_t index, margin, maxRate, projected;
  std::int64_t wantMax, wantProjected;
};

// A maximum that was not typed becomes index plus margin, unrounded: 5000 + 2700 = 7700. The
// projected rate is then taken from the maximum and rounded to an eighth, 7750, so it can lie
// above the maximum. In "carryLost" the sum 105000 loses its leading digit and leaves 5000. A
// projected rate that was typed, 7300, is kept as it is.
TEST(ProgramAdjustableDefaults, MaximumFromIndexPlusMarginThenProjectedRounded) {
  // clang-format off
  const DefaultCase cases[] = {
      {"bothZero", 5000, 2750, 0, 0, 7750, 7750},
      {"max9930", 5000, 2750, 9930, 0, 9930, 9875},
      {"max9940", 5000, 2750, 9940, 0, 9940, 10000},
      {"typedProjectedUnrounded", 5000, 2750, 0, 7300, 7750, 7300},
      {"sumRoundedUp", 5000, 2700, 0, 0, 7700, 7750},
      {"carryLost", 60000, 45000, 0, 0, 5000, 5000},
  };
  // clang-format on
  for (const DefaultCase& c : cases) {
    Worksheet sheet;
    completeAdjustable(sheet);
    sheet.adjustableTerms.setUnits(b::kIndexRate, c.index);
    sheet.adjustableTerms.setUnits(b::kMargin, c.margin);
    sheet.adjustableTerms.setUnits(b::kMaxRate, c.maxRate);
    sheet.adjustableTerms.setUnits(b::kProjectedRate, c.projected);
    applyAdjustableDefaults(sheet);
    EXPECT_EQ(sheet.adjustableTerms.units(b::kMaxRate), c.wantMax) << c.id;
    EXPECT_EQ(sheet.adjustableTerms.units(b::kProjectedRate), c.wantProjected) << c.id;
  }
}

class ProgramTermScreens : public ProgramParts {
 protected:
  // The base must run first: it initialises the worksheet, and a term set before that would not be
  // certain to last.
  void SetUp() override {
    ProgramParts::SetUp();
    sheet.entry.setUnits(screens::kva001::kTerm, 360);
  }
};

TEST_F(ProgramTermScreens, ScreensArePaintedFromTheirDefinitions) {
  // With no keys typed the screen is painted, the first read throws InputClosed, and the terminal
  // keeps the picture for the comparison. The extra payments are the exception in the call only:
  // they take no second argument.
  EXPECT_THROW(showVariableTerms(program, true), screen::InputClosed);
  EXPECT_TRUE(matchesGoldenScreen(vt, "program_KVA001A"));
  EXPECT_THROW(showAdjustableTerms(program, true), screen::InputClosed);
  EXPECT_TRUE(matchesGoldenScreen(vt, "program_KVA001B"));
  EXPECT_THROW(showEqualTerms(program, true), screen::InputClosed);
  EXPECT_TRUE(matchesGoldenScreen(vt, "program_KVA001J"));
  EXPECT_THROW(showLoanDates(program, true), screen::InputClosed);
  EXPECT_TRUE(matchesGoldenScreen(vt, "program_KVA001D"));
  EXPECT_THROW(showExtraPayments(program), screen::InputClosed);
  EXPECT_TRUE(matchesGoldenScreen(vt, "program_KVA001P"));
}

TEST_F(ProgramTermScreens, AdjustableF3AppliesTheDefaultsAndLeaves) {
  // The Tabs after the margin pass over the maximum and projected rates, so F3 has to supply them:
  // 5.000 + 2.750 = 7.750, already a whole eighth.
  vt.type("<Tab><Tab>5<Tab>2.75<Tab><Tab><Tab><Tab><Tab>12<Tab>12<Tab>13<Tab>12<F3>");
  showAdjustableTerms(program, true);
  EXPECT_EQ(sheet.adjustableTerms.units(b::kMaxRate), 7750);
  EXPECT_EQ(sheet.adjustableTerms.units(b::kProjectedRate), 7750);
  EXPECT_EQ(sheet.adjustableTermsShown, 'X');
}

TEST_F(ProgramTermScreens, AdjustableRefusalShowsThePageThenTheField) {
  // The keys run out while the help window is up, which leaves the page on the terminal to be
  // checked. The second call presses F3 again, closes the window with End and then runs out on the
  // screen itself, where the cursor shows the refused field. The other refusal tests use the same
  // two steps.
  vt.type("<Tab><Tab>5<F3>");
  EXPECT_THROW(showAdjustableTerms(program, true), screen::InputClosed);
  EXPECT_EQ(helpPage(), "004 B") << "MARGIN % is the first zero";
  vt.type("<F3><End>");
  EXPECT_THROW(showAdjustableTerms(program, false), screen::InputClosed);
  EXPECT_TRUE(cursorIn(screens::kKva001b, b::kMargin));
  EXPECT_EQ(sheet.adjustableTerms.units(b::kMaxRate), 0) << "no defaults before the checks pass";
}

// One F2 is enough here; unlike the entry screen, this screen clears without a warning. It clears
// the text, the date and the rates alike, not just the field the cursor is in.
TEST_F(ProgramTermScreens, AdjustableF2BlanksTheIndexAndPutsTheCursorOnIt) {
  vt.type("ONE YEAR TREASURY<Tab>011599<Tab>5<Tab>2.75<Tab><F2>");
  EXPECT_THROW(showAdjustableTerms(program, true), screen::InputClosed);
  EXPECT_EQ(sheet.adjustableTerms.field(b::kIndexUsed), std::string(30, ' '));
  EXPECT_EQ(sheet.adjustableTerms.units(b::kIndexDate), 0);
  EXPECT_EQ(sheet.adjustableTerms.units(b::kMargin), 0);
  EXPECT_TRUE(cursorIn(screens::kKva001b, b::kIndexUsed));
}

TEST_F(ProgramTermScreens, VariableF2ClearsEveryRowToItsClearedState) {
  // The basis letters are the reverse of the cleared state, R in row 1 and O in row 3, so a row
  // that F2 passed over would be noticed.
  setRows(sheet, {{8500, 12, 360, "R"}, {9500, 12, 360, "R"}, {10500, 336, 336, "O"}});
  vt.type("<Tab><Tab><Tab><Tab><F2>");
  EXPECT_THROW(showVariableTerms(program, true), screen::InputClosed);
  for (int r = 1; r <= a::kRows; ++r) {
    EXPECT_EQ(sheet.variableTerms.units(a::rateField(r)), 0) << r;
    EXPECT_EQ(sheet.variableTerms.units(a::rateTermField(r)), 0) << r;
    EXPECT_EQ(sheet.variableTerms.units(a::amortField(r)), 0) << r;
    EXPECT_EQ(sheet.variableTerms.field(a::basisField(r)), r == 1 ? "O" : " ") << r;
  }
  EXPECT_TRUE(cursorIn(screens::kKva001a, 1));
}

// Row 2 lacks its basis, which is field 8 and help page 4. The page number names the kind of error
// and not the field, so it is the same for each row.
TEST_F(ProgramTermScreens, VariableRowErrorPointsAtTheRowsField) {
  sheet.entry.setUnits(screens::kva001::kRate, 10500);
  setRows(sheet, {{8500, 12, 360, "O"}, {10500, 348, 348, " "}});
  vt.type("<F3>");
  EXPECT_THROW(showVariableTerms(program, true), screen::InputClosed);
  EXPECT_EQ(helpPage(), "004 A");
  vt.type("<F3><End>");
  EXPECT_THROW(showVariableTerms(program, false), screen::InputClosed);
  EXPECT_TRUE(cursorIn(screens::kKva001a, 8));

  // The call goes on from the current field, so the "r" lands in the refused basis; the small
  // letter is accepted. A normal return with no keys left means that the checks passed on this F3.
  vt.type("r<F3>");
  showVariableTerms(program, false);
  EXPECT_EQ(vt.keysLeft(), 0u);
}

// The sum passes 360 in row 3, at 12 + 12 + 999. The refusal leaves the table as typed, and
// replacing that one value is enough to make it pass.
TEST_F(ProgramTermScreens, RateTermsPastTheTermAreRefusedOnTheRowThatPassesIt) {
  sheet.entry.setUnits(screens::kva001::kRate, 10500);
  setRows(sheet, {{8500, 12, 360, "O"}, {9500, 12, 360, "R"}, {10500, 999, 360, "R"}});
  vt.type("<F3>");
  EXPECT_THROW(showVariableTerms(program, true), screen::InputClosed);
  EXPECT_EQ(helpPage(), "049 A");
  vt.type("<F3><End>");
  EXPECT_THROW(showVariableTerms(program, false), screen::InputClosed);
  EXPECT_TRUE(cursorIn(screens::kKva001a, a::rateTermField(3)));
  EXPECT_EQ(sheet.variableTerms.units(a::rateTermField(3)), 999) << "the rows stay as typed";

  vt.type("336<F3>");
  showVariableTerms(program, false);
  EXPECT_EQ(vt.keysLeft(), 0u) << "12 + 12 + 336 fills the term and passes";
}

// 361 is one month past the 360-month term set in SetUp. Because the refusal comes before the
// defaults, the maximum rate is still zero; after the correction to 360 the same F3 goes through.
TEST_F(ProgramTermScreens, FirstRateChangePastTheTermIsRefusedOnItsField) {
  completeAdjustable(sheet);
  sheet.adjustableTerms.setUnits(b::kFirstRateChange, 361);
  vt.type("<F3>");
  EXPECT_THROW(showAdjustableTerms(program, true), screen::InputClosed);
  EXPECT_EQ(helpPage(), "016 B");
  vt.type("<F3><End>");
  EXPECT_THROW(showAdjustableTerms(program, false), screen::InputClosed);
  EXPECT_TRUE(cursorIn(screens::kKva001b, b::kFirstRateChange));
  EXPECT_EQ(sheet.adjustableTerms.units(b::kMaxRate), 0) << "no defaults before the checks pass";

  vt.type("360<F3>");
  showAdjustableTerms(program, false);
  EXPECT_EQ(vt.keysLeft(), 0u);
}

TEST_F(ProgramTermScreens, KeysOnTheVariableTermsScreen) {
  sheet.entry.setUnits(screens::kva001::kRate, 10500);
  vt.type("<Enter><Enter>");
  EXPECT_THROW(showVariableTerms(program, true), screen::InputClosed);
  EXPECT_TRUE(cursorIn(screens::kKva001a, 3)) << "Enter moves to the next field";

  // F10 and PageUp do not leave the screen, and the letter is not taken into the numeric rate. The
  // empty table would be refused by F3, so the return shows that End skips the checks.
  vt.type("<F10><PageUp>x<End>");
  showVariableTerms(program, true);
  EXPECT_EQ(sheet.variableTerms.units(1), 0) << "End leaves without checks";

  setRows(sheet, {{10500, 360, 360, "O"}});
  // Passing false makes the screen start on the field stored in the sheet. On the last field Enter
  // has no next field to go to and works as the final check instead.
  sheet.variableTerms.currentField = a::kLastField;
  vt.type("<Enter>");
  showVariableTerms(program, false);
  EXPECT_EQ(vt.keysLeft(), 0u) << "Enter on field 48 runs the checks, which pass";

  vt.type("<F1>");
  // F1 shows the page with the number of the current field, so field 6 gives page 6 of screen A.
  sheet.variableTerms.currentField = 6;
  EXPECT_THROW(showVariableTerms(program, false), screen::InputClosed);
  EXPECT_EQ(helpPage(), "006 A");
}

// Keys for the equal payment screen, the payment change expected afterwards, and whether those
// keys leave the screen.
struct TakeTwo {
  const char* id;
  const char* keys;
  std::int64_t change;
  bool left;
};

class ProgramEqualPaymentChange : public ProgramParts, public ::testing::WithParamInterface<TakeTwo> {};

// Each new display of the screen puts the payment change back to 13. A typed 25 is kept when F3,
// End or Enter on the second field leaves the screen directly. F1, F2, an unsupported key, a
// refused F3 or Enter on the first field lead to another display, and the 25 is lost.
TEST_P(ProgramEqualPaymentChange, A25SurvivesOnlyTheDisplayItWasTypedIn) {
  vt.type(GetParam().keys);
  if (GetParam().left) {
    showEqualTerms(program, true);
  } else {
    // The keys that do not leave run out on the new display, so the value is checked on the
    // terminal as well as in the sheet, where it reads 013.
    EXPECT_THROW(showEqualTerms(program, true), screen::InputClosed);
    EXPECT_EQ(vt.textAt(14, 43, 3), "013");
  }
  EXPECT_EQ(sheet.equalTerms.units(j::kPaymentChange), GetParam().change);
  EXPECT_EQ(sheet.equalTermsShown, 'X');
}

INSTANTIATE_TEST_SUITE_P(Keys, ProgramEqualPaymentChange,
                         ::testing::Values(TakeTwo{"F3", "8<Tab>25<F3>", 25, true},
                                           TakeTwo{"EnterOnField2", "8<Tab>25<Enter>", 25, true},
                                           TakeTwo{"End", "8<Tab>25<End>", 25, true},
                                           TakeTwo{"F1", "8<Tab>25<F1><End>", 13, false},
                                           TakeTwo{"F2", "8<Tab>25<F2>", 13, false},
                                           TakeTwo{"EnterOnField1", "<Tab>25<Tab>8<Enter>", 13, false},
                                           TakeTwo{"Refused", "<Tab>25<F3><End>", 13, false},
                                           TakeTwo{"OtherKey", "8<Tab>25<F10>", 13, false}),
                         [](const auto& i) { return std::string(i.param.id); });

// No rate has been typed, so F3 is refused with page 1, the number of the qualifying rate's field.
TEST_F(ProgramTermScreens, EqualRefusesAZeroQualifyingRate) {
  vt.type("<F3>");
  EXPECT_THROW(showEqualTerms(program, true), screen::InputClosed);
  EXPECT_EQ(helpPage(), "001 J");
}

// Whether a screen is shown: it then reads keys, and with none left the keyboard is gone.
bool shows(const std::function<void()>& action) {
  // Relies on the terminal having no keys typed: a screen that opens must then throw at its first
  // read. With keys waiting, a screen could open and be left again, and this would give false. Any
  // other exception goes through and fails the test.
  try {
    action();
  } catch (const screen::InputClosed&) {
    return true;
  }
  return false;
}

// The boxes ticked, the key that leaves the entry screen and the state of the flag, with whether a
// term screen must open.
struct Due {
  const char* id;
  std::vector<int> boxes;
  screen::KeyCode key;
  char flag;  // the flag of the screen the boxes call for
  bool shown;
};

class ProgramDueScreens : public ProgramParts, public ::testing::WithParamInterface<Due> {};

TEST_P(ProgramDueScreens, EnterAlwaysF3AndF4OnlyWhileTheFlagIsNotSet) {
  const Due& d = GetParam();
  tick(d.boxes);
  // All three flags get the same value, so a case need not say which screen its boxes call for.
  // Enter opens that screen even when it has been shown before; F3 and F4 pass over it once the
  // flag is X.
  sheet.variableTermsShown = sheet.equalTermsShown = sheet.adjustableTermsShown = d.flag;
  EXPECT_EQ(shows([&] { showDueTermScreens(program, d.key); }), d.shown);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rules, ProgramDueScreens,
    ::testing::Values(Due{"stepF3First", {box::kStepRate}, screen::key::kF3, ' ', true},
                      Due{"stepF3Again", {box::kStepRate}, screen::key::kF3, 'X', false},
                      Due{"stepEnterAgain", {box::kStepRate}, screen::key::kEnter, 'X', true},
                      Due{"buydownF4First", {box::kBuydown}, screen::key::kF4, ' ', true},
                      Due{"equalF4Again", {box::kEqual}, screen::key::kF4, 'X', false},
                      Due{"equalEnterAgain", {box::kEqual}, screen::key::kEnter, 'X', true},
                      Due{"gparmF3First", {box::kAdjustable, box::kGpm3}, screen::key::kF3, ' ', true},
                      Due{"biweeklyAdjustableF3Again", {box::kBiweekly, box::kAdjustable}, screen::key::kF3, 'X', false},
                      Due{"gemNeedsNone", {box::kGem}, screen::key::kEnter, ' ', false},
                      Due{"noBoxNeedsNone", {}, screen::key::kEnter, ' ', false}),
    [](const auto& i) { return std::string(i.param.id); });
// clang-format on

TEST_F(ProgramTermScreens, SetsNotCalledForAreCleared) {
  // Gives each of the three sets a value that can be recognised, so that the checks below can tell
  // a set that was kept from one that was cleared. It is called again before every case, because
  // the case before has cleared some of them.
  const auto fillAll = [this] {
    setRows(sheet, {{10500, 360, 360, "R"}});
    completeAdjustable(sheet);
    sheet.equalTerms.setUnits(j::kQualifyingRate, 8000);
  };
  const auto variableKept = [this] { return sheet.variableTerms.units(1) == 10500; };
  const auto adjustableKept = [this] { return sheet.adjustableTerms.units(b::kIndexRate) == 5000; };
  const auto equalKept = [this] { return sheet.equalTerms.units(j::kQualifyingRate) == 8000; };
  // With the flags at X, F3 opens no screen, and the calls below return without reading a key. A
  // blank flag would open the equal payment screen in the last case and end the test with
  // InputClosed.
  sheet.variableTermsShown = sheet.equalTermsShown = sheet.adjustableTermsShown = 'X';

  fillAll();
  tick({});
  showDueTermScreens(program, screen::key::kF3);
  EXPECT_TRUE(variableKept()) << "no box: the variable terms are not touched";
  EXPECT_FALSE(adjustableKept());
  EXPECT_FALSE(equalKept());

  // The GEM box calls for none of the three sets, yet it clears the variable terms as well, while
  // having no box at all leaves them alone.
  fillAll();
  tick({box::kGem});
  showDueTermScreens(program, screen::key::kF3);
  EXPECT_FALSE(variableKept());
  EXPECT_FALSE(adjustableKept());
  EXPECT_FALSE(equalKept());

  // The set that the ticked box calls for keeps its values; the two others are cleared.
  fillAll();
  tick({box::kEqual});
  showDueTermScreens(program, screen::key::kF3);
  EXPECT_FALSE(variableKept());
  EXPECT_FALSE(adjustableKept());
  EXPECT_TRUE(equalKept());
}

// The state of the loan at computation: prepare fills the terms, ensure is the completeness call
// under test, and shown says whether it must open its screen.
struct Completeness {
  const char* id;
  std::vector<int> boxes;
  std::function<void(Worksheet&)> prepare;
  std::function<void(Program&)> ensure;
  bool shown;
};

class ProgramCompleteness : public ProgramParts, public ::testing::WithParamInterface<Completeness> {};

// These tests ask for less than F3 does on the screen. In "stepRow1Complete" the basis is blank,
// which checkVariableTerms() refuses, but the row counts as complete and no screen opens. A set is
// not looked at when its box is not ticked.
TEST_P(ProgramCompleteness, IncompleteSetsAreShownOnceMore) {
  const Completeness& c = GetParam();
  tick(c.boxes);
  c.prepare(sheet);
  EXPECT_EQ(shows([&] { c.ensure(program); }), c.shown);
}

// The calls are wrapped in lambdas so that their results, if any, are dropped and all three fit
// the one function type of the table.
const auto kEnsureVariable = [](Program& p) { ensureVariableTermsComplete(p); };
const auto kEnsureEqual = [](Program& p) { ensureEqualTermsComplete(p); };
const auto kEnsureAdjustable = [](Program& p) { ensureAdjustableTermsComplete(p); };

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Sets, ProgramCompleteness,
    ::testing::Values(
        Completeness{"stepRow1NoBasisMonths", {box::kStepRate}, [](Worksheet& s) { setRows(s, {{10500, 360, 0, "O"}}); },
                     kEnsureVariable, true},
        Completeness{"stepRow1Complete", {box::kStepRate}, [](Worksheet& s) { setRows(s, {{10500, 360, 360, " "}}); },
                     kEnsureVariable, false},
        Completeness{"interestOnlyThenStepEmpty", {box::kInterestOnly, box::kStepRate}, [](Worksheet&) {},
                     kEnsureVariable, true},
        Completeness{"fixedRateNeedsNoSteps", {}, [](Worksheet&) {}, kEnsureVariable, false},
        Completeness{"equalLeftWithEnd", {box::kEqual},
                     [](Worksheet& s) { s.equalTerms.setUnits(j::kPaymentChange, 13); }, kEnsureEqual, true},
        Completeness{"equalComplete", {box::kEqual},
                     [](Worksheet& s) {
                       // Both values are needed: the two neighbouring cases each leave one of them
                       // at zero and must bring the screen back.
                       s.equalTerms.setUnits(j::kQualifyingRate, 8000);
                       s.equalTerms.setUnits(j::kPaymentChange, 13);
                     },
                     kEnsureEqual, false},
        Completeness{"equalNeverShown", {box::kEqual}, [](Worksheet& s) { s.equalTerms.setUnits(j::kQualifyingRate, 8000); },
                     kEnsureEqual, true},
        Completeness{"adjustableNoFrequency", {box::kAdjustable},
                     [](Worksheet& s) {
                       // Starts from a complete set and takes away one value, so the screen can
                       // only open because of the payment frequency.
                       completeAdjustable(s);
                       s.adjustableTerms.setUnits(b::kPaymentFrequency, 0);
                     },
                     kEnsureAdjustable, true},
        Completeness{"adjustableComplete", {box::kAdjustable}, [](Worksheet& s) { completeAdjustable(s); },
                     kEnsureAdjustable, false},
        Completeness{"adjustableNotTicked", {box::kGpm1}, [](Worksheet&) {}, kEnsureAdjustable, false}),
    [](const auto& i) { return std::string(i.param.id); });
// clang-format on

TEST_F(ProgramTermScreens, AdjustableShownAtComputationStartsOnItsCurrentField) {
  tick({box::kAdjustable});
  // The two screens differ here. The adjustable terms open on the field stored in the sheet, while
  // the equal payment screen below opens on the qualifying rate although the sheet points at the
  // payment change.
  sheet.adjustableTerms.currentField = b::kMaxPaymentChange;
  EXPECT_THROW(ensureAdjustableTermsComplete(program), screen::InputClosed);
  EXPECT_TRUE(cursorIn(screens::kKva001b, b::kMaxPaymentChange));

  tick({box::kEqual});
  sheet.equalTerms.currentField = j::kPaymentChange;
  EXPECT_THROW(ensureEqualTermsComplete(program), screen::InputClosed);
  EXPECT_TRUE(cursorIn(screens::kKva001j, j::kQualifyingRate));
}

}  // namespace
}  // namespace kv::worksheet::testing

namespace kv::worksheet::testing {
namespace {

namespace dd = screens::kva001d;

// Adds an amount of 100,000.00 to the 360-month term, because the prepaid charge is checked
// against it.
class ProgramDatesScreen : public ProgramTermScreens {
 protected:
  void SetUp() override {
    ProgramTermScreens::SetUp();
    sheet.entry.setUnits(screens::kva001::kAmount, 10000000);
  }
};

TEST_F(ProgramDatesScreen, F3KeepsCheckedDatesAndTheCharge) {
  // The comma in the amount is accepted: "2,000" is stored as 200000 cents. The dates are kept as
  // the six digits typed, month, day and year.
  vt.type("010127<Enter>031527<Enter>2,000<F3>");
  showLoanDates(program, true);
  EXPECT_EQ(sheet.dates.field(dd::kLoanDate), "010127");
  EXPECT_EQ(sheet.dates.field(dd::kFirstPaymentDate), "031527");
  EXPECT_EQ(sheet.dates.units(dd::kPrepaidCharge), 200000);
  EXPECT_EQ(sheet.datesShown, 'X');
  EXPECT_EQ(vt.textAt(8, 24, 33), "LOAN DATES, CHARGES AND INSURANCE");
}

// The cases share one sheet and one terminal, so each sets all three fields again. A first payment
// one day before the loan is refused, and so is a charge equal to the amount, not just one above
// it.
TEST_F(ProgramDatesScreen, EachRefusalShowsItsPageThenPutsTheCursorOnItsField) {
  struct Case {
    const char* id;
    const char* loanDate;
    const char* firstPayment;
    std::int64_t charge;
    const char* page;
    int field;
  };
  const Case cases[] = {
      {"firstPaymentBeforeTheLoan", "031527", "031427", 0, "029 D", dd::kFirstPaymentDate},
      {"chargeIsTheAmount", "010127", "031527", 10000000, "030 D", dd::kPrepaidCharge},
      // 29 February passes the screen module in any year; the calendar has it only in a leap year
      {"noLeapDay", "022927", "031527", 0, "001 D", dd::kLoanDate},
      {"firstPaymentNoLeapDay", "010127", "022927", 0, "002 D", dd::kFirstPaymentDate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The values go straight into the sheet, so the checks made by F3 are tested apart from those
    // made during typing.
    sheet.dates.setField(dd::kLoanDate, c.loanDate);
    sheet.dates.setField(dd::kFirstPaymentDate, c.firstPayment);
    sheet.dates.setUnits(dd::kPrepaidCharge, c.charge);
    vt.type("<F3>");
    EXPECT_THROW(showLoanDates(program, true), screen::InputClosed);
    EXPECT_EQ(helpPage(), c.page);
    // End closes the help window and the keys run out on the screen. The End typed after the
    // cursor check leaves the screen, so the next case starts with no keys waiting.
    vt.type("<F3><End>");
    EXPECT_THROW(showLoanDates(program, false), screen::InputClosed);
    EXPECT_TRUE(cursorIn(screens::kKva001d, c.field));
    vt.type("<End>");
    showLoanDates(program, false);
  }
}

TEST_F(ProgramDatesScreen, AtComputationRefusedDatesAreShownOnTheScreenAndStopTheComputation) {
  sheet.dates.setField(dd::kLoanDate, "031527");
  sheet.dates.setField(dd::kFirstPaymentDate, "031427");
  // Leaving the screen does not make the dates valid: they are still refused and the result is
  // false, which stops the computation. The second call has no keys to read, so it can only
  // succeed by not opening the screen.
  vt.type("<End><End>");
  EXPECT_FALSE(ensureLoanDatesValid(program)) << "left with End while still refused";
  sheet.dates.setField(dd::kFirstPaymentDate, "041527");
  EXPECT_TRUE(ensureLoanDatesValid(program));
  EXPECT_EQ(vt.keysLeft(), 0u);
}

// A default premium is reported by premiumOf() as no value, while premiumOnScreen() gives the row
// that stands for it, with basis F. Both must return after F2.
TEST_F(ProgramDatesScreen, ThePremiumIsTypedInItsRowsAndF2PutsTheDefaultBack) {
  EXPECT_EQ(premiumOf(sheet), std::nullopt) << "a new loan has the default premium";
  // Three Enters pass the dates and the charge to reach the basis. Premium rates have four
  // decimals, one more than the loan's rates, so 0.5 is 5000 units and .25 is 2500. The small "l"
  // is stored and shown as L.
  vt.type("<Enter><Enter><Enter>l<Enter>0.5<Enter>120<Enter>.25<Enter>240<F3>");
  showLoanDates(program, true);
  EXPECT_EQ(premiumOnScreen(sheet.dates),
            (loan::Insurance{'L',
                             {{loan::PremiumRate::fromUnits(5000), loan::Months::fromUnits(120)},
                              {loan::PremiumRate::fromUnits(2500), loan::Months::fromUnits(240)}}}));
  EXPECT_EQ(vt.textAt(15, 43, 1), "L");
  EXPECT_EQ(vt.textAt(17, 13, 14), "0.5000     120");
  EXPECT_EQ(vt.textAt(18, 13, 14), "0.2500     240");

  vt.type("<F2><End>");
  showLoanDates(program, false);
  EXPECT_EQ(premiumOf(sheet), std::nullopt);
  EXPECT_EQ(premiumOnScreen(sheet.dates), (loan::Insurance{'F', {loan::kDefaultPremiumRow}}));
}

// Too many digits are refused while typing, before any Enter. A comma is let in and is refused
// when Enter takes the field. In each case the stored rate stays zero.
TEST_F(ProgramDatesScreen, APremiumRateTakesOneDigitAndFourDecimals) {
  const std::pair<const char*, const char*> cases[] = {
      {"0.12345", "*** At Most 4 Digits After The Decimal Point ***"},
      {"12", "*** At Most 1 Digit Before The Decimal Point ***"},
      {"0,5<Enter>", "*** PREMIUM %: At Most 1 Digit, A Point And 4 Decimals ***"},
  };
  for (const auto& [keys, message] : cases) {
    SCOPED_TRACE(keys);
    // The current field is set again for each case and the screen opened with false, so typing
    // starts directly in the rate of row 2.
    sheet.dates.currentField = dd::premiumRateField(2);
    vt.type(keys);
    EXPECT_THROW(showLoanDates(program, false), screen::InputClosed);
    EXPECT_EQ(vt.textAt(screen::kMessageRow, 1, static_cast<int>(std::string_view(message).size())), message);
    EXPECT_EQ(sheet.dates.units(dd::premiumRateField(2)), 0) << "nothing changed";
  }
}

// A rate needs its months, and a basis other than N needs at least one row. Months with a zero
// rate are allowed, as a stretch without premium. In "onlyARateWithoutMonths" the two empty rows
// are passed over and the error is on row 3, not the one for a table without rows.
TEST_F(ProgramDatesScreen, APremiumRowWithoutMonthsOrABasisWithoutRowsIsRefused) {
  struct Case {
    const char* id;
    char basis;
    std::vector<std::pair<std::int64_t, std::int64_t>> rows;
    const char* page;  // nothing: the screen passes
    int field;
  };
  const Case cases[] = {
      {"rateWithoutMonths", 'F', {{2500, 360}, {1000, 0}}, "031 D", dd::premiumMonthsField(2)},
      {"noRow", 'L', {}, "032 D", dd::premiumRateField(1)},
      {"onlyARateWithoutMonths", 'A', {{0, 0}, {0, 0}, {2500, 0}}, "031 D", dd::premiumMonthsField(3)},
      {"aFreeStretch", 'F', {{0, 12}, {2500, 348}}, nullptr, 0},
      {"noneTakesNoRows", 'N', {}, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    sheet.dates.setField(dd::kPremiumBasis, std::string(1, c.basis));
    // Every row is written, with zeros where the case gives none; otherwise rows of the case
    // before would still be there and "noRow" would not be empty.
    for (int r = 1; r <= dd::kPremiumRows; ++r) {
      const auto at = static_cast<std::size_t>(r - 1);
      sheet.dates.setUnits(dd::premiumRateField(r), at < c.rows.size() ? c.rows[at].first : 0);
      sheet.dates.setUnits(dd::premiumMonthsField(r), at < c.rows.size() ? c.rows[at].second : 0);
    }
    // A case that passes is put to the check directly. On the screen F3 would simply leave, with
    // no page or cursor to compare.
    if (c.page == nullptr) {
      EXPECT_EQ(checkLoanDatesScreen(sheet), std::nullopt);
      continue;
    }
    vt.type("<F3>");
    EXPECT_THROW(showLoanDates(program, true), screen::InputClosed);
    EXPECT_EQ(helpPage(), c.page);
    vt.type("<F3><End>");
    EXPECT_THROW(showLoanDates(program, false), screen::InputClosed);
    EXPECT_TRUE(cursorIn(screens::kKva001d, c.field));
    vt.type("<End>");
    showLoanDates(program, false);
  }
}

TEST_F(ProgramDatesScreen, F2ClearsTheDatesAndTheCharge) {
  // The End after F2 leaves without checks, so the zeros come from F2 alone. A cleared date is six
  // zeros, not blanks.
  vt.type("010127<Enter>031527<Enter>2000<F2><End>");
  showLoanDates(program, true);
  EXPECT_EQ(sheet.dates.field(dd::kLoanDate), "000000");
  EXPECT_EQ(sheet.dates.field(dd::kFirstPaymentDate), "000000");
  EXPECT_EQ(sheet.dates.units(dd::kPrepaidCharge), 0);
}

}  // namespace
}  // namespace kv::worksheet::testing
