// The borrower's summary from the engine's figures: the four figures, the schedule's groups with their first
// due dates, the payoff, and the lines every front shows.
#include "loan/disclosure.hpp"

#include <gtest/gtest.h>

namespace kv::loan {
namespace {

// 100,000.00 at 10.5 % over 360 months as the engine figures it with its default premium: 360 payments of
// 914.74 (329,306.40) and 5,459.52 of premiums, one payment-stream row of 334,765.92.
DisclosureInput fixedLoan() {
  DisclosureInput in;
  in.loanAmount = 10000000;
  // Dates are written month, day, year in two digits each. The second is the first payment date,
  // from which due dates are counted, and the last value is the 2,000.00 charge that lowers the
  // amount financed.
  in.dates = LoanDates{"010127", "031527", 200000};
  in.annualPercentageRate = 10844;
  // Number of payments, their total with premiums, one payment without its premium, and the first
  // period. The total exceeds 360 * 914.74 by the 5,459.52 of premiums.
  in.groups = {PaymentGroup{360, 33476592, 91474, 1}};
  in.totalInsurance = 545952;
  in.firstInsurance = 2079;
  in.finalPeriod = 360;
  return in;
}

TEST(Disclosure, TheFourFiguresOfTheFixedLoanWithACharge) {
  const Disclosure d = disclosureOf(fixedLoan());
  EXPECT_EQ(d.amountFinanced, 9800000);    // 100,000.00 - 2,000.00
  EXPECT_EQ(d.totalOfPayments, 33476592);  // 329,306.40 + 5,459.52
  EXPECT_EQ(d.financeCharge, 23676592);    // 334,765.92 - 98,000.00
  EXPECT_EQ(d.annualPercentageRate, 10844);
  ASSERT_EQ(d.schedule.size(), 1u);
  EXPECT_EQ(isoDate(*d.schedule[0].firstDue), "2027-03-15");
  EXPECT_EQ(isoDate(*d.payoffDate), "2057-02-15");  // 359 months after the first payment
}

TEST(Disclosure, GroupsStartWhereTheOnesBeforeEndAndAreDatedFromTheFirstPayment) {
  DisclosureInput in = fixedLoan();
  in.dates = LoanDates{"123126", "013127", 0};
  in.annualPercentageRate.reset();
  // The first periods continue the counts, 1, 13 and 25, and the last group ends at 24 + 326 =
  // 350. The totals add up to 321,906.55.
  in.groups = {{12, 905412, 73376, 1}, {12, 990252, 80462, 13}, {326, 30294991, 91474, 25}};
  in.finalPeriod = 350;
  const Disclosure d = disclosureOf(in);
  EXPECT_EQ(d.totalOfPayments, 32190655);
  EXPECT_EQ(d.financeCharge, 22190655);
  ASSERT_EQ(d.schedule.size(), 3u);
  // Period 13 is counted twelve months from the first payment, not from the due date before it, so
  // a short February in between does not pull the day away from the 31st.
  EXPECT_EQ(isoDate(*d.schedule[1].firstDue), "2028-01-31");
  EXPECT_EQ(isoDate(*d.schedule[2].firstDue), "2029-01-31");
  EXPECT_EQ(isoDate(*d.payoffDate), "2056-02-29");  // the 31st falls on February's last day

  const std::vector<std::string> lines = disclosureLines(d);
  const std::vector<std::string> want{
      "ANNUAL PERCENTAGE RATE  not figured  it needs a first payment date",
      "FINANCE CHARGE           221,906.55  the dollars the credit will cost",
      "AMOUNT FINANCED          100,000.00  the credit provided to you",
      "TOTAL OF PAYMENTS        321,906.55  paid when all payments are made",
      "",
      "PAYMENT SCHEDULE",
      "   12 payments of       733.76  monthly from 01/31/2027",
      "   12 payments of       804.62  monthly from 01/31/2028",
      "  326 payments of       914.74  monthly from 01/31/2029",
      "  each with its mortgage insurance premium (20.79 at first),",
      "  5,459.52 in all",
      "",
      "PAYOFF DATE              02/29/2056  the last payment, period 350",
  };
  EXPECT_EQ(lines, want);
  for (const std::string& line : lines) EXPECT_LE(line.size(), kDisclosureWidth) << line;
}

TEST(Disclosure, WithoutDatesTheScheduleCountsPeriodsAndALongOneIsCutToFit) {
  DisclosureInput in = fixedLoan();
  in.dates = LoanDates{};
  in.groups.clear();
  // Eleven groups of 12 and one of 228 starting at period 133 make 360. Payments one cent apart
  // let a line be traced back to its group.
  for (int k = 0; k < 12; ++k) in.groups.push_back({k < 11 ? 12 : 228, 100000, 80000 + k, 1 + 12 * k});
  in.totalInsurance = 0;
  const Disclosure d = disclosureOf(in);
  EXPECT_FALSE(d.payoffDate.has_value());
  EXPECT_EQ(d.amountFinanced, 10000000);
  const std::vector<std::string> all = disclosureLines(d);
  EXPECT_EQ(all[6], "   12 payments of       800.00  periods 1 to 12");
  EXPECT_EQ(all.back(), "LAST PAYMENT             period 360  dates need a first payment date");
  // Fourteen lines leave room for five groups: six lines stand above them, and the count of groups
  // left out, a blank and the last payment follow. Five shown and seven counted make the twelve.
  const std::vector<std::string> cut = disclosureLines(d, 14);
  ASSERT_EQ(cut.size(), 14u);
  EXPECT_EQ(cut[10], "   12 payments of       800.04  periods 49 to 60");
  EXPECT_EQ(cut[11], "  and 7 more payment groups");
  EXPECT_EQ(cut.back(), all.back());
}

// The 332nd payment falls 331 * 14 = 4,634 days after 01/07/2027, which is 09/15/2039. A group of
// one payment shows its due date instead of a rhythm, and "payment" is padded to keep the columns
// aligned.
TEST(Disclosure, ABiweeklyLoansLastPaymentIsDatedFourteenDaysOn) {
  DisclosureInput in;
  in.loanAmount = 5000000;
  in.dates.firstPaymentDate = "010727";
  in.interval = PaymentInterval::Biweekly;
  in.groups = {{331, 8393167, 25357, 1}, {1, 6856, 6856, 332}};
  in.finalPeriod = 332;
  const Disclosure d = disclosureOf(in);
  const std::vector<std::string> lines = disclosureLines(d);
  EXPECT_EQ(lines[6], "  331 payments of       253.57  every 14 days from 01/07/2027");
  EXPECT_EQ(lines[7], "    1 payment  of        68.56  due 09/15/2039");
  EXPECT_EQ(isoDate(*d.payoffDate), "2039-09-15");
}

}  // namespace
}  // namespace kv::loan
