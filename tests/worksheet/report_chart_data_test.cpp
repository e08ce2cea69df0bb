// The chart page's series as numbers: the engine's balances, yearly sums and payments, and the rate path, checked
// against the figures the printed report shows for the same loans.
#include "report.hpp"
#include "report_chart.hpp"
#include "report_chart_data.hpp"

#include "report_golden.hpp"
#include "report_loans.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace kv::worksheet {
namespace {

using namespace testing;

/// A schedule line of the printed report read back as numbers (cents): the report's own figures.
struct PrintedLine {
  // Counts from 1 as printed, so a period's place in the zero-based series vectors is period - 1.
  int period;
  std::int64_t principal, interest, payment, balance;
};

// Gathers only the digits, so dollar signs, commas, points and padding drop out: "1,234.56-" gives
// 123456 and then -123456. A blank field reads as 0, which is how a paid-off balance comes back.
// The field must not be empty, since its last character is looked at.
std::int64_t printedAmount(const std::string& field) {
  std::int64_t units = 0;
  for (char c : field)
    if (c >= '0' && c <= '9') units = units * 10 + (c - '0');
  return field.back() == '-' ? -units : units;
}

// Renders the report with a fixed date and time, reads it back, and keeps only the schedule lines
// of all pages, in printed order.
std::vector<PrintedLine> printedSchedule(const Worksheet& sheet) {
  Settings settings;
  settings.title = kTitleSetting;
  const ReadReport report = readReport(reportBytes(sheet, settings, std::string(kDate), std::string(kTime)));
  EXPECT_EQ(report.fault, "");
  std::vector<PrintedLine> lines;
  for (const auto& page : report.pages) {
    for (const std::string& line : page) {
      // A schedule line has the point after its period number in column 7. The double-blank marker
      // is ruled out first, before the line is indexed.
      if (line == kDoubleBlank || line[6] != '.') continue;
      // Each amount field is 14 wide because its last column holds the minus sign; a narrower cut
      // would lose the sign of a negative principal.
      lines.push_back({std::atoi(line.substr(3, 3).c_str()), printedAmount(line.substr(10, 14)),
                       printedAmount(line.substr(27, 14)), printedAmount(line.substr(44, 14)),
                       printedAmount(line.substr(63, 14))});
    }
  }
  return lines;
}

struct SeriesCase {
  const char* id;
  // A function rather than a worksheet, so the loan is built and computed when the test body calls
  // it, not when the cases are registered.
  std::function<Worksheet()> loan;
  // True when the series must hold one payment per period, false when the payments must be empty.
  bool paymentChanges;
};

class ChartSeriesOfLoan : public ::testing::TestWithParam<SeriesCase> {};

// Rebuilds the yearly sums from the printed lines and compares them with the series, so chart and
// report are held to the same cents.
TEST_P(ChartSeriesOfLoan, BalancesYearsAndPaymentsAreThePrintedFigures) {
  const Worksheet sheet = GetParam().loan();
  const ChartSeries s = chartSeriesOf(sheet);
  const std::vector<PrintedLine> printed = printedSchedule(sheet);
  // Fatal on a mismatch, because the balances are indexed by printed period below.
  ASSERT_EQ(s.balances.size(), printed.size());
  EXPECT_EQ(s.loanAmount, sheet.entry.units(screens::kva001::kAmount));
  EXPECT_EQ(s.periodsPerYear, 12);

  std::vector<YearSums> years;
  for (const PrintedLine& line : printed) {
    EXPECT_EQ(s.balances[static_cast<std::size_t>(line.period - 1)], line.balance) << "period " << line.period;
    // Rounds up to whole years of twelve periods: period 12 gives 23 / 12 = 1 and period 13 gives
    // 24 / 12 = 2.
    const int year = (line.period + 11) / 12;
    // The lines come in period order, so a new year begins whenever the last entry's year differs.
    // The insurance sum stays 0 here, as the printed lines read back carry no premium; it is
    // checked against the engine's total further down.
    if (years.empty() || years.back().year != year) years.push_back({year, 0, 0, 0});
    years.back().principal += line.principal;
    years.back().interest += line.interest;
  }
  ASSERT_EQ(s.years.size(), years.size());
  for (std::size_t k = 0; k < years.size(); ++k) {
    EXPECT_EQ(s.years[k].year, years[k].year);
    EXPECT_EQ(s.years[k].principal, years[k].principal) << "year " << years[k].year;
    EXPECT_EQ(s.years[k].interest, years[k].interest) << "year " << years[k].year;
  }

  // the premium is charged on every schedule: the yearly premiums add up to the engine's total
  namespace rq = engine::request;
  const std::int64_t totalInsurance = read(ConstBytes(sheet.request), rq::totalInsurance).units();
  // The 64-bit start value sets the type of the running sum.
  const std::int64_t insurance = std::accumulate(s.years.begin(), s.years.end(), std::int64_t{0},
                                                 [](std::int64_t a, const YearSums& y) { return a + y.insurance; });
  EXPECT_EQ(insurance, totalInsurance);
  EXPECT_EQ(s.insurance, totalInsurance != 0);

  if (GetParam().paymentChanges) {
    ASSERT_EQ(s.payments.size(), printed.size());
    for (const PrintedLine& line : printed)
      EXPECT_EQ(s.payments[static_cast<std::size_t>(line.period - 1)], line.payment) << "period " << line.period;
  } else {
    EXPECT_TRUE(s.payments.empty()) << "a level payment draws no payment chart";
  }
}

// The id becomes the test name's suffix, so each must be unique and made of letters, digits or
// underscores. Only the fixed loan has a level payment.
INSTANTIATE_TEST_SUITE_P(Loans, ChartSeriesOfLoan,
                         ::testing::Values(SeriesCase{"fixed360", fixedLoan, false}, SeriesCase{"step", stepLoan, true},
                                           SeriesCase{"adjustable", adjustableLoan, true},
                                           SeriesCase{"equal", equalLoan, true}),
                         [](const auto& i) { return std::string(i.param.id); });

TEST(ChartSeries, TheTitleIsTheDescriptionLinesThatAreNotBlank) {
  const ChartSeries s = chartSeriesOf(stepLoan());
  EXPECT_EQ(s.title, (std::vector<std::string>{"STEP RATE, THREE STEPS", "RECAST AFTER THE FIRST YEAR"}));
  EXPECT_EQ(s.loanTypeName, "Step Rate  (Split Rate)");
}

TEST(ChartSeries, AnAdjustableLoansRatePathFromTheEngine) {
  // 7.000 rising by the 2.000 cap toward the projected 10.000 at periods 12 and 24
  Worksheet sheet = worksheetWith({"ARM", "", "", 360, 0, 7000, 10000000, {box::kAdjustable}});
  setAdjustable(sheet, {"ONE YEAR TREASURY", "010590", 5000, 2750, 2000, 12000, 0, 5000, 12, 12, 13, 12, 0, 0, 10000});
  // The engine has to run before the series is taken, since the schedule is read from what it
  // leaves in the sheet.
  computeInProcess(sheet, ' ');
  const ChartSeries s = chartSeriesOf(sheet);
  ASSERT_EQ(s.ratePath.size(), 3u);
  // Both ends of a segment are inclusive and rates are in thousandths of a percent. The second
  // step would reach 9000 + 2000 = 11000 but stops at the projected 10000.
  const RateSegment expected[] = {{1, 11, 7000}, {12, 23, 9000}, {24, 360, 10000}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(s.ratePath[k].firstPeriod, expected[k].firstPeriod) << k;
    EXPECT_EQ(s.ratePath[k].lastPeriod, expected[k].lastPeriod) << k;
    EXPECT_EQ(s.ratePath[k].rate, expected[k].rate) << k;
  }
  // Index 11 is period 12: the rate has already moved to 9.000 there, yet the payment is still the
  // old one. The new payment follows one period later, and likewise at period 25 after the rate
  // change at 24.
  EXPECT_EQ(s.payments.at(11), 66530);
  EXPECT_EQ(s.payments.at(12), 80327) << "the payment changes at period 13";
  EXPECT_EQ(s.payments.at(24), 87451);
  EXPECT_TRUE(chartSeriesOf(fixedLoan()).ratePath.empty());
  EXPECT_TRUE(chartSeriesOf(stepLoan()).ratePath.empty()) << "the rate path is drawn for adjustable loans";
}

TEST(ChartSeries, BiweeklyYearsHoldTwentySixPeriods) {
  Worksheet sheet = worksheetWith({"BI-WEEKLY", "", "", 360, 0, 9000, 5000000, {box::kBiweekly}});
  computeInProcess(sheet, 'B');
  const ChartSeries s = chartSeriesOf(sheet);
  EXPECT_EQ(s.periodsPerYear, 26);
  ASSERT_GT(s.balances.size(), 26u);
  // Rounds up so that a part year counts as one: 27 balances give 52 / 26 = 2 years.
  EXPECT_EQ(s.years.size(), (s.balances.size() + 25) / 26);
  EXPECT_TRUE(s.payments.empty());
}

TEST(ChartSeries, AGraduatedLoansNegativeAmortizationShowsAsANegativePrincipal) {
  Worksheet sheet = worksheetWith({"GPM PLAN 3", "", "", 360, 0, 12000, 10000000, {box::kGpm3}});
  computeInProcess(sheet, '3');
  const ChartSeries s = chartSeriesOf(sheet);
  ASSERT_FALSE(s.years.empty());
  EXPECT_LT(s.years.front().principal, 0);
  // Unpaid interest is added to the debt, so the balance after the first period is above the
  // amount borrowed.
  EXPECT_GT(s.balances.front(), s.loanAmount);
  // Guards the look at index 12, which is period 13, the first of the second year.
  ASSERT_GT(s.payments.size(), 13u);
  EXPECT_LT(s.payments.front(), s.payments.at(12)) << "the payment rises in the second year";
}

TEST(ChartAxes, TicksOfOneTwoOrFiveTakeInTheValuesWithZeroOnATick) {
  struct Case {
    std::int64_t low, high;
    // In these cases this bounds the intervals, not the tick lines: -200000 to 1000000 by 200000
    // makes six intervals and seven ticks. For 0 to 7 with at most 5, a step of 1 would need seven
    // intervals, so the step is 2 and the top becomes 8. An empty range still gets a height of 1.
    int most;
    AxisTicks expected;
  };
  const Case cases[] = {
      {0, 15000000, 6, {0, 15000000, 5000000}},
      {0, 10000000, 6, {0, 10000000, 2000000}},
      {-7774, 1000000, 6, {-200000, 1000000, 200000}},
      {0, 0, 6, {0, 1, 1}},
      {0, 7, 5, {0, 8, 2}},  // the top rounded up to a tick
  };
  for (const Case& c : cases) {
    const AxisTicks t = axisTicks(c.low, c.high, c.most);
    EXPECT_EQ(t.low, c.expected.low) << c.low << ".." << c.high;
    EXPECT_EQ(t.high, c.expected.high) << c.low << ".." << c.high;
    EXPECT_EQ(t.step, c.expected.step) << c.low << ".." << c.high;
  }
}

// The last payment leaves the scale only when it is more than twice the highest of the others: 2 *
// 80327 = 160654 is still drawn, one cent more is not. With a single payment there is nothing to
// compare it with, so it sets the top itself.
TEST(ChartAxes, ABalloonPaymentIsNamedAboveTheScaleOfTheOthers) {
  struct Case {
    std::vector<std::int64_t> payments;
    std::int64_t top;
    bool above;
  };
  const Case cases[] = {
      {{73376, 80327, 86551, 1958678}, 86551, true},  // a step loan whose last row leaves a balloon
      {{73376, 80327, 86551, 86551}, 86551, false},
      {{73376, 80327, 160654}, 160654, false},  // twice the highest other is still drawn
      {{73376, 80327, 160655}, 80327, true},
      {{87451, 30012}, 87451, false},  // a smaller last payment
      {{50000}, 50000, false},
      {{}, 0, false},
  };
  for (const Case& c : cases) {
    const PaymentScale scale = paymentScale(c.payments);
    // The message checks for an empty list because back() on an empty vector is undefined.
    EXPECT_EQ(scale.top, c.top) << c.payments.size() << " payments, last "
                                << (c.payments.empty() ? 0 : c.payments.back());
    EXPECT_EQ(scale.lastAboveScale, c.above) << c.payments.size() << " payments";
  }
}

// Money is given in cents and rates in thousandths of a percent. The minus goes before the dollar
// sign, and the largest amount here does not fit in 32 bits.
TEST(ChartAxes, LabelsInTheMoneyAndRateForms) {
  EXPECT_EQ(moneyLabel(15000000), "$150,000.00");
  EXPECT_EQ(moneyLabel(0), "$0.00");
  EXPECT_EQ(moneyLabel(-7774), "-$77.74");
  EXPECT_EQ(moneyLabel(99999999999), "$999,999,999.99");
  EXPECT_EQ(rateLabel(7125), "7.125%");
  EXPECT_EQ(rateLabel(0), "0.000%");
  EXPECT_EQ(rateLabel(12000), "12.000%");
}

}  // namespace
}  // namespace kv::worksheet
