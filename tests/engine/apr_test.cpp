#include "apr.hpp"
#include "direct_services.hpp"
#include "request_fixture.hpp"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

using testing::DirectServices;
using testing::Request;
namespace rq = request;

// A blank basis adds no premiums, so the rate then depends only on the payments, the prepaid
// charge and the dates.
Request aprLoan(const char* term, std::int64_t rate, std::int64_t amount, char basis = ' ') {
  Request r = Request::loan('A', term, rate, amount);
  r.setText(rq::insuranceBasis, std::string(1, basis));
  return r;
}

TEST(Apr, LevelLoanWithoutChargesIsTheNoteRate) {
  DirectServices services;
  Request r = aprLoan("360", 10500, 10000000);
  r.run(services);
  EXPECT_EQ(r.get(rq::annualPercentageRate), 10500);
  EXPECT_EQ(services.calls, 0) << "no dates, no date service";
}

TEST(Apr, InsurancePremiumsRaiseTheRate) {
  DirectServices services;
  Request r = aprLoan("360", 10500, 10000000, 'F');
  r.run(services);
  EXPECT_EQ(r.get(rq::annualPercentageRate), 10750);
}

// Rates the usual actuarial method gives for the same payments (solved independently), to within 1/8 point.
struct ExternalCase {
  // Dates are month, day and year in two digits each, and six blanks mean that none are given. The
  // id also serves as the test name.
  const char* id;
  const char* term;
  std::int64_t rate, amount, prepaid;
  const char* from;
  const char* to;
  std::int64_t expected;
};

class AprAgainstActuarial : public ::testing::TestWithParam<ExternalCase> {};

TEST_P(AprAgainstActuarial, WithinAnEighthPoint) {
  const auto& c = GetParam();
  DirectServices services;
  Request r = aprLoan(c.term, c.rate, c.amount);
  r.set(rq::prepaidFinanceCharge, c.prepaid).setText(rq::aprDateFrom, c.from).setText(rq::aprDateTo, c.to);
  r.run(services);
  const std::int64_t apr = r.get(rq::annualPercentageRate);
  EXPECT_GT(apr, c.rate) << c.id;
  // 125 is 0.125 of a point: for consumer36 with 14131 expected, 14006 to 14256 passes. The check
  // above also requires a rate over the note rate, since a prepaid charge lowers the amount
  // financed but not the payments.
  EXPECT_LE(std::abs(apr - c.expected), 125) << c.id << ": " << apr << " against " << c.expected;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AprAgainstActuarial,
    ::testing::Values(ExternalCase{"mortgagePrepaid", "360", 10500, 10000000, 200000, "      ", "      ", 10749},
                      ExternalCase{"consumer36", "036", 12000, 500000, 15000, "      ", "      ", 14131},
                      // 73 days to the first payment: 43 odd days
                      ExternalCase{"longOddPeriod", "060", 9000, 1000000, 20000, "010190", "031590", 9387}),
    [](const auto& i) { return std::string(i.param.id); });

// 1,000.00 financed, paid back in 12 payments of 100.00: the rate whose value is 1,000.00 is 35.0742 % (solved
// exactly); the values below are the trial's steps worked by hand in Python's decimal. A whole point moves the value
// by 5.00 here, so 5.00 alone stopped the search at 34.445 %; a thousandth moves it half a cent, so the search goes
// on to a rate whose value is the amount financed to the cent.
TEST(Apr, ASmallLoanIsRightToTheThousandth) {
  const std::vector<PaymentGroup> groups{{Money::fromUnits(10000), 12}};
  const UDecimal<2, 2> monthly = UDecimal<2, 2>::fromUnits(1200);
  for (const auto& [rate, value] : {std::pair{34445, 100314}, {35074, 100000}, {35075, 100000}, {35076, 99999}})
    EXPECT_EQ(presentValue(groups, Rate::fromUnits(rate), monthly, 0).units(), value) << rate;
  const AprSearch search{Rate::fromUnits(20000), Money::fromUnits(107951), Money::fromUnits(100000), monthly, 0};
  EXPECT_EQ(searchRate(search, groups).units(), 35075);
  // the same loan through the record: the charge and the dates 30 days apart (no odd days)
  DirectServices services;
  Request r = Request::loan('A', "012", 20000, 107951);
  r.set(rq::payment, 10000).set(rq::prepaidFinanceCharge, 7951).setText(rq::insuranceBasis, " ");
  r.setText(rq::aprDateFrom, "010120").setText(rq::aprDateTo, "013120").run(services);
  EXPECT_EQ(r.get(rq::annualPercentageRate), 35075);
}

TEST(Apr, OddDaysBeyondThirtyLowerThePresentValue) {
  struct Case {
    const char* to;
    bool discounted;
  };
  DirectServices services;
  Request base = aprLoan("360", 10500, 10000000);
  base.set(rq::prepaidFinanceCharge, 200000).run(services);
  // January 1 to January 31 is 30 days, a normal first month with nothing to discount. February 14
  // is 44 days away, so 14 odd days lower the present value and with it the rate.
  for (const Case& c : {Case{"013190", false}, Case{"021490", true}}) {
    Request r = aprLoan("360", 10500, 10000000);
    r.set(rq::prepaidFinanceCharge, 200000).setText(rq::aprDateFrom, "010190").setText(rq::aprDateTo, c.to);
    r.run(services);
    if (c.discounted) {
      EXPECT_LT(r.get(rq::annualPercentageRate), base.get(rq::annualPercentageRate)) << c.to;
    } else {
      EXPECT_EQ(r.get(rq::annualPercentageRate), base.get(rq::annualPercentageRate)) << c.to;
    }
  }
  Request bad = aprLoan("360", 10500, 10000000);
  // Month 13 does not exist. The failed date must give the same rate as the loan without dates,
  // not stop the calculation.
  bad.set(rq::prepaidFinanceCharge, 200000).setText(rq::aprDateFrom, "133190").setText(rq::aprDateTo, "021490");
  bad.run(services);
  EXPECT_EQ(bad.get(rq::annualPercentageRate), base.get(rq::annualPercentageRate)) << "status E: no odd days";
}

TEST(Apr, LongLoanAtAHighRateIsValuedPastWhat128BitsHold) {
  // 700 monthly periods at 98 %: g^700 has some 24 integer digits, so the search leaves 128 bits
  DirectServices services;
  // The growth factor a period is 1 + 0.98 / 12 = 1.08167, whose base-10 logarithm is about
  // 0.0341; times 700 that gives 23.9, hence the 24 digits.
  Request r = aprLoan("720", 98000, 10000000);
  r.run(services);
  EXPECT_EQ(r.get(rq::annualPercentageRate), 98000) << "no charges: the note rate";
}

TEST(Apr, ALoanNearTheLargestAmountKeepsEveryDigitOfItsPresentValue) {
  // 9,999,999.99 at 10.5 % with premiums: the present value passes 9,999,999.99 during the search
  DirectServices services;
  Request large = aprLoan("360", 10500, 999999999, 'F');
  large.run(services);
  Request small = aprLoan("360", 10500, 990000000, 'F');
  small.run(services);
  EXPECT_EQ(large.get(rq::annualPercentageRate), 10555);
  // Payments and premiums scale with the amount, so the two loans may differ only by rounding,
  // here at most 0.010 of a point. Digits lost on the larger one would show as a wider gap.
  EXPECT_NEAR(static_cast<double>(large.get(rq::annualPercentageRate)),
              static_cast<double>(small.get(rq::annualPercentageRate)), 10);
}

TEST(Apr, NothingFinancedHasNoRate) {
  DirectServices services;
  Request r = aprLoan("360", 10500, 10000000);
  // The prepaid charge equals the whole loan, so the amount financed is zero and no rate can be
  // solved. The result is 0 while the payments are still worked out.
  r.set(rq::prepaidFinanceCharge, 10000000).run(services);
  EXPECT_EQ(r.get(rq::annualPercentageRate), 0);
  EXPECT_EQ(r.row(1).payment, 91474) << "the schedule is still there";
}

TEST(Apr, AdjustableLoanGetsThePaymentFigure) {
  DirectServices services;
  Request r = aprLoan("360", 7000, 10000000);
  // The cap of 2.000 limits the first change from 7.000 % toward 10.000 % to 9.000 %, the rate
  // behind the figure checked below.
  r.setText(rq::adjustableFlag, "X").set(rq::altRate, 10000).set(rq::altMonths, 12).set(rq::armRateIncreaseCap, 2000);
  r.set(rq::armRateFrequency, 12).set(rq::armFirstPaymentChange, 13).set(rq::armPaymentFrequency, 12);
  r.run(services);
  // 9.000 % on the balance after period 13 over 347 months
  EXPECT_GT(r.get(rq::subsidyTotal), 0);
  // The later, higher payments lift the rate over the whole term above the starting 7.000 %, even
  // without charges.
  EXPECT_GT(r.get(rq::annualPercentageRate), 7000);
}

}  // namespace
}  // namespace kv::engine
