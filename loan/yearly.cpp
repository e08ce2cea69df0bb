/*
 * Folds the periods, in schedule order, into one row per year; sums restart with each row, while
 * the to-date totals run on across rows.
 */
#include "loan/yearly.hpp"

namespace kv::loan {

YearlySummary yearlySummaryOf(const LoanOutcome& loan) {
  YearlySummary summary;
  // Judged by the first period alone: if it has a due date, every later one must have one too.
  summary.calendarYears = !loan.periods.empty() && loan.periods.front().due.has_value();
  const int perYear = loan.paymentsAYear();
  std::int64_t principalToDate = 0, interestToDate = 0;
  for (const PeriodFigures& p : loan.periods) {
    // At 12 a year, period 12 gives 11 / 12 + 1 = 1 and period 13 gives 2.
    const int year = summary.calendarYears ? static_cast<int>(p.due->year()) : (p.period - 1) / perYear + 1;
    if (summary.years.empty() || summary.years.back().year != year) {
      summary.years.push_back(YearFigures{.year = year, .firstPeriod = p.period});
    }
    YearFigures& y = summary.years.back();
    y.lastPeriod = p.period;
    y.principal += p.principal;
    y.interest += p.interest;
    y.insurance += p.insurance;
    y.extra += p.extra;
    y.payments += p.payment;
    y.balance = p.balance;
    principalToDate += p.principal + p.extra;
    interestToDate += p.interest;
    y.principalToDate = principalToDate;
    y.interestToDate = interestToDate;
  }
  return summary;
}

}  // namespace kv::loan
