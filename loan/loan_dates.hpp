#pragma once
/// A loan's dates on the calendar: the six-digit dates checked, each period's due date, ISO and screen
/// forms. Values only, nothing of screens, so every front shares them.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv::loan {

using CalendarDate = std::chrono::year_month_day;

/// MMDDYY in the date service's window (a year below 60 is in the 2000s, else the 1900s); nothing for
/// "000000" and for anything that is not a day of the calendar (30 February, 29 February of 2023, month 13).
std::optional<CalendarDate> calendarDate(std::string_view mmddyy);

/// "000000" (no date) or a day of the calendar.
bool isDateOrNone(std::string_view mmddyy);

/// YYYY-MM-DD.
std::string isoDate(CalendarDate date);
/// MM/DD/YY, as the date form shows a date.
std::string shortDate(CalendarDate date);
/// MMDDYY.
std::string sixDigitDate(CalendarDate date);

/// How far apart the payments fall.
enum class PaymentInterval {
  Monthly,   ///< the first payment's day of each month, or the month's last day when it has fewer
  Biweekly,  ///< every 14 days
};

/// The due date of `period` (1 is the first payment).
CalendarDate dueDate(CalendarDate firstPayment, int period, PaymentInterval interval);

/// The loan's dates and charge as entered: MMDDYY or "000000", the charge in cents.
struct LoanDates {
  std::string loanDate = "000000";
  std::string firstPaymentDate = "000000";
  std::int64_t prepaidFinanceCharge = 0;

  bool any() const { return loanDate != "000000" || firstPaymentDate != "000000" || prepaidFinanceCharge != 0; }
};

/// Why the dates and charge are refused, in the order they are checked.
enum class LoanDatesFault {
  LoanDate,              ///< not a date
  FirstPaymentDate,      ///< not a date
  FirstPaymentTooEarly,  ///< before the loan date
  Charge,                ///< not less than the loan amount, which would leave nothing financed
};

/// The first fault, or nothing; `loanAmount` in cents (zero: not entered yet, the charge is not weighed).
std::optional<LoanDatesFault> checkLoanDates(const LoanDates& dates, std::int64_t loanAmount);

}  // namespace kv::loan
