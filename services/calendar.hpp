#pragma once
/// Six-digit MMDDYY dates inside the window 1960 to 2059, and their day numbers.

#include <array>
#include <cstdint>
#include <optional>

namespace kv::services {

/// Days before each month, January first.
inline constexpr std::array<int, 12> kDaysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
/// Days a month may have; February always 29, whatever the year.
inline constexpr std::array<int, 12> kDaysInMonth{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

/// Years after 1900 that a two-digit year can stand for.
inline constexpr int kFirstYear = 60;
inline constexpr int kLastYear = 159;

struct CalendarDate {
  int month = 0;           // 1 to 12
  int day = 0;             // 1 to the month's days of kDaysInMonth
  int yearsAfter1900 = 0;  // kFirstYear to kLastYear
};

/// A year below 60 is one of the 2000s.
constexpr int windowYear(int twoDigitYear) { return twoDigitYear < 60 ? twoDigitYear + 100 : twoDigitYear; }

/// Every fourth year is a leap year inside the window, 2000 included.
constexpr bool isLeapYear(int yearsAfter1900) { return yearsAfter1900 % 4 == 0; }

/// The date of the six digits MMDDYY, or nullopt for a month outside 1 to 12 or a day outside the month.
std::optional<CalendarDate> dateFromDigits(std::int64_t mmddyy);

/// MMDDYY, the year as the last two digits of 1900 + yearsAfter1900.
std::int64_t digitsFromDate(const CalendarDate& date);

/// Consecutive days have consecutive numbers; 29 February of a common year is numbered as 1 March.
std::int64_t dayNumber(const CalendarDate& date);

/// The date with that day number, or nullopt outside 1 January 1960 to 31 December 2059.
std::optional<CalendarDate> dateOfDayNumber(std::int64_t number);

}  // namespace kv::services
