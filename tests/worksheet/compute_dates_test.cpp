// A loan with dates: F3 asks for request "A" with the dates and the charge; the viewer dates every period and
// shows the borrower's summary after the totals.
#include "compute_fixture.hpp"

#include "screens/kva001d.hpp"
#include "screens/kva001i.hpp"
#include "screens/kva001s.hpp"

namespace kv::worksheet::testing {
namespace {

namespace d = screens::kva001d;
// In cents, 100,000.00. The rate below is in thousandths of a percent, 10.500 %.
constexpr std::int64_t kAmount = 10000000;
constexpr std::int64_t kRate = 10500;

// Adds the dates to the worksheet's loan and reads the summary back. Dates are MMDDYY, with
// "000000" for none, and the charge is in cents.
class DatedLoanTest : public ComputeFixture {
 protected:
  void enterDates(const char* loanDate, const char* firstPayment, std::int64_t charge) {
    sheet.dates.setField(d::kLoanDate, loanDate);
    sheet.dates.setField(d::kFirstPaymentDate, firstPayment);
    sheet.dates.setUnits(d::kPrepaidCharge, charge);
  }
  std::string summaryShown() const {
    // The rows are joined into one text, so a check for a line does not depend on the row it lands
    // on.
    std::string text;
    for (int row = 4; row <= 22; ++row) text += vt.textAt(row, 6, screens::kva001s::kWidth) + "\n";
    return text;
  }
};

TEST_F(DatedLoanTest, AFirstPaymentDateAsksForTheRateWithTheDatesAndTheCharge) {
  enterLoan("360", kRate, kAmount);
  enterDates("010127", "031527", 200000);
  ASSERT_EQ(compute(), ComputeOutcome::Computed);
  EXPECT_EQ(requestCodes(), "A");
  // "before" is the record as it was sent to the engine, "after" the one it gave back.
  const ConstBytes r(calls[0].before);
  EXPECT_EQ(readText(r, rq::aprDateFrom), "010127");
  EXPECT_EQ(readText(r, rq::aprDateTo), "031527");
  EXPECT_EQ(read(r, rq::prepaidFinanceCharge).units(), 200000);
  // 10.844 %, above the note rate of 10.500 %, with the 2,000.00 charge counted in.
  EXPECT_EQ(read(ConstBytes(calls[0].after), rq::annualPercentageRate).units(), 10844);
  EXPECT_EQ(paymentAmount(), 91474) << "the schedule is request B's";
}

TEST_F(DatedLoanTest, AnEnteredPaymentKeptGoesWithRequestAToo) {
  enterLoan("360", kRate, kAmount, 100000);
  enterDates("010127", "031527", 0);
  ASSERT_EQ(compute("X"), ComputeOutcome::Computed);
  // Request 1 finds the calculated payment, X keeps the entered 1,000.00, and A then carries it.
  EXPECT_EQ(requestCodes(), "1A");
  EXPECT_EQ(requestPayment(), 100000);
}

TEST_F(DatedLoanTest, WithoutAFirstPaymentDateTheRequestIsAsItWas) {
  enterLoan("360", kRate, kAmount);
  ASSERT_EQ(compute(), ComputeOutcome::Computed);
  const auto plain = calls[0].before;
  calls.clear();
  // Entered again because the first computation wrote its payment into the worksheet. An entered
  // payment would bring request 1 first.
  enterLoan("360", kRate, kAmount);
  enterDates("010127", "000000", 0);
  // Clears what the engine left in the record, which would otherwise go out with the next request
  // and spoil the comparison byte for byte.
  sheet.request.fill(0);
  ASSERT_EQ(compute(), ComputeOutcome::Computed);
  EXPECT_EQ(requestCodes(), "B") << "a loan date alone asks for no rate";
  sheet.dates.setField(d::kLoanDate, "000000");
  calls.clear();
  enterLoan("360", kRate, kAmount);
  sheet.request.fill(0);
  ASSERT_EQ(compute(), ComputeOutcome::Computed);
  EXPECT_EQ(calls[0].before, plain) << "no dates: the record sent is the one sent before dates existed";
}

TEST_F(DatedLoanTest, ThePagesShowEachDueDateAndTheSummaryFollowsTheTotals) {
  enterLoan("360", kRate, kAmount);
  enterDates("010127", "013127", 200000);
  EXPECT_FALSE(computeAndView("<PageDown>"));
  using namespace screens::kva001i;
  EXPECT_EQ(vt.textAt(1, 72, 8), "DUE DATE");
  // Row 3 is period 1, so row 14 is period 12.
  EXPECT_EQ(vt.textAt(3, 72, 8), "01/31/27");
  EXPECT_EQ(vt.textAt(4, 72, 8), "02/28/27") << "the 31st falls on February's last day";
  EXPECT_EQ(vt.textAt(14, 72, 8), "12/31/27");
  // The first month's interest is 875.00, so 914.74 repays 39.74 and leaves 99,960.26.
  EXPECT_EQ(vt.textAt(3, 58, 13), "   99,960.26 ") << "the balance three columns to the left";

  EXPECT_FALSE(view("<PageDown><F10>x"));
  const std::string summary = summaryShown();
  // 100,000.00 less the charge of 2,000.00 is 98,000.00 financed, and 334,765.92 - 98,000.00 is
  // the finance charge of 236,765.92. Period 360 from 01/31/2027 falls on 12/31/2056.
  for (const char* text :
       {"ANNUAL PERCENTAGE RATE", "AMOUNT FINANCED           98,000.00", "TOTAL OF PAYMENTS        334,765.92",
        "FINANCE CHARGE           236,765.92", "360 payments of       914.74  monthly from 01/31/2027",
        "PAYOFF DATE              12/31/2056"}) {
    EXPECT_NE(summary.find(text), std::string::npos) << text << " in\n" << summary;
  }
  EXPECT_EQ(vt.textAt(2, 30, 19), "SUMMARY OF THE LOAN");
}

TEST_F(DatedLoanTest, AnUndatedLoanKeepsItsPagesAndShowsTheSummaryOnASecondF10) {
  enterLoan("360", kRate, kAmount);
  EXPECT_FALSE(computeAndView("<PageDown>"));
  // Column 61, against 58 when the due dates take up the right edge.
  EXPECT_EQ(vt.textAt(3, 61, 13), "   99,960.26 ") << "the balance where it always was";
  EXPECT_EQ(vt.textAt(1, 73, 8), "        ");
  EXPECT_EQ(vt.textAt(3, 73, 8), "        ");
  EXPECT_FALSE(view("<PageDown><F10><F10>"));
  EXPECT_NE(summaryShown().find("LAST PAYMENT             period 360"), std::string::npos) << summaryShown();
}

}  // namespace
}  // namespace kv::worksheet::testing
