/*
 * Tests the date service on its fixed-length character record, and the calendar beneath it. Each
 * table case builds a record, has it served in place and compares both dates, the count and the
 * status afterwards. The inputs select the work: a usable second date asks for the difference,
 * otherwise a count other than zero is added to the first date. The calendar test then walks day
 * by day through the whole range of years.
 */
#include "services/calendar.hpp"
#include "services/date_service.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

namespace kv::services {
namespace {

using DateBytes = std::array<unsigned char, date_request::kSize>;

// Negative day counts carry the sign in the last byte, 0x20 + digit: ' ' is -0, '!' is -1, '"' is -2.

DateBytes dateRequest(std::string_view first, std::string_view second, std::string_view count) {
  // The parts must be 6, 6 and 5 characters long, which with the status fills the record. The
  // closing "?" is neither of the two expected status values, so a status that was not written
  // shows up as a failure.
  DateBytes r{};
  const std::string all = std::string(first) + std::string(second) + std::string(count) + "?";
  std::copy_n(all.begin(), r.size(), r.begin());
  return r;
}

// Cuts the raw characters out of the record, so signs and stray letters are compared exactly as
// they stand.
std::string field(const DateBytes& r, const FieldInfo& f) {
  const ConstBytes b = bytesOf(ConstBytes{r}, f);
  return {b.begin(), b.end()};
}

// A case lists inputs first, then what the record must hold after the call. The first date has no
// expected value of its own because it has to come back unchanged.
struct DateCase {
  const char* id;
  const char* first;
  const char* second;
  const char* count;
  const char* expectedSecond;
  const char* expectedCount;
  char expectedStatus;
};
// Found by GoogleTest through the namespace of DateCase; failures then show the id instead of raw
// bytes.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.id; }

// Years 60 to 99 belong to 1960 to 1999, and 00 to 59 to 2000 to 2059. From 030192 back to 022892
// is two days because 1992 has a 29 February, hence the count 0000" for -2. An addition that
// leaves the window gives status E, a second date of zeros and an untouched count.
constexpr DateCase kDateCases[] = {
    // difference
    {"diffYear", "010190", "010191", "00000", "010191", "00365", ' '},
    {"diffLeapYear", "010192", "010193", "00000", "010193", "00366", ' '},
    {"diffOverLeapDay", "022892", "030192", "00000", "030192", "00002", ' '},
    {"diffBackwards", "030192", "022892", "00000", "022892", "0000\"", ' '},
    {"diffInto2000", "010199", "010100", "00000", "010100", "00365", ' '},
    {"diffDecade", "010190", "010100", "00000", "010100", "03652", ' '},
    {"diffSameDay", "010100", "010100", "00000", "010100", "00000", ' '},
    {"diffFromLeapDay", "022992", "030192", "00000", "030192", "00001", ' '},
    {"diffCommonYearLeapDayIsMarch1", "022990", "030190", "00000", "030190", "00000", ' '},
    {"diffWholeWindow", "010160", "123159", "00000", "123159", "36524", ' '},
    // add
    {"addOverYearEnd", "123190", "000000", "00001", "010191", "00001", ' '},
    {"addIntoFebruary", "010190", "000000", "00031", "020190", "00031", ' '},
    {"addOntoLeapDay", "022892", "000000", "00001", "022992", "00001", ' '},
    {"subtractOntoLeapDay", "030192", "000000", "0000!", "022992", "0000!", ' '},
    {"subtractCommonYear", "030191", "000000", "0000!", "022891", "0000!", ' '},
    {"addLeapYear", "010192", "000000", "00366", "010193", "00366", ' '},
    {"add2000IsLeap", "022800", "000000", "00001", "022900", "00001", ' '},
    {"addWindowEnd", "123058", "000000", "00366", "123159", "00366", ' '},
    {"addPastWindowEnd", "123159", "000000", "00001", "000000", "00001", 'E'},
    {"subtractBeforeWindow", "010160", "000000", "0000!", "000000", "0000!", 'E'},
    {"addHugeCount", "010190", "000000", "99999", "000000", "99999", 'E'},
    // invalid first date: nothing else is looked at
    {"month13", "130190", "010191", "00000", "010191", "00000", 'E'},
    {"month00", "000190", "010191", "00000", "010191", "00000", 'E'},
    {"day00", "010090", "010191", "00000", "010191", "00000", 'E'},
    {"february30", "023090", "010191", "00000", "010191", "00000", 'E'},
    {"april31", "043190", "010191", "00000", "010191", "00000", 'E'},
    {"firstNonDigit", "01A190", "01x191", "0000x", "01x191", "0000x", 'E'},
    // an invalid second date in a difference leaves the count alone
    {"secondMonth13", "010190", "130191", "00007", "130191", "00007", 'E'},
    {"secondFebruary30", "010190", "023091", "00000", "023091", "00000", 'E'},
    // a second date that is not six digits is no second date
    {"secondNonDigitAdds", "010190", "0101X1", "00031", "020190", "00031", ' '},
    {"secondNonDigitNothingAsked", "010190", "0101X1", "00000", "000000", "00000", ' '},
    {"countNonDigitNothingAsked", "010190", "000000", "0A031", "000000", "00000", ' '},
    {"countSignInsideIsNotDigits", "010190", "010191", "0!000", "010191", "00365", ' '},
    {"negativeZeroCountAsksNothing", "010190", "000000", "0000 ", "000000", "0000 ", ' '},
    // nothing asked: only a 29 February that its year lacks is flagged
    {"leapDayCommonYearAlone", "022990", "000000", "00000", "000000", "00000", 'E'},
    {"leapDayLeapYearAlone", "022992", "000000", "00000", "000000", "00000", ' '},
};

class DateService : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateService, DatesCountAndStatus) {
  const DateCase& c = GetParam();
  // A changeable copy, since the service writes its answer into the same bytes.
  auto request = dateRequest(c.first, c.second, c.count);
  serveDateRequest(request);
  EXPECT_EQ(field(request, date_request::firstDate.info), c.first) << c.id;
  EXPECT_EQ(field(request, date_request::secondDate.info), c.expectedSecond) << c.id;
  EXPECT_EQ(field(request, date_request::dayCount.info), c.expectedCount) << c.id;
  EXPECT_EQ(readChar(ConstBytes{request}, date_request::status), c.expectedStatus) << c.id;
}

INSTANTIATE_TEST_SUITE_P(Cases, DateService, ::testing::ValuesIn(kDateCases),
                         [](const auto& i) { return std::string(i.param.id); });

// Every day of the window turns into a date and back into the same day number, one after the other.
TEST(Calendar, DayNumbersRunWithoutGapsAcrossTheWindow) {
  // Written without the leading zero of 010160, which would make the literal octal in C++.
  const auto first = dateFromDigits(10160);  // 1 January 1960
  ASSERT_TRUE(first);
  std::int64_t n = dayNumber(*first);
  std::int64_t days = 0;
  // Ends when dateOfDayNumber has no date for the number, which happens after the last day of the
  // window. Number and counter advance together, so days holds how many dates were found.
  for (auto d = dateOfDayNumber(n); d; d = dateOfDayNumber(++n), ++days) {
    const auto back = dateFromDigits(digitsFromDate(*d));
    // Asserts rather than expects, so that one wrong day stops the walk instead of filling the log
    // with thousands of failures.
    ASSERT_TRUE(back) << "day " << n;
    ASSERT_EQ(dayNumber(*back), n) << "date " << digitsFromDate(*d);
  }
  // Catches a walk that stops early or runs on, which the checks inside the loop cannot see: 100 *
  // 365 + 25 = 36525.
  EXPECT_EQ(days, 36525);  // 100 years, 25 of them leap years
}

}  // namespace
}  // namespace kv::services
