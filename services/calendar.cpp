/*
 * Converts between six-digit dates, calendar dates and day numbers. dateOfDayNumber inverts
 * dayNumber by searching down through years and months with the same formula, so the two must
 * change together.
 */
#include "services/calendar.hpp"

namespace kv::services {

namespace {

std::int64_t firstDayOfYear(int yearsAfter1900) { return dayNumber(CalendarDate{1, 1, yearsAfter1900}); }

int daysBefore(int month, int yearsAfter1900) {
  const int before = kDaysBeforeMonth[static_cast<std::size_t>(month - 1)];
  return before + (month > 2 && isLeapYear(yearsAfter1900) ? 1 : 0);
}

}  // namespace

std::optional<CalendarDate> dateFromDigits(std::int64_t mmddyy) {
  if (mmddyy < 0 || mmddyy > 999999) return std::nullopt;
  const int month = static_cast<int>(mmddyy / 10000);
  const int day = static_cast<int>(mmddyy / 100 % 100);
  const int year = static_cast<int>(mmddyy % 100);
  if (month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > kDaysInMonth[static_cast<std::size_t>(month - 1)]) return std::nullopt;
  return CalendarDate{month, day, windowYear(year)};
}

std::int64_t digitsFromDate(const CalendarDate& date) {
  return std::int64_t{date.month} * 10000 + date.day * 100 + (1900 + date.yearsAfter1900) % 100;
}

std::int64_t dayNumber(const CalendarDate& date) {
  const std::int64_t y = date.yearsAfter1900;
  const int early = date.month <= 2 && isLeapYear(date.yearsAfter1900) ? 1 : 0;
  // y / 4 + 1 counts leap days up to and including this year's; `early` takes this year's back in
  // January and February. 1 January 1960 is 21900 + 0 + 1 + 15 + 1 - 1 = 21916.
  return 365 * y + kDaysBeforeMonth[static_cast<std::size_t>(date.month - 1)] + date.day + y / 4 + 1 - early;
}

std::optional<CalendarDate> dateOfDayNumber(std::int64_t number) {
  if (number < firstDayOfYear(kFirstYear) || number >= firstDayOfYear(kLastYear + 1)) return std::nullopt;
  // The range check above guarantees that the search stops by kFirstYear.
  int year = kLastYear;
  while (firstDayOfYear(year) > number) --year;
  const int dayOfYear = static_cast<int>(number - firstDayOfYear(year)) + 1;
  // January has 0 days before it, so the search ends there at the latest. Day 60 of a leap year
  // stops at February and gives the 29th.
  int month = 12;
  while (daysBefore(month, year) >= dayOfYear) --month;
  return CalendarDate{month, dayOfYear - daysBefore(month, year), year};
}

}  // namespace kv::services
