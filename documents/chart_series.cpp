/*
 * Reduces a computed loan to the figures a chart needs, in one pass over the schedule: a balance
 * for each row, a payment for each row where the payment can move, and sums by year.
 * paymentChanges decides whether the payments series is filled, chartSeriesOf builds the whole,
 * and chartPeriods measures the finished series. Amounts and rates stay integers throughout.
 */
#include "documents/chart_series.hpp"

#include "loan/calculation_types.hpp"

#include <algorithm>

namespace kv::documents {

namespace {

namespace box = loan::box;

constexpr int kBiweeklyPeriodsPerYear = 26;

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

bool paymentChanges(const loan::CalculationTypes& types) {
  for (int k : {box::kAdjustable, box::kGem, box::kEqual, box::kStepRate, box::kBuydown, box::kGpm1, box::kGpm2,
                box::kGpm3, box::kGpm4, box::kGpm5}) {
    if (types.ticked(k)) return true;
  }
  return false;
}

ChartSeries chartSeriesOf(const loan::LoanTerms& terms, const loan::Results& results) {
  ChartSeries c;
  for (const std::string& description : terms.description) {
    std::string line = trimmed(description);
    if (line.find_first_not_of(' ') != std::string::npos) c.title.push_back(std::move(line));
  }
  c.loanTypeName = trimmed(loan::loanTypeName(terms.types));
  c.periodsPerYear = terms.types.ticked(box::kBiweekly) ? kBiweeklyPeriodsPerYear : 12;
  c.loanAmount = terms.loanAmount.units();
  c.payment = results.payment;
  c.firstPayment = results.schedule.empty() ? 0 : results.schedule.front().payment;
  c.rate = terms.noteRate.units();
  c.termMonths = static_cast<int>(terms.termMonths.units());

  const bool changes = paymentChanges(terms.types);
  for (const loan::ScheduleRow& row : results.schedule) {
    c.balances.push_back(row.balance);
    if (changes) c.payments.push_back(row.payment);
    // Periods count from 1: at 12 a year, period 12 gives 11 / 12 + 1 = 1 and period 13 gives 2.
    // Only the last year is compared, so the rows must come in period order.
    const int year = (row.period - 1) / c.periodsPerYear + 1;
    if (c.years.empty() || c.years.back().year != year) c.years.push_back(YearSums{year, 0, 0, 0, 0});
    YearSums& y = c.years.back();
    y.extra += row.extra;
    y.principal += row.principal;
    y.interest += row.interest;
    y.insurance += row.insurance;
    if (row.insurance != 0) c.insurance = true;
  }
  if (terms.types.ticked(box::kAdjustable)) c.ratePath = results.ratePath;
  if (results.hasExtras) {
    c.extras = true;
    c.balancesWithout = results.balancesWithout;
    c.totalExtra = results.totalExtra;
    // Without minus with, so a gain is positive: 360 periods cut to 300 save 60.
    c.periodsSaved = results.withoutExtra.finalPeriod - results.finalPeriod;
    c.interestSaved = results.withoutExtra.totalInterest - results.totalInterest;
  }
  return c;
}

int chartPeriods(const ChartSeries& series) {
  return static_cast<int>(std::max(series.balances.size(), series.balancesWithout.size()));
}

}  // namespace kv::documents
