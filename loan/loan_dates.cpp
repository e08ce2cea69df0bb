/*
 * Parses, prints and checks six-digit dates and works out when payments fall due. Text becomes a
 * date through calendarDate alone, whose empty result stands for no date as well as for a bad one;
 * isDateOrNone tells the two apart by the text 000000. Nothing is kept between calls.
 */
#include "loan/loan_dates.hpp"

#include <algorithm>
#include <cstdio>

namespace kv::loan {

namespace {

using namespace std::chrono;

bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int twoDigits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

// Sixteen characters hold the longest form, the ten of YYYY-MM-DD, with its terminator.
std::string printed(const char* format, int a, int b, int c) {
  char out[16];
  std::snprintf(out, sizeof out, format, a, b, c);
  return out;
}

}  // namespace

std::optional<CalendarDate> calendarDate(std::string_view d) {
  // Length and digits are settled first, because twoDigits reads fixed positions and checks
  // nothing itself.
  if (d.size() != 6 || !allDigits(d) || d == "000000") return std::nullopt;
  const int yy = twoDigits(d, 4);
  const CalendarDate date{year{yy < 60 ? 2000 + yy : 1900 + yy}, month{static_cast<unsigned>(twoDigits(d, 0))},
                          day{static_cast<unsigned>(twoDigits(d, 2))}};
  if (!date.ok()) return std::nullopt;
  return date;
}

bool isDateOrNone(std::string_view d) { return d == "000000" || calendarDate(d).has_value(); }

std::string isoDate(CalendarDate date) {
  return printed("%04d-%02d-%02d", static_cast<int>(date.year()), static_cast<int>(unsigned(date.month())),
                 static_cast<int>(unsigned(date.day())));
}

std::string shortDate(CalendarDate date) {
  return printed("%02d/%02d/%02d", static_cast<int>(unsigned(date.month())), static_cast<int>(unsigned(date.day())),
                 static_cast<int>(date.year()) % 100);
}

std::string sixDigitDate(CalendarDate date) {
  return printed("%02d%02d%02d", static_cast<int>(unsigned(date.month())), static_cast<int>(unsigned(date.day())),
                 static_cast<int>(date.year()) % 100);
}

CalendarDate dueDate(CalendarDate first, int period, PaymentInterval interval) {
  if (interval == PaymentInterval::Biweekly) return CalendarDate{sys_days(first) + days{14 * (period - 1)}};
  // Steps the month from the first payment and clamps the day afresh for this period, so a short
  // month leaves no trace: a first payment on 01/31/23 gives 02/28/23 for period 2 and 03/31/23
  // for period 3.
  const year_month month = year_month(first.year(), first.month()) + months{period - 1};
  const day last = year_month_day_last(month.year(), month_day_last(month.month())).day();
  return CalendarDate{month.year(), month.month(), std::min(first.day(), last)};
}

std::optional<LoanDatesFault> checkLoanDates(const LoanDates& dates, std::int64_t loanAmount) {
  if (!isDateOrNone(dates.loanDate)) return LoanDatesFault::LoanDate;
  if (!isDateOrNone(dates.firstPaymentDate)) return LoanDatesFault::FirstPaymentDate;
  const auto loan = calendarDate(dates.loanDate);
  const auto first = calendarDate(dates.firstPaymentDate);
  // Needs both dates; a first payment on the loan date itself passes.
  if (loan && first && sys_days(*first) < sys_days(*loan)) return LoanDatesFault::FirstPaymentTooEarly;
  // with no Loan Amount yet there is nothing to weigh the charge against: the entry checks refuse that first
  if (dates.prepaidFinanceCharge != 0 && loanAmount != 0 && dates.prepaidFinanceCharge >= loanAmount) {
    return LoanDatesFault::Charge;
  }
  return std::nullopt;
}

}  // namespace kv::loan
