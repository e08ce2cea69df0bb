// The loan year by year: loan years of 12 or 26 payments, calendar years from the due dates, and the figures to
// date; worked by hand on round figures.
#include "loan/yearly.hpp"

#include "outcome_fixture.hpp"

#include <gtest/gtest.h>

namespace kv::loan {
namespace {

using testing::evenLoan;

TEST(Yearly, LoanYearsOfTwelvePaymentsAndTheLastYearShort) {
  // 30 payments of 100.00 principal and 5.00 interest, 1.00 premium; extra 50.00 in period 13
  LoanOutcome loan = evenLoan(300000, 30, 500, 100);
  loan.periods[12].extra = 5000;
  const YearlySummary s = yearlySummaryOf(loan);
  EXPECT_FALSE(s.calendarYears);
  ASSERT_EQ(s.years.size(), 3u);
  const YearFigures& y2 = s.years[1];
  EXPECT_EQ(y2.year, 2);
  EXPECT_EQ(y2.firstPeriod, 13);
  EXPECT_EQ(y2.lastPeriod, 24);
  EXPECT_EQ(y2.principal, 120000);  // 12 x 100.00
  EXPECT_EQ(y2.interest, 6000);
  EXPECT_EQ(y2.insurance, 1200);
  EXPECT_EQ(y2.extra, 5000);
  EXPECT_EQ(y2.payments, 126000);  // 12 x 105.00
  EXPECT_EQ(y2.balance, loan.periods[23].balance);
  EXPECT_EQ(y2.principalToDate, 245000);  // 24 x 100.00 + 50.00
  EXPECT_EQ(y2.interestToDate, 12000);
  EXPECT_EQ(s.years[2].firstPeriod, 25);
  EXPECT_EQ(s.years[2].lastPeriod, 30);
}

TEST(Yearly, BiweeklyYearsHoldTwentySixPayments) {
  LoanOutcome loan = evenLoan(100000, 60, 100);
  loan.disclosure.interval = PaymentInterval::Biweekly;
  const YearlySummary s = yearlySummaryOf(loan);
  ASSERT_EQ(s.years.size(), 3u);
  EXPECT_EQ(s.years[0].lastPeriod, 26);
  EXPECT_EQ(s.years[1].lastPeriod, 52);
  EXPECT_EQ(s.years[2].interest, 800);  // periods 53 to 60
}

TEST(Yearly, ALoanWithDatesIsSummedByCalendarYear) {
  // first payment 11/15/2027: two payments in 2027, twelve in 2028, the last ten in 2029
  LoanOutcome loan = evenLoan(240000, 24, 1000);
  const CalendarDate first{std::chrono::year{2027}, std::chrono::month{11}, std::chrono::day{15}};
  for (PeriodFigures& p : loan.periods) p.due = dueDate(first, p.period, PaymentInterval::Monthly);
  const YearlySummary s = yearlySummaryOf(loan);
  EXPECT_TRUE(s.calendarYears);
  ASSERT_EQ(s.years.size(), 3u);
  EXPECT_EQ(s.years[0].year, 2027);
  EXPECT_EQ(s.years[0].lastPeriod, 2);
  EXPECT_EQ(s.years[1].year, 2028);
  EXPECT_EQ(s.years[1].firstPeriod, 3);
  EXPECT_EQ(s.years[1].lastPeriod, 14);
  EXPECT_EQ(s.years[2].interest, 10000);
  EXPECT_EQ(s.years[2].balance, 0);
  EXPECT_EQ(s.years[2].principalToDate, 240000);
}

TEST(Yearly, NoPeriodsNoYears) { EXPECT_TRUE(yearlySummaryOf(LoanOutcome{}).years.empty()); }

}  // namespace
}  // namespace kv::loan
