// Dates on the calendar: six-digit dates read in the date service's window, each period's due date, and the
// checks of the dates screen.
#include "loan/loan_dates.hpp"

#include <gtest/gtest.h>

namespace kv::loan {
namespace {

using namespace std::chrono;

// The window runs from 1960 to 2059: 010160 reads as 1960-01-01 and 123159 as 2059-12-31. The leap
// day is judged on the full year, so 022900 is a day (2000 is a leap year) and 022923 is not.
TEST(LoanDates, SixDigitDatesAreDaysOfTheCalendarInTheWindow) {
  struct Case {
    const char* mmddyy;
    const char* iso;  // empty: not a date
  };
  const Case cases[] = {
      {"031527", "2027-03-15"}, {"022924", "2024-02-29"},
      {"022900", "2000-02-29"}, {"022960", "1960-02-29"},
      {"123159", "2059-12-31"}, {"010160", "1960-01-01"},
      {"022923", ""},           {"023027", ""},
      {"133127", ""},           {"003127", ""},
      {"013227", ""},           {"000000", ""},
      {"0101a7", ""},           {"01012", ""},
      {"0101270", ""},
  };
  for (const Case& c : cases) {
    const auto date = calendarDate(c.mmddyy);
    // A refused text gives an empty optional, compared here as an empty string; an accepted one
    // must also turn back into the same six digits.
    EXPECT_EQ(date ? isoDate(*date) : std::string(), c.iso) << c.mmddyy;
    if (date) {
      EXPECT_EQ(sixDigitDate(*date), c.mmddyy);
    }
  }
  // calendarDate refuses 000000, but this check accepts it as no date given; an impossible day is
  // refused by both.
  EXPECT_TRUE(isDateOrNone("000000"));
  EXPECT_FALSE(isDateOrNone("022923"));
  EXPECT_EQ(shortDate(*calendarDate("030527")), "03/05/27");
}

TEST(LoanDates, MonthlyPaymentsFallOnTheFirstPaymentsDayOrTheMonthsLastDay) {
  struct Case {
    const char* first;
    int period;
    const char* due;
  };
  // Period 1 is the first payment itself. A short month does not shift the later ones: from 31
  // January, period 2 is cut to 28 February but period 3 is 31 March again. A due date may also
  // pass the end of the six-digit window, as 2060-01-30 does.
  const Case cases[] = {
      {"013127", 1, "2027-01-31"},   {"013127", 2, "2027-02-28"},  {"013127", 3, "2027-03-31"},
      {"013127", 4, "2027-04-30"},   {"013127", 14, "2028-02-29"}, {"083127", 2, "2027-09-30"},
      {"121527", 2, "2028-01-15"},   {"022928", 13, "2029-02-28"}, {"022928", 49, "2032-02-29"},
      {"031527", 360, "2057-02-15"}, {"113059", 2, "2059-12-30"},  {"113059", 3, "2060-01-30"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isoDate(dueDate(*calendarDate(c.first), c.period, PaymentInterval::Monthly)), c.due)
        << c.first << " period " << c.period;
  }
}

TEST(LoanDates, BiweeklyPaymentsFallEveryFourteenDays) {
  const CalendarDate first = *calendarDate("010727");
  // Period n falls 14 x (n - 1) days after the first, so period 2 is 7 January plus 14 days.
  EXPECT_EQ(isoDate(dueDate(first, 2, PaymentInterval::Biweekly)), "2027-01-21");
  // a year of 26 payments spans 350 days; the 27th falls a day short of the first's anniversary
  EXPECT_EQ(isoDate(dueDate(first, 26, PaymentInterval::Biweekly)), "2027-12-23");
  EXPECT_EQ(isoDate(dueDate(first, 27, PaymentInterval::Biweekly)), "2028-01-06");
  // across 29 February of a leap year
  EXPECT_EQ(isoDate(dueDate(*calendarDate("022028"), 2, PaymentInterval::Biweekly)), "2028-03-05");
  EXPECT_EQ(isoDate(dueDate(*calendarDate("022027"), 2, PaymentInterval::Biweekly)), "2027-03-06");
}

TEST(LoanDates, TheChecksNameTheFirstFieldInError) {
  constexpr std::int64_t kAmount = 10000000;
  struct Case {
    const char* id;
    LoanDates dates;
    std::optional<LoanDatesFault> fault;
  };
  using F = LoanDatesFault;
  // When several fields are wrong, the loan date is told before the first payment date. Order in
  // time is judged on whole dates: 123199 is 1999 and so comes before 010100, which is 2000,
  // though its digits sort after. A charge equal to the amount is already refused.
  const Case cases[] = {
      {"nothing", {}, std::nullopt},
      {"both", {"010127", "031527", 200000}, std::nullopt},
      {"sameDay", {"031527", "031527", 0}, std::nullopt},
      {"firstPaymentAlone", {"000000", "031527", 0}, std::nullopt},
      {"loanDateNoSuchDay", {"022927", "031527", 0}, F::LoanDate},
      {"firstPaymentNoSuchDay", {"010127", "023127", 0}, F::FirstPaymentDate},
      {"bothWrongLoanDateFirst", {"130127", "023127", 0}, F::LoanDate},
      {"firstPaymentBefore", {"031527", "031427", 0}, F::FirstPaymentTooEarly},
      {"beforeAcrossTheCentury", {"010100", "123199", 0}, F::FirstPaymentTooEarly},
      {"chargeIsTheAmount", {"010127", "031527", kAmount}, F::Charge},
      {"chargeAboveTheAmount", {"000000", "000000", kAmount + 1}, F::Charge},
      {"chargeJustBelow", {"000000", "000000", kAmount - 1}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(checkLoanDates(c.dates, kAmount), c.fault) << c.id;
  // A zero amount switches the charge check off; otherwise this 2,000.00 would be refused.
  EXPECT_EQ(checkLoanDates({"000000", "000000", 200000}, 0), std::nullopt) << "no Loan Amount typed yet";
}

}  // namespace
}  // namespace kv::loan
