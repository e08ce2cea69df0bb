// Extra principal payments: figures worked independently (a plain period-by-period sum of the same interest
// rounding, the last payment cut to what is owed) and invariants over random loans of every kind.
#include "compute_loan.hpp"
#include "direct_services.hpp"

#include "seeded_rng.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace kv::engine {
namespace {

using testing::DirectServices;

LoanRequest loan(char code, std::int64_t term, std::int64_t rateUnits, std::int64_t amountCents,
                 LoanType type = LoanType::Fixed) {
  LoanRequest r;
  r.requestCode = code;
  r.termMonths = Term::fromUnits(term);
  r.noteRate = Rate::fromUnits(rateUnits);
  r.loanAmount = Money::fromUnits(amountCents);
  r.loanType = type;
  r.insuranceBasis = ' ';
  return r;
}

ExtraPayment extra(std::int64_t cents, std::int32_t first, std::int32_t last, std::int32_t every) {
  return ExtraPayment{Money::fromUnits(cents), first, last, every};
}

std::int64_t totalInterest(const ScheduleResult& s) {
  std::int64_t sum = 0;
  for (const ScheduleRow& r : s.rows) sum += r.interest.units();
  return sum;
}

std::int64_t totalExtraOfRows(const ScheduleResult& s) {
  std::int64_t sum = 0;
  for (const ScheduleRow& r : s.rows) sum += r.extra.units();
  return sum;
}

// A buydown's rows show the interest less the subsidy, which is paid only while the loan runs: the interest
// the loan costs is both.
std::int64_t grossInterest(const ScheduleResult& s, LoanType type) {
  return totalInterest(s) + (type == LoanType::Buydown ? s.subsidyTotal.units() : 0);
}

// The last period with a payment: rows past a payoff are not written.
std::int64_t finalPeriod(const ScheduleResult& s) { return static_cast<std::int64_t>(s.rows.size()); }

struct HandCase {
  const char* name;
  LoanType type;
  std::vector<ExtraPayment> extras;
  std::int64_t finalPeriod, totalInterest, totalPaid, totalExtra;
  ScheduleRow beforeLast, last;  // principal, interest, insurance, balance, payment, extra
};

class ExtraPaymentFigures : public ::testing::TestWithParam<HandCase> {};

// 100,000.00 at 10.500 %, 360 months (payment 914.74; bi-weekly half of it, 457.37), no insurance.
TEST_P(ExtraPaymentFigures, MatchTheWorkedSchedule) {
  const HandCase& c = GetParam();
  LoanRequest r = loan('B', 360, 10500, 10000000, c.type);
  r.extras = c.extras;
  const LoanResult result = computeLoan(r);
  const ScheduleResult& s = result.schedule;
  ASSERT_EQ(finalPeriod(s), c.finalPeriod);
  EXPECT_EQ(totalInterest(s), c.totalInterest);
  EXPECT_EQ(s.totalPaid.units(), c.totalPaid);
  EXPECT_EQ(s.totalExtra.units(), c.totalExtra);
  EXPECT_EQ(totalExtraOfRows(s), c.totalExtra);
  EXPECT_EQ(s.row(c.finalPeriod - 1), c.beforeLast);
  EXPECT_EQ(s.row(c.finalPeriod), c.last);
}

Money m(std::int64_t cents) { return Money::fromUnits(cents); }

INSTANTIATE_TEST_SUITE_P(
    Loans, ExtraPaymentFigures,
    ::testing::Values(
        // 200 more every month from the second year: the scheduled payment of period 187 overshoots and is cut
        HandCase{"monthlyFromSecondYear",
                 LoanType::Fixed,
                 {extra(20000, 13, 0, 1)},
                 187,
                 10530619,
                 20530619,
                 3480000,
                 ScheduleRow{m(90194), m(1280), {}, m(36139), m(91474), m(20000)},
                 ScheduleRow{m(36139), m(316), {}, m(0), m(36455), m(0)}},
        // 10,000 once in period 60
        HandCase{"lumpSum",
                 LoanType::Fixed,
                 {extra(1000000, 60, 0, 0)},
                 265,
                 15160103,
                 25160103,
                 1000000,
                 ScheduleRow{m(90586), m(888), {}, m(10872), m(91474), m(0)},
                 ScheduleRow{m(10872), m(95), {}, m(0), m(10967), m(0)}},
        // 50 more with every bi-weekly payment (14/365 of a year's interest a period)
        HandCase{"biweekly",
                 LoanType::Biweekly,
                 {extra(5000, 1, 0, 1)},
                 393,
                 9929821,
                 19929821,
                 1960000,
                 ScheduleRow{m(45370), m(367), {}, m(40753), m(45737), m(5000)},
                 ScheduleRow{m(40753), m(164), {}, m(0), m(40917), m(0)}},
        // an extra larger than what is left is cut to the balance, and the loan ends in its period
        HandCase{"cutToTheBalance",
                 LoanType::Fixed,
                 {extra(9999999, 2, 0, 0)},
                 2,
                 174965,
                 10174965,
                 9992017,
                 ScheduleRow{m(3974), m(87500), {}, m(9996026), m(91474), m(0)},
                 ScheduleRow{m(4009), m(87465), {}, m(0), m(91474), m(9992017)}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ExtraPayments, AnAdjustablePaymentFallsOnTheLowerBalance) {
  // the rate holds, so only the extra moves the payment at its change in period 13: the payment that
  // amortizes the balance after period 12 over the 348 periods left
  LoanRequest r = loan('B', 360, 10500, 10000000);
  r.adjustableFlag = 'X';
  r.altRate = Rate::fromUnits(10500);
  r.altMonths = Months::fromUnits(12);
  r.arm.rateFrequency = Months::fromUnits(12);
  r.arm.firstPaymentChange = Months::fromUnits(13);
  r.arm.paymentFrequency = Months::fromUnits(12);
  const LoanResult plain = computeLoan(r);
  ASSERT_EQ(plain.schedule.row(13).payment.units(), 91474) << "without the extra the payment stays";

  r.extras = {extra(1000000, 6, 0, 0)};
  const LoanResult result = computeLoan(r);
  const ScheduleResult& s = result.schedule;
  EXPECT_EQ(s.row(6).extra.units(), 1000000);
  EXPECT_EQ(s.row(12).payment.units(), 91474);
  const Money balanceAfter12 = s.row(12).balance;

  const LoanResult fresh = computeLoan(loan('1', 348, 10500, balanceAfter12.units()));
  EXPECT_LT(fresh.returned.payment.units(), 91474 - 5000);
  EXPECT_EQ(s.row(13).payment, fresh.returned.payment);
  EXPECT_EQ(s.row(24).payment, fresh.returned.payment);
  // the lower payment still runs the loan to its term
  EXPECT_EQ(finalPeriod(s), 360);
  EXPECT_EQ(s.row(360).balance.units(), 0);
  EXPECT_LT(totalInterest(s), totalInterest(plain.schedule));
}

TEST(ExtraPayments, AnInterestOnlyPaymentFollowsTheBalance) {
  LoanRequest r = loan('B', 120, 12000, 10000000, LoanType::InterestOnly);
  r.extras = {extra(2500000, 12, 0, 0)};
  const ScheduleResult s = computeLoan(r).schedule;
  EXPECT_EQ(s.row(12).payment.units(), 100000);
  EXPECT_EQ(s.row(13).interest.units(), 75000);
  EXPECT_EQ(s.row(13).payment.units(), 75000);
  EXPECT_EQ(s.row(13).principal.units(), 0);
  EXPECT_EQ(s.row(120).payment.units(), 75000 + 7500000) << "the rest is due at the term";
}

TEST(ExtraPayments, TheRateValuesThePaymentsActuallyMade) {
  // the finance charge spread over a shorter loan costs more a year; the rates solved independently are
  // 10.749 % without extras and 10.847 % with 200 a month from period 13
  DirectServices services;
  LoanRequest r = loan('A', 360, 10500, 10000000);
  r.prepaidFinanceCharge = Money::fromUnits(200000);
  const Rate plain = computeLoan(r, services).annualPercentageRate;
  r.extras = {extra(20000, 13, 0, 1)};
  const Rate with = computeLoan(r, services).annualPercentageRate;
  EXPECT_LE(std::abs(plain.units() - 10749), 5) << plain.units();
  EXPECT_LE(std::abs(with.units() - 10847), 5) << with.units();

  r.prepaidFinanceCharge = Money{};
  const Rate noCharge = computeLoan(r, services).annualPercentageRate;
  EXPECT_LE(std::abs(noCharge.units() - 10500), 1) << "no charge: the note rate";
}

TEST(ExtraPayments, ThatNeverFallDueChangeNothing) {
  // a first period past the payoff, or an amount of zero: the result is exactly the loan's own
  DirectServices services;
  LoanRequest r = loan('A', 360, 10500, 10000000);
  r.insuranceBasis = 'F';
  r.prepaidFinanceCharge = Money::fromUnits(150000);
  const LoanResult plain = computeLoan(r, services);
  r.extras = {extra(50000, 361, 0, 1), extra(0, 5, 0, 1), extra(50000, 0, 0, 0)};
  const LoanResult idle = computeLoan(r, services);
  EXPECT_EQ(idle.schedule.rows, plain.schedule.rows);
  EXPECT_EQ(idle.schedule.stream, plain.schedule.stream);
  EXPECT_EQ(idle.schedule.totalPaid, plain.schedule.totalPaid);
  EXPECT_EQ(idle.annualPercentageRate, plain.annualPercentageRate);
  EXPECT_EQ(idle.schedule.totalExtra.units(), 0);
}

TEST(ExtraPayments, StepsAndEveryTwelfthPeriod) {
  const ExtraPayment yearly = extra(100000, 12, 48, 12);
  for (std::int64_t k : {11, 13, 60}) EXPECT_FALSE(yearly.fallsIn(k)) << k;
  for (std::int64_t k : {12, 24, 48}) EXPECT_TRUE(yearly.fallsIn(k)) << k;
  const ExtraPayment once = extra(100000, 7, 90, 0);
  EXPECT_TRUE(once.fallsIn(7));
  EXPECT_FALSE(once.fallsIn(8)) << "no step: once, whatever the last period";

  LoanRequest r = loan('B', 360, 10500, 10000000);
  r.extras = {yearly, extra(2500, 1, 3, 1)};
  const ScheduleResult s = computeLoan(r).schedule;
  EXPECT_EQ(s.totalExtra.units(), 4 * 100000 + 3 * 2500);
  EXPECT_EQ(s.row(3).extra.units(), 2500);
  EXPECT_EQ(s.row(4).extra.units(), 0);
  EXPECT_EQ(s.row(36).extra.units(), 100000);
}

// An extra in the first periods: each period is valued by its own power, so the rate of a loan with no premium and
// no charge whose every row pays the note rate's interest is the note rate.
TEST(ExtraPayments, AnExtraInTheFirstPeriodsLeavesTheNoteRate) {
  DirectServices services;
  for (const ExtraPayment& e : {extra(2000000, 2, 0, 0), extra(2000000, 1, 0, 0), extra(5000000, 2, 0, 0)}) {
    LoanRequest r = loan('A', 12, 10000, 10000000);
    r.extras = {e};
    EXPECT_EQ(computeLoan(r, services).annualPercentageRate.units(), 10000)
        << e.amount.units() << " in period " << e.firstPeriod;
  }
}

// Basis "A" levels a year on the balance at its end; a year that closes the loan on an overshoot has nothing left.
TEST(ExtraPayments, APremiumIsNeverNegative) {
  LoanRequest r = loan('B', 24, 12000, 1000000);
  r.insuranceBasis = 'A';
  r.extras = {extra(550000, 11, 0, 0)};
  const ScheduleResult s = computeLoan(r).schedule;
  ASSERT_EQ(finalPeriod(s), 12);
  for (std::int64_t n = 1; n <= 12; ++n) EXPECT_EQ(s.row(n).insurance.units(), 0) << "period " << n;
  EXPECT_EQ(s.totalInsurance.units(), 0);

  // the same on a bi-weekly loan's last year, without extras
  LoanRequest b = loan('B', 60, 1116, 41212900, LoanType::Biweekly);
  b.insuranceBasis = 'A';
  const ScheduleResult biweekly = computeLoan(b).schedule;
  for (const ScheduleRow& row : biweekly.rows) ASSERT_GE(row.insurance.units(), 0);
}

// EQUAL follows the payments of the loan without extras; the end of that loan's schedule is not part of them.
TEST(ExtraPayments, AnEqualLoanFollowsThePlanNotItsEnd) {
  LoanRequest r = loan('B', 12, 10000, 10000000, LoanType::Equal);
  r.altRate = Rate::fromUnits(8000);
  r.altMonths = Months::fromUnits(13);
  r.insuranceBasis = 'A';
  const ScheduleResult plain = computeLoan(r).schedule;
  r.extras = {extra(100, 12, 0, 0)};
  const ScheduleResult cent = computeLoan(r).schedule;
  EXPECT_EQ(cent.totalInsurance, plain.totalInsurance) << "one cent in the last period leaves the premiums";

  r.insuranceBasis = ' ';
  r.extras = {extra(100000, 6, 0, 0)};
  const ScheduleResult s = computeLoan(r).schedule;
  EXPECT_EQ(s.streamCount.units(), 2);
  EXPECT_EQ(s.stream[0].count.units(), 11);
  EXPECT_EQ(s.stream[1].count.units(), 1) << "no empty stream row ends the rate's groups";
}

// Paid off by an extra in a period past the term (a step row runs longer): that period is the last.
TEST(ExtraPayments, APayoffPastTheTermEndsInItsOwnPeriod) {
  LoanRequest r = loan('B', 12, 10000, 100000, LoanType::Step);
  r.steps[0] = StepRow{Rate::fromUnits(10000), Months::fromUnits(12), Months::fromUnits(24), ' '};
  r.steps[1] = StepRow{Rate::fromUnits(10000), Months::fromUnits(12), Months::fromUnits(12), 'R'};
  r.extras = {extra(10000000, 20, 0, 0)};
  const ScheduleResult s = computeLoan(r).schedule;
  ASSERT_EQ(finalPeriod(s), 20);
  EXPECT_EQ(s.row(19).balance.units(), 22508);
  EXPECT_EQ(s.row(20).balance.units(), 0);
  EXPECT_GT(s.row(20).extra.units(), 0);
}

// A stream row starts whenever the payment changes: an extra that leaves the interest-only payment as it was
// starts none.
TEST(ExtraPayments, AnUnchangedPaymentStartsNoStreamRow) {
  LoanRequest r = loan('B', 12, 12000, 100000, LoanType::InterestOnly);
  r.extras = {extra(10, 2, 3, 1)};
  const ScheduleResult s = computeLoan(r).schedule;
  EXPECT_EQ(s.streamCount.units(), 2);
  EXPECT_EQ(s.stream[0], (StreamRow{Months::fromUnits(11), LongMoney::fromUnits(11000)}));
  EXPECT_EQ(s.stream[1], (StreamRow{Months::fromUnits(1), LongMoney::fromUnits(100980)}));
}

// The highest balance is the one the scheduled payment leaves, before the period's extra.
TEST(ExtraPayments, TheHighestBalanceIsTakenBeforeTheExtra) {
  DirectServices services;
  LoanRequest r = loan('B', 360, 10500, 10000000, LoanType::Plan3);
  r.extras = {extra(500000, 1, 0, 0)};
  const ScheduleResult s = computeLoan(r, services).schedule;
  EXPECT_EQ(s.row(1).balance.units() + s.row(1).extra.units(), 10017759);
  EXPECT_EQ(s.highestBalance.units(), 10017759);
}

// --- invariants over random loans -------------------------------------------------------------------------

using testing::Rng;

struct Kind {
  LoanType type;
  bool adjustable;
};

const Kind kKinds[] = {
    {LoanType::Fixed, false},         {LoanType::Fixed, true},         {LoanType::Biweekly, false},
    {LoanType::Biweekly, true},       {LoanType::Buydown, false},      {LoanType::Equal, false},
    {LoanType::GrowingEquity, false}, {LoanType::InterestOnly, false}, {LoanType::InterestThenStep, false},
    {LoanType::Step, false},          {LoanType::Step, true},          {LoanType::Plan1, false},
    {LoanType::Plan3, false},         {LoanType::Plan5, false},        {LoanType::AddOn, false},
};

LoanRequest randomLoan(Rng& rng, const Kind& kind) {
  const bool graduated = isGraduated(kind.type);
  const std::int64_t term = graduated ? (rng.chance(50) ? 360 : 180) : rng.in(12, 480);
  const std::int64_t rate = graduated ? 8000 + 125 * rng.in(0, 80) : rng.in(500, 18000);
  LoanRequest r = loan(rng.chance(50) ? 'A' : 'B', term, rate, rng.in(100000, 99999999), kind.type);
  const char bases[] = {' ', 'F', 'A', 'L'};
  r.insuranceBasis = bases[rng.in(0, 3)];
  if (rng.chance(20)) r.balloonMonths = Term::fromUnits(rng.in(1, term));
  if (rng.chance(30)) r.prepaidFinanceCharge = Money::fromUnits(r.loanAmount.units() / rng.in(20, 100));
  if (kind.type == LoanType::Equal) {
    r.altRate = Rate::fromUnits(std::max<std::int64_t>(100, rate - rng.in(0, 4000)));
    r.altMonths = Months::fromUnits(rng.in(1, 60));
  }
  if (usesStepRows(kind.type)) {
    std::int64_t used = 0;
    for (std::size_t k = 0, steps = static_cast<std::size_t>(rng.in(1, 4)); k < steps; ++k) {
      const std::int64_t months = k + 1 == steps ? term - used : rng.in(6, 60);
      r.steps[k] = StepRow{Rate::fromUnits(std::max<std::int64_t>(100, rate + rng.in(-3000, 3000))),
                           Months::fromUnits(months < 1 ? 12 : months), Months::fromUnits(rng.chance(50) ? 360 : term),
                           rng.chance(50) ? 'R' : ' '};
      used += months;
    }
  }
  if (kind.adjustable) {
    r.adjustableFlag = 'X';
    r.altRate = Rate::fromUnits(std::max<std::int64_t>(100, rate + rng.in(-5000, 6000)));
    r.altMonths = Months::fromUnits(rng.in(1, 60));
    r.arm.rateFrequency = Months::fromUnits(rng.chance(70) ? 12 : rng.in(1, 60));
    r.arm.firstPaymentChange = Months::fromUnits(r.altMonths.units() + 1);
    r.arm.paymentFrequency = Months::fromUnits(rng.chance(70) ? 12 : 6);
    r.arm.rateIncreaseCap = Rate::fromUnits(rng.chance(50) ? 0 : rng.in(500, 3000));
    r.arm.rateDecreaseCap = Rate::fromUnits(rng.chance(50) ? 0 : rng.in(500, 3000));
    if (rng.chance(30)) r.arm.maxPaymentChange = Rate::fromUnits(7500);
    if (rng.chance(30)) r.arm.maxBalance = Months::fromUnits(125);
  }
  return r;
}

std::vector<ExtraPayment> randomExtras(Rng& rng, const LoanRequest& r) {
  std::vector<ExtraPayment> extras;
  const std::int64_t term = r.termMonths.units();
  for (std::int64_t n = 0, count = rng.in(1, 3); n < count; ++n) {
    const std::int32_t first = static_cast<std::int32_t>(rng.in(1, term));
    const std::int32_t every = static_cast<std::int32_t>(rng.chance(40) ? 0 : rng.chance(60) ? 1 : 12);
    const std::int32_t last = rng.chance(50) ? 0 : static_cast<std::int32_t>(rng.in(first, term));
    extras.push_back(extra(rng.in(1, r.loanAmount.units() / (every == 0 ? 3 : 50) + 1), first, last, every));
  }
  return extras;
}

TEST(ExtraPayments, NeverLengthenALoanOrCostMoreInterest) {
  DirectServices services;
  Rng rng(0x6578747261ULL);
  int compared = 0, shortened = 0;
  for (int n = 0; n < 3000; ++n) {
    const Kind& kind = kKinds[n % (sizeof kKinds / sizeof kKinds[0])];
    LoanRequest r = randomLoan(rng, kind);
    const LoanResult plain = computeLoan(r, services);
    r.extras = randomExtras(rng, r);
    const LoanResult with = computeLoan(r, services);
    const ScheduleResult& a = plain.schedule;
    const ScheduleResult& b = with.schedule;
    const std::string what = "loan " + std::to_string(n) + " type '" + codeOf(kind.type) + "'" +
                             (kind.adjustable ? " adjustable" : "");
    if (b.totalExtra.units() == 0) {
      EXPECT_EQ(b.rows, a.rows) << what << ": no extra paid, nothing changes";
      continue;
    }
    ++compared;
    // An adjustable payment is recast on the lower balance rather than the loan shortened: the recast payment's
    // rounding may leave cents for one more bi-weekly period. A payment cap holds a lowered payment down while
    // the ceiling, a share of the original amount, is no longer reached to lift it: such a loan may run longer
    // and cost more, as its note says. Neither is checked here.
    const bool capped = kind.adjustable && !r.arm.maxPaymentChange.isZero();
    if (!capped) {
      EXPECT_LE(finalPeriod(b), finalPeriod(a) + (kind.adjustable && isBiweekly(kind.type) ? 1 : 0)) << what;
      EXPECT_LE(grossInterest(b, kind.type), grossInterest(a, kind.type)) << what;
    }
    if (finalPeriod(b) < finalPeriod(a)) ++shortened;
    std::int64_t principal = 0;
    for (const ScheduleRow& row : b.rows) {
      principal += row.principal.units() + row.extra.units();
      ASSERT_GE(row.balance.units(), 0) << what;
      ASSERT_GE(row.extra.units(), 0) << what;
    }
    EXPECT_EQ(principal, with.returned.loanAmount.units()) << what << ": principal and extras repay the amount";
    EXPECT_EQ(b.totalExtra.units(), totalExtraOfRows(b)) << what;
    EXPECT_EQ(b.rows.back().balance.units(), 0) << what;
  }
  EXPECT_GT(compared, 2000);
  EXPECT_GT(shortened, compared / 2);
}

}  // namespace
}  // namespace kv::engine
