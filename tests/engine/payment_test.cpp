/*
 * Checks the payment formulas by themselves and then as a whole engine run applies them.
 * levelPayment and interestOnlyPayment are called directly; the ComputePayment tests fill a
 * record, run it and read the payment field, which adds the choice by loan type, adjustable flag
 * and plan code. Some figures recur on both levels, such as 91474, so a failure in the record
 * tests alone points to that choice rather than to the formula. Rates are thousandths of a
 * percent, money is cents and terms count payment periods.
 */
#include "compute_payment.hpp"
#include "level_payment.hpp"
#include "request_fixture.hpp"

#include <gtest/gtest.h>

namespace kv::engine {
namespace {

using testing::Request;
namespace rq = request;

// The id ends up in the test's name, so GoogleTest needs it unique within the suite and made of
// letters, digits and underscores.
struct LevelCase {
  const char* id;
  std::int64_t rate, term, amount, expected;
};

class LevelPayment : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelPayment, MatchesTheWorkedFigures) {
  const auto& c = GetParam();
  const Money p = levelPayment(Rate::fromUnits(c.rate), Term::fromUnits(c.term), Money::fromUnits(c.amount));
  EXPECT_EQ(p.units(), c.expected) << c.id << ": " << c.amount << " at " << c.rate << " over " << c.term;
}

// A zero rate, term or amount gives a payment of 0. The zero rate is not taken as an interest-free
// loan, which would be 277.78 a month here.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelPayment,
    ::testing::Values(LevelCase{"lp360a", 10500, 360, 10000000, 91474}, LevelCase{"lp360b", 8000, 360, 10000000, 73376},
                      LevelCase{"lp180", 7250, 180, 15000000, 136929}, LevelCase{"lp12", 12000, 12, 100000, 8885},
                      // two periods: one squaring of v
                      LevelCase{"lp002", 12000, 2, 100000, 50751},
                      // one period: the amount with one period's interest
                      LevelCase{"lp001", 12000, 1, 100000, 101000}, LevelCase{"zeroRate", 0, 360, 10000000, 0},
                      LevelCase{"zeroTerm", 10500, 0, 10000000, 0}, LevelCase{"zeroAmount", 10500, 360, 0, 0}),
    [](const auto& i) { return std::string(i.param.id); });

TEST(LevelPayment, BiweeklyAdjustablePeriodRate) {
  // 26.0714 periods a year: 100,000.00 at 10.500 % over 728 bi-weekly periods
  const Money monthly = levelPayment(Rate::fromUnits(10500), Term::fromUnits(360), Money::fromUnits(10000000));
  const Money biweekly = levelPayment(Rate::fromUnits(10500), Term::fromUnits(700), Money::fromUnits(10000000),
                                      PeriodBasis::BiweeklyAdjustable);
  // The bounds are loose on purpose of scale only: the bi-weekly payment must fall between 304.91,
  // a third of the monthly 914.74, and the monthly payment itself.
  EXPECT_LT(biweekly.units(), monthly.units());
  EXPECT_GT(biweekly.units(), monthly.units() / 3);
}

// A run keeps its powers between payment changes, and forms those of the rate its next change brings beside them:
// whatever order the terms, rates and rates ahead come in (shorter, longer, a new rate and back, the rate ahead
// asked for next or never, one period, bi-weekly periods), the kept powers give the payment formed afresh.
TEST(LevelPayment, KeptPowersGiveThePaymentFormedAfresh) {
  struct Ask {
    std::int64_t rate, term, amount, ahead;
    PeriodBasis basis;
  };
  constexpr auto M = PeriodBasis::Monthly;
  constexpr auto B = PeriodBasis::BiweeklyAdjustable;
  const Ask asks[] = {{12500, 348, 10105000, 13000, M}, {13000, 336, 10080011, 0, M}, {13000, 324, 10052217, 0, M},
                      {13000, 360, 10000000, 14000, M}, {14000, 200, 999, 15000, M},  {15000, 600, 5000000, 14000, M},
                      {14000, 650, 5000000, 13000, M},  {13000, 1, 5000, 13000, M},   {13000, 2, 9999, 0, M},
                      {10500, 300, 8000000, 10500, M},  {13000, 12, 99999, 12000, M}, {12000, 700, 99999999, 0, M},
                      {13000, 650, 10000000, 12500, B}, {12500, 26, 10000000, 0, B},  {13000, 999, 100, 13000, M}};
  // One chain serves all the rows, so their order is part of the test: each row meets the powers
  // the rows before it left. The second row asks at 13.000 %, the rate the first gave as ahead,
  // and the third keeps that rate with a shorter term. Near the end 13.000 % comes monthly,
  // bi-weekly and monthly again, so powers matched by rate alone could be the wrong ones.
  PowerChain chain;
  for (const Ask& a : asks) {
    const Rate rate = Rate::fromUnits(a.rate);
    const Term term = Term::fromUnits(a.term);
    const Money amount = Money::fromUnits(a.amount);
    // The rate ahead is set before the call that may form its powers. The second call gets no
    // chain and so gives the figure to compare with.
    chain.ahead = Rate::fromUnits(a.ahead);
    EXPECT_EQ(levelPayment(rate, term, amount, a.basis, &chain), levelPayment(rate, term, amount, a.basis))
        << a.amount << " at " << a.rate << " over " << a.term << ", " << a.ahead << " ahead";
  }
}

// One month's interest is amount x rate / 12: 100,000.00 x 10.5 % / 12 = 875.00.
TEST(InterestOnly, RoundsHalfUpToCents) {
  EXPECT_EQ(interestOnlyPayment(Money::fromUnits(10000000), Rate::fromUnits(10500)).units(), 87500);
  EXPECT_EQ(interestOnlyPayment(Money::fromUnits(100), Rate::fromUnits(6000)).units(), 1);  // 0.005 -> 0.01
  EXPECT_EQ(interestOnlyPayment(Money::fromUnits(99), Rate::fromUnits(6000)).units(), 0);   // 0.00495
}

// given is the payment already in the record before the run; 0 leaves it to the engine to compute
// one.
struct PaymentCase {
  const char* id;
  char type;
  char flag;
  std::int64_t rate, amount, given;
  const char* term;
  std::int64_t expected;
};

class ComputePayment : public ::testing::TestWithParam<PaymentCase> {};

TEST_P(ComputePayment, ByLoanType) {
  const auto& c = GetParam();
  Request r = Request::loan('1', c.term, c.rate, c.amount, c.type);
  r.set(rq::payment, c.given).setText(rq::adjustableFlag, std::string(1, c.flag));
  r.run();
  EXPECT_EQ(r.get(rq::payment), c.expected) << c.id;
}

// A given payment of 900.00 stays for a fixed loan but is replaced by 875.00 for interest only.
// The add-on case charges interest on the full amount for the whole term: (1,000.00 + 12 % x
// 1,000.00) / 12 = 93.33. The equal case sets no altRate and expects the payment at the note rate.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComputePayment,
    ::testing::Values(PaymentCase{"fixed", ' ', ' ', 10500, 10000000, 0, "360", 91474},
                      PaymentCase{"givenStays", ' ', ' ', 10500, 10000000, 90000, "360", 90000},
                      PaymentCase{"interestOnlyRecomputed", 'I', ' ', 10500, 10000000, 90000, "360", 87500},
                      PaymentCase{"interestOnlyThenStep", 'J', ' ', 10500, 10000000, 0, "360", 87500},
                      // 1,000.01 monthly halves to 500.01 (the odd cent rounds up)
                      PaymentCase{"biweeklyHalf", 'B', ' ', 10500, 10000000, 0, "360", 45737},
                      PaymentCase{"equalAtQualifying", 'E', ' ', 10500, 10000000, 0, "360", 91474},
                      PaymentCase{"addOn", 'R', ' ', 12000, 100000, 0, "012", 9333}),
    [](const auto& i) { return std::string(i.param.id); });

TEST(ComputePayment, EqualUsesTheQualifyingRate) {
  Request r = Request::loan('1', "360", 10500, 10000000, 'E');
  r.set(rq::altRate, 8000).run();
  EXPECT_EQ(r.get(rq::payment), 73376);
}

TEST(ComputePayment, PlainBiweeklyHalvesOddCentUp) {
  // the monthly payment of this loan is 1,000.01
  ASSERT_EQ(levelPayment(Rate::fromUnits(12000), Term::fromUnits(12), Money::fromUnits(1125514)).units(), 100001);
  Request r = Request::loan('1', "012", 12000, 1125514, 'B');
  r.run();
  EXPECT_EQ(r.get(rq::payment), 50001);
}

TEST(ComputePayment, BiweeklyAdjustableIsNotHalved) {
  Request r = Request::loan('1', "360", 10500, 10000000, 'B');
  r.setText(rq::adjustableFlag, "X").run();
  // With the flag set, the term's 360 counts bi-weekly periods, and the payment is formed directly
  // at the bi-weekly rate instead of from a monthly one.
  EXPECT_EQ(r.get(rq::payment), levelPayment(Rate::fromUnits(10500), Term::fromUnits(360), Money::fromUnits(10000000),
                                             PeriodBasis::BiweeklyAdjustable)
                                    .units());
}

TEST(ComputePayment, ThreeYearDefermentShortensTheTermAndGrowsTheAmount) {
  Request r = Request::loan('1', "360", 10000, 10000000);
  // The three years add simple interest, 3 x 10 % = 30 %, not the 33.1 % of yearly compounding,
  // and take 36 months off the term. The new amount and terms are written back over the caller's
  // input fields.
  r.setText(rq::planCode, "S3").run();
  // 100,000.00 x 1.30 amortized over 324 months
  EXPECT_EQ(r.get(rq::loanAmount), 13000000);
  EXPECT_EQ(r.text(rq::termMonths), "324");
  EXPECT_EQ(r.text(rq::balloonMonths), "324");
  EXPECT_EQ(r.get(rq::payment),
            levelPayment(Rate::fromUnits(10000), Term::fromUnits(324), Money::fromUnits(13000000)).units());
}

}  // namespace
}  // namespace kv::engine
