/*
 * Checks which loan type boxes may be ticked together and which type letter, adjustable flag and
 * name follow from them. Each case gets its own Worksheet from ticking() and hands it to the
 * functions under test, so no state passes from one case to the next. One table holds accepted
 * selections, the other refused ones.
 */
#include "loan_types.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

namespace kv::worksheet {
namespace {

// Blanks boxes 1 to box::kCount before ticking, so the result does not rest on what a new
// Worksheet holds in them; an empty list gives a sheet with no tick.
Worksheet ticking(std::initializer_list<int> boxes) {
  Worksheet sheet;
  for (int k = 1; k <= box::kCount; ++k) sheet.entry.setField(screens::kva001::boxField(k), " ");
  for (int k : boxes) sheet.entry.setField(screens::kva001::boxField(k), "X");
  return sheet;
}

struct Accepted {
  const char* id;
  std::initializer_list<int> boxes;
  char loanType, adjustableFlag;
  const char* name;
};

TEST(LoanTypes, EveryAcceptedSelection) {
  using namespace box;
  const Accepted cases[] = {
      {"none", {}, ' ', ' ', "Fixed Rate"},
      {"biweekly", {kBiweekly}, 'B', ' ', "Bi-weekly loan"},
      {"gem", {kGem}, 'G', ' ', "GEM Loan"},
      {"buydown", {kBuydown}, 'C', ' ', "Consumer Buydown"},
      {"gpm1", {kGpm1}, '1', ' ', "GPM Loan   (Plan 1)"},
      {"gpm2", {kGpm2}, '2', ' ', "GPM Loan   (Plan 2)"},
      {"gpm3", {kGpm3}, '3', ' ', "GPM Loan   (Plan 3)"},
      {"gpm4", {kGpm4}, '4', ' ', "GPM Loan   (Plan 4)"},
      {"gpm5", {kGpm5}, '5', ' ', "GPM Loan   (Plan 5)"},
      {"equal", {kEqual}, 'E', ' ', "EQUAL Loan"},
      {"adjustable", {kAdjustable}, ' ', 'X', "Adjustable rate"},
      {"interestOnly", {kInterestOnly}, 'I', ' ', "Interest only"},
      {"step", {kStepRate}, 'S', ' ', "Step Rate  (Split Rate)"},
      {"biweeklyAdjustable", {kBiweekly, kAdjustable}, 'B', 'X', "Bi-weekly adjustable rate"},
      {"interestOnlyThenStep", {kInterestOnly, kStepRate}, 'J', ' ', "Interest only, then step rate"},
      {"gparm1", {kAdjustable, kGpm1}, '1', 'X', "GPARM Loan  (Plan 1)"},
      {"gparm3", {kAdjustable, kGpm3}, '3', 'X', "GPARM Loan  (Plan 3)"},
      {"gparm5", {kGpm5, kAdjustable}, '5', 'X', "GPARM Loan  (Plan 5)"},
  };
  for (const Accepted& c : cases) {
    const Worksheet sheet = ticking(c.boxes);
    EXPECT_TRUE(isAcceptedCombination(sheet)) << c.id;
    // Adjustable leaves the letter alone and sets the flag beside it: Bi-weekly gives 'B' and
    // blank, Bi-weekly with Adjustable 'B' and 'X'. Interest only with Step Rate has a letter of
    // its own, 'J'.
    const LoanTypeFields f = loanTypeFields(sheet);
    EXPECT_EQ(f.loanType, c.loanType) << c.id;
    EXPECT_EQ(f.adjustableFlag, c.adjustableFlag) << c.id;
    std::string expected = c.name;
    // Names are compared at their full width of 30: "Fixed Rate" gets 20 blanks, "Interest only,
    // then step rate" just one.
    expected.resize(30, ' ');
    EXPECT_EQ(loanTypeName(sheet), expected) << c.id;
  }
}

TEST(LoanTypes, RefusedPairsAndTriples) {
  using namespace box;
  // Both triples contain a pair accepted above (Adjustable with Bi-weekly, Interest only with Step
  // Rate), so a check that stops at the first good pair fails here.
  const std::initializer_list<int> refused[] = {{kGem, kGpm1},
                                                {kBiweekly, kGem},
                                                {kEqual, kAdjustable},
                                                {kBuydown, kStepRate},
                                                {kGpm1, kGpm2},
                                                {kAdjustable, kBiweekly, kGpm2},
                                                {kInterestOnly, kStepRate, kAdjustable}};
  for (const auto& boxes : refused) EXPECT_FALSE(isAcceptedCombination(ticking(boxes))) << boxes.size() << " boxes";
}

}  // namespace
}  // namespace kv::worksheet
