// What the engine does where its rules leave a loan unsettled: each case is a rule of the README's list of the
// engine's choices, held here so that it changes only on purpose.
#include "apr.hpp"
#include "request_fixture.hpp"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

using testing::Request;
using testing::Row;
namespace rq = request;

// A payment below the interest on a loan that is not adjustable: no maximum balance applies (that rule is the
// adjustable loan's), so the balance grows with every period and the last one pays it all, in a stream row of
// its own. 1,000.00 a month on 250,000.00 at 7.25 %: the first month's interest is 1,510.42.
TEST(OpenRegions, APaymentBelowTheInterestGrowsTheBalanceToTheLastPayment) {
  Request r = Request::loan('2', "360", 7250, 25000000);
  r.set(rq::payment, 100000).noInsurance().run();
  EXPECT_EQ(r.row(1), (Row{-51042, 151042, 0, 25051042, 100000}));
  ASSERT_EQ(r.finalPeriod(), 360u);
  EXPECT_EQ(r.row(359).balance, 89986308);
  EXPECT_EQ(r.row(360), (Row{89986308, 543667, 0, 0, 90529975}));
  EXPECT_EQ(r.get(rq::highestBalance), 90429975) << "what period 360's payment leaves, before it pays the rest";
  EXPECT_EQ(r.get(rq::streamCount), 2);
  EXPECT_EQ(r.stream(2), (Request::StreamRow{1, 90529975}));
}

// A step loan made adjustable whose first rate change falls after its term: the adjustable terms never act, and
// the schedule is the step loan's alone.
TEST(OpenRegions, AStepLoansRateChangePastItsTermLeavesTheStepLoan) {
  const auto stepLoan = [](bool adjustable) {
    Request r = Request::loan('B', "360", 9000, 10000000, 'S');
    r.noInsurance().steps({{8000, 12, 360, 'O'}, {9000, 348, 360, 'R'}});
    if (adjustable) {
      r.setText(rq::adjustableFlag, "X").set(rq::altRate, 12000).set(rq::altMonths, 400);
      r.set(rq::armRateFrequency, 12).set(rq::armRateIncreaseCap, 2000).set(rq::armMaxRate, 14000);
      r.set(rq::armFirstPaymentChange, 401).set(rq::armPaymentFrequency, 12);
    }
    return r.run();
  };
  const Request plain = stepLoan(false), adjustable = stepLoan(true);
  ASSERT_EQ(adjustable.finalPeriod(), plain.finalPeriod());
  for (std::size_t n = 1; n <= plain.finalPeriod(); ++n) EXPECT_EQ(adjustable.row(n), plain.row(n)) << n;
  EXPECT_EQ(adjustable.get(rq::totalPaid), plain.get(rq::totalPaid));
  EXPECT_EQ(adjustable.get(rq::streamCount), plain.get(rq::streamCount));
}

// A falling adjustable rate whose floor is above the rate in force: the floor is the lowest rate the note
// allows, so the first change brings the rate up to it, falling path or not (7 % falling towards 5 % with a
// floor of 8 % is 8 % from the change in period 12, its payment from period 13).
TEST(OpenRegions, AFloorAboveTheRateInForceHoldsTheRateAtTheFloor) {
  Request r = Request::loan('2', "360", 7000, 10000000);
  r.set(rq::payment, 66530).noInsurance().setText(rq::adjustableFlag, "X");
  r.set(rq::altRate, 5000).set(rq::altMonths, 12).set(rq::armRateFrequency, 12).set(rq::armRateDecreaseCap, 1000);
  r.set(rq::armMinRate, 8000).set(rq::armMaxRate, 12000).set(rq::armFirstPaymentChange, 13);
  r.set(rq::armPaymentFrequency, 12).run();
  EXPECT_EQ(r.row(11).interest, (r.row(10).balance * 7000 + 600000) / 1200000);
  EXPECT_EQ(r.row(12).interest, (r.row(11).balance * 8000 + 600000) / 1200000) << "8 %, the floor, at the change";
  EXPECT_EQ(r.row(13).payment, 73304);
  EXPECT_EQ(r.row(359).payment, 73304) << "and there it stays";
}

// A rate search whose next trial cannot be formed (the two present values equal: nothing paid changes with the
// rate) ends at the trial rate rather than dividing by zero.
TEST(OpenRegions, ARateSearchWithAFlatValueEndsAtItsTrialRate) {
  const std::vector<PaymentGroup> nothingPaid{{Money{}, 12}};
  const AprSearch search{Rate::fromUnits(9000), Money::fromUnits(110000), Money::fromUnits(100000),
                         UDecimal<2, 2>::fromUnits(1200), 0};
  EXPECT_EQ(searchRate(search, nothingPaid).units(), 9900) << "the first trial, 9 % x 1,100 / 1,000";
}

// EQUAL with the adjustable flag, which the worksheet refuses and the C entries take: EQUAL's qualifying rate and
// its change period stand in the fields the adjustable hooks read as their projected rate and first change, so
// both run: the payments are EQUAL's up to the last period, which the adjustable run pays as what is owed. No
// front offers the pair; its figures are the engine's as they stand.
TEST(OpenRegions, EqualWithTheAdjustableFlagRunsBothHooks) {
  const auto equal = [](bool adjustable) {
    Request r = Request::loan('B', "360", 10500, 10000000, 'E');
    r.set(rq::altRate, 8000).set(rq::altMonths, 13).noInsurance();
    if (adjustable) r.setText(rq::adjustableFlag, "X");
    return r.run();
  };
  const Request plain = equal(false), both = equal(true);
  ASSERT_EQ(both.finalPeriod(), 360u);
  for (std::size_t n = 1; n < 360; ++n) EXPECT_EQ(both.row(n), plain.row(n)) << n;
  EXPECT_EQ(plain.row(360), (Row{91884, 1368, 0, 0, 93252}));
  EXPECT_EQ(both.row(360), (Row{91884, 804, 0, 0, 92688})) << "its last payment cut to what is owed";
}

}  // namespace
}  // namespace kv::engine
