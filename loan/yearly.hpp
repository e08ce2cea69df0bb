#pragma once
/// The loan year by year: what each year of payments paid, and the balance at its end.

#include "loan/loan_outcome.hpp"

#include <cstdint>
#include <vector>

namespace kv::loan {

/// One year of the schedule, money in cents.
struct YearFigures {
  int year = 0;  ///< the loan year (1, 2, ...) or, for a loan with dates, the calendar year
  int firstPeriod = 0, lastPeriod = 0;
  std::int64_t principal = 0, interest = 0, insurance = 0, extra = 0;
  std::int64_t payments = 0;  ///< the payments (principal and interest) of the year
  std::int64_t balance = 0;   ///< at the year's end
  /// Through the year's end: the principal paid off (extras included) and the interest paid.
  std::int64_t principalToDate = 0, interestToDate = 0;
};

struct YearlySummary {
  bool calendarYears = false;  ///< the years are the due dates' calendar years
  std::vector<YearFigures> years;
};

/// Loan years of 12 payments (26 bi-weekly), or calendar years when every period has its due date.
YearlySummary yearlySummaryOf(const LoanOutcome& loan);

}  // namespace kv::loan
