// Loans side by side and refinancing, on loans of round figures worked by hand: the five years, the differences
// against the first loan, the break-even (the costs and the interest and premiums paid to date), the refusals.
#include "loan/break_even.hpp"
#include "loan/compare.hpp"
#include "loan/refinance.hpp"

#include "outcome_fixture.hpp"

#include <gtest/gtest.h>

namespace kv::loan {
namespace {

using testing::evenLoan;

struct BreakEvenCase {
  const char* id;
  std::vector<std::int64_t> base, other;
  std::optional<int> want;
};

// cost to date, period 0 being the costs before any payment
const BreakEvenCase kBreakEvenCases[] = {
    {"pointsPaidBackInPeriod3", {0, 100, 200, 300}, {150, 190, 230, 270}, 3},
    {"cheaperFromTheStart", {0, 100, 200}, {0, 50, 100}, 1},
    {"equalIsNotLess", {0, 100, 200}, {100, 150, 200}, std::nullopt},
    {"neverCatchesUp", {0, 10, 20}, {100, 105, 110}, std::nullopt},
    // ahead for a while, behind again at the end: only staying below counts
    {"crossesBackAbove", {0, 100, 150, 160}, {50, 90, 140, 170}, std::nullopt},
    // the other loan is paid off in period 2 and costs no more; the first goes on costing
    {"shorterLoanReadPastItsEnd", {0, 100, 200, 300, 400}, {200, 260, 320}, 4},
    {"longerOtherLoanCatchesUpAfterTheFirstEnds", {0, 100, 200}, {20, 60, 100, 140, 180}, 1},
};

class BreakEven : public ::testing::TestWithParam<BreakEvenCase> {};

TEST_P(BreakEven, FirstPeriodFromWhichTheOtherCostsLessForGood) {
  const BreakEvenCase& c = GetParam();
  EXPECT_EQ(breakEvenPeriod(c.base, c.other), c.want) << c.id;
}

INSTANTIATE_TEST_SUITE_P(Cases, BreakEven, ::testing::ValuesIn(kBreakEvenCases),
                         [](const auto& c) { return std::string(c.param.id); });

TEST(BreakEven, CostToDateCountsInterestAndPremiumsAfterThePeriodsBefore) {
  const LoanOutcome loan = evenLoan(100000, 4, 300, 20);
  EXPECT_EQ(costToDate(loan, 500), (std::vector<std::int64_t>{500, 820, 1140, 1460, 1780}));
  EXPECT_EQ(costToDate(loan, 0, 3), (std::vector<std::int64_t>{0, 320}));
}

TEST(Compare, TwoToFourLoansOnly) {
  const ComparedLoan one{"A", evenLoan(100000, 12, 100)};
  for (const std::size_t count : {0u, 1u, 5u}) {
    const auto result = compareLoans(std::vector<ComparedLoan>(count, one));
    const auto refused = std::get_if<ComparisonRefused>(&result);
    ASSERT_NE(refused, nullptr) << count;
    EXPECT_EQ(refused->reason, "a comparison takes two to four loans, not " + std::to_string(count));
  }
  EXPECT_TRUE(std::holds_alternative<Comparison>(compareLoans(std::vector<ComparedLoan>(4, one))));
}

TEST(Compare, FiguresFiveYearsDifferencesAndBreakEvenAgainstTheFirstLoan) {
  // A: 120 payments of 100.00 principal, 60.00 interest, 2.00 premium, no costs.
  // B: 60 payments of 200.00 principal, 30.00 interest, no premium, 2,000.00 of points.
  LoanOutcome a = evenLoan(1200000, 120, 6000, 200);
  LoanOutcome b = evenLoan(1200000, 60, 3000, 0, 200000);
  b.disclosure.annualPercentageRate = 6125;
  b.periods[59].payment = 25000;  // a last payment above the others: the highest
  const auto result = compareLoans({{"A", a}, {"B", b}});
  const Comparison& c = std::get<Comparison>(result);
  ASSERT_EQ(c.columns.size(), 2u);
  EXPECT_EQ(c.base, 0);
  const ComparisonColumn& ca = c.columns[0];
  const ComparisonColumn& cb = c.columns[1];
  EXPECT_FALSE(ca.difference.has_value());
  EXPECT_EQ(ca.firstPayment, 16000);
  EXPECT_EQ(ca.highestPayment, 16000);
  EXPECT_EQ(cb.highestPayment, 25000);
  EXPECT_EQ(cb.annualPercentageRate, 6125);
  // A's first 60 payments: 6,000.00 principal, 3,600.00 interest, 120.00 premiums; 6,000.00 left
  EXPECT_EQ(ca.fiveYears.payments, 60);
  EXPECT_EQ(ca.fiveYears.principal, 600000);
  EXPECT_EQ(ca.fiveYears.interest, 360000);
  EXPECT_EQ(ca.fiveYears.insurance, 12000);
  EXPECT_EQ(ca.fiveYears.paid, 972000);
  EXPECT_EQ(ca.fiveYears.balance, 600000);
  // B pays off in the five years: 12,000.00 principal, 1,800.00 interest and the 2,000.00 of points
  EXPECT_EQ(cb.fiveYears.paid, 1580000);
  EXPECT_EQ(cb.fiveYears.balance, 0);
  ASSERT_TRUE(cb.difference.has_value());
  EXPECT_EQ(cb.difference->firstPayment, 23000 - 16000);
  EXPECT_EQ(cb.difference->totalInterest, 180000 - 720000);
  EXPECT_EQ(cb.difference->finalPeriod, -60);
  EXPECT_EQ(cb.difference->fiveYearPaid, 1580000 - 972000);
  EXPECT_EQ(cb.difference->fiveYearInterest, 180000 - 360000);
  // B saves 32.00 of interest and premium a period against its 2,000.00 of points, but is paid off at 60 with
  // 3,800.00 of cost while A has cost 3,720.00; A goes on at 62.00: 3,782.00 at 61, 3,844.00 at 62
  EXPECT_EQ(cb.breakEven, 62);
  EXPECT_FALSE(cb.breakEvenDate.has_value());
}

TEST(Compare, ARefusedSlotShowsItsErrorAndTheOthersAreComparedAgainstTheFirstComputed) {
  const auto result = compareLoans({{"BAD", SlotError{"--rate", "must not be zero"}},
                                    {"A", evenLoan(100000, 10, 100)},
                                    {"B", evenLoan(100000, 10, 50, 0, 100)}});
  const Comparison& c = std::get<Comparison>(result);
  ASSERT_EQ(c.columns.size(), 3u);
  EXPECT_EQ(c.base, 1);
  ASSERT_TRUE(c.columns[0].error.has_value());
  EXPECT_EQ(c.columns[0].error->message, "must not be zero");
  EXPECT_FALSE(c.columns[1].difference.has_value());
  // B's 1.00 of costs against 0.50 saved a period: 1.50 to 1.00, 2.00 to 2.00, 2.50 to 3.00
  EXPECT_EQ(c.columns[2].breakEven, 3);
  EXPECT_EQ(c.columns[2].difference->totalInterest, -500);
}

TEST(Compare, TheBreakEvenDateIsTheOtherLoansDueDate) {
  LoanOutcome a = evenLoan(100000, 10, 100), b = evenLoan(100000, 10, 50, 0, 100);
  const CalendarDate first{std::chrono::year{2027}, std::chrono::month{1}, std::chrono::day{31}};
  for (PeriodFigures& p : b.periods) p.due = dueDate(first, p.period, PaymentInterval::Monthly);
  const Comparison c = std::get<Comparison>(compareLoans({{"A", a}, {"B", b}}));
  ASSERT_TRUE(c.columns[1].breakEvenDate.has_value());
  EXPECT_EQ(isoDate(*c.columns[1].breakEvenDate), "2027-03-31");
}

TEST(Refinance, TheRestOfTheExistingLoanAgainstTheNewOneWithItsCosts) {
  // existing: 100 payments of 100.00 principal and 80.00 interest, 40 made, 6,000.00 left;
  // new: 6,000.00 over 60 payments of 100.00 principal and 50.00 interest, 600.00 of costs
  const ExistingLoan existing{evenLoan(1000000, 100, 8000), 40};
  const LoanOutcome replacement = evenLoan(600000, 60, 5000, 0, 60000);
  const Refinancing r = std::get<Refinancing>(refinance(existing, replacement));
  EXPECT_EQ(r.balance, 600000);
  EXPECT_EQ(r.periodsLeft, 60);
  EXPECT_EQ(r.existingPayment, 18000);
  EXPECT_EQ(r.newPayment, 15000);
  EXPECT_EQ(r.monthlySaving, 3000);
  EXPECT_EQ(r.existingInterest, 480000);  // 60 x 80.00
  EXPECT_EQ(r.newInterest, 300000);
  EXPECT_EQ(r.interestSaved, 180000);
  EXPECT_EQ(r.existingPaid, 1080000);
  EXPECT_EQ(r.newPaid, 960000);  // 9,000.00 of payments and the 600.00
  EXPECT_EQ(r.savedInAll, 120000);
  // 600.00 of costs against 30.00 of interest saved a period: 20 periods even, the 21st ahead
  EXPECT_EQ(r.breakEven, 21);
}

TEST(Refinance, ALoanPaidOffOrAPeriodBeforeTheFirstIsRefused) {
  const LoanOutcome loan = evenLoan(100000, 12, 100);
  EXPECT_EQ(std::get<RefinancingRefused>(refinance({loan, 12}, loan)).reason,
            "the existing loan is paid off in period 12: nothing is left to refinance after period 12");
  EXPECT_TRUE(std::holds_alternative<RefinancingRefused>(refinance({loan, -1}, loan)));
  EXPECT_TRUE(std::holds_alternative<Refinancing>(refinance({loan, 11}, loan)));
}

TEST(Refinance, ANewLoanThatCostsMoreNeverBreaksEven) {
  const Refinancing r =
      std::get<Refinancing>(refinance({evenLoan(100000, 10, 100), 0}, evenLoan(100000, 10, 100, 0, 1)));
  EXPECT_FALSE(r.breakEven.has_value());
  EXPECT_EQ(r.savedInAll, -1);
}

}  // namespace
}  // namespace kv::loan
