// Projected cash flows: the monthly rates of annual ones, the PSA ramp, a loan's periods under prepayment,
// default and fee worked by hand, and the pool's roll-ups.
#include "loan/cashflows.hpp"
#include "loan/pool_cashflows.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kv::loan {
namespace {

// The argument counts millionths of a percent. The refusal cases pass 101 % and 999 % through here
// and expect scenarioRates, not this call, to turn them down.
AssumptionPercent percent(std::int64_t millionths) { return AssumptionPercent::fromUnitsInRange(millionths); }
constexpr std::int64_t kPct = 1000000;  // one percent in AssumptionPercent's units

// 1 - (1 - x)^(1/12) to ten places, half up, from Python's decimal at 80 digits
struct MonthlyCase {
  const char* id;
  std::int64_t annual;  // millionths of a percent
  // A share at ten decimals, so the whole is 10,000,000,000, as the case "all" shows.
  std::int64_t monthly;
};
constexpr std::array kMonthlyCases{
    MonthlyCase{"none", 0, 0},
    MonthlyCase{"all", 100 * kPct, 10000000000},
    MonthlyCase{"cpr6", 6 * kPct, 51430128},
    MonthlyCase{"cpr12", 12 * kPct, 105962410},
    MonthlyCase{"cdr1", 1 * kPct, 8371774},
    MonthlyCase{"half", 50 * kPct, 561256873},
    MonthlyCase{"smallest", 1, 8},
    MonthlyCase{"nearlyAll", 99999999, 7845565310},
    MonthlyCase{"psaMonth1", 200000, 1668196},
};

// The second argument tells how many decimals of a percent the first one carries: 6 % is 6,000,000
// in the table's scale and 6,000,000,000 at nine decimals, and both must give the same monthly
// share.
TEST(CashFlowRates, MonthlyOfAnnualIsTheTwelfthRootRoundedHalfUp) {
  for (const MonthlyCase& c : kMonthlyCases)
    EXPECT_EQ(monthlyOfAnnual(c.annual, AssumptionPercent::kFracDigits).units(), c.monthly) << c.id;
  // the same rate at another scale is the same share
  EXPECT_EQ(monthlyOfAnnual(6000000000, 9).units(), 51430128);
}

// The speed goes in as millionths of a percent, but the CPR comes out at nine decimals, a scale a
// thousand times finer. At 150 PSA month 10 gives 10 * 0.2 % * 1.5 = 3 %, which is 3,000,000,000.
TEST(CashFlowRates, PsaRampsToSixPercentInMonthThirtyTimesTheSpeed) {
  const PsaSpeed standard = PsaSpeed::fromUnitsInRange(100 * kPct);
  EXPECT_EQ(psaCprUnits(standard, 1), 200000000);    // 0.2 %
  EXPECT_EQ(psaCprUnits(standard, 29), 5800000000);  // 5.8 %
  EXPECT_EQ(psaCprUnits(standard, 30), 6000000000);
  EXPECT_EQ(psaCprUnits(standard, 200), 6000000000);
  EXPECT_EQ(psaCprUnits(PsaSpeed::fromUnitsInRange(150 * kPct), 10), 3000000000);  // 150 PSA: 3 % in month 10
}

// Months count from 1, and a month past the end of a list reads its last entry. A list left empty,
// like the CDR here, reads as zero.
TEST(CashFlowRates, VectorsCarryTheirLastValueOn) {
  Scenario s;
  s.cpr.values = {percent(6 * kPct), percent(12 * kPct)};
  s.severity.values = {percent(40 * kPct)};
  ScenarioRates r;
  // The result holds an error only on refusal, so false means that r has been filled.
  ASSERT_FALSE(scenarioRates(s, 360, r));
  EXPECT_EQ(r.smmAt(1).units(), 51430128);
  EXPECT_EQ(r.smmAt(2).units(), 105962410);
  EXPECT_EQ(r.smmAt(300).units(), 105962410);
  EXPECT_EQ(r.mdrAt(7).units(), 0);
  EXPECT_EQ(r.severityAt(99).units(), 40 * kPct);

  // The same r is filled a second time, so the PSA rates must replace the CPR ones of the first
  // scenario: month 1 now reads 1,668,196 instead of 51,430,128.
  Scenario psa;
  psa.psa.values = {PsaSpeed::fromUnitsInRange(100 * kPct)};
  ASSERT_FALSE(scenarioRates(psa, 360, r));
  EXPECT_EQ(r.smmAt(1).units(), 1668196);
  EXPECT_EQ(r.smmAt(30).units(), r.smmAt(360).units());
  EXPECT_EQ(r.smmAt(30).units(), 51430128);  // 6 % CPR
}

TEST(CashFlowRates, ARefusalNamesTheTerm) {
  struct Case {
    const char* id;
    Scenario scenario;
    const char* term;
  };
  Scenario cprOver, both, severityOver, lagOver, psaOver, feeOver;
  // The first value is valid and the second lies one millionth of a percent above 100 %, so a
  // check of the first value alone would miss it.
  cprOver.cpr.values = {percent(6 * kPct), percent(100 * kPct + 1)};
  // A CPR of 0 % still counts as given. Having both lists is what gets refused, and the error
  // names psa.
  both.cpr.values = {percent(0)};
  both.psa.values = {PsaSpeed{}};
  severityOver.severity.values = {percent(101 * kPct)};
  lagOver.lag = kMostLag + 1;
  psaOver.psa.values = {PsaSpeed::fromUnitsInRange(1700 * kPct)};  // 102 % CPR from month 30
  feeOver.fee.values = {percent(999 * kPct)};
  const std::array cases{
      Case{"cpr", cprOver, "cpr"}, Case{"both", both, "psa"},   Case{"severity", severityOver, "severity"},
      Case{"lag", lagOver, "lag"}, Case{"psa", psaOver, "psa"}, Case{"fee", feeOver, "fee"}};
  for (const Case& c : cases) {
    ScenarioRates r;
    const auto e = scenarioRates(c.scenario, 360, r);
    ASSERT_TRUE(e) << c.id;
    EXPECT_EQ(e->term, c.term) << c.id;
  }
}

// 1,000.00 at 12 % over 3 months: a payment of 340.02, the last 340.03
const std::vector<ScheduledPeriod> kThreeMonths{{33002, 1000, 0, 66998}, {33332, 670, 0, 33666}, {33666, 337, 0, 0}};

// One value in each list holds that rate for the whole loan. The lag is a plain number of months,
// while the other arguments are millionths of a percent. EXPECT is used because gtest's ASSERT
// macros cannot stand in a function that returns a value.
ScenarioRates ratesOf(std::int64_t cpr, std::int64_t cdr, std::int64_t severity, int lag, std::int64_t fee) {
  Scenario s;
  s.cpr.values = {percent(cpr)};
  s.cdr.values = {percent(cdr)};
  s.severity.values = {percent(severity)};
  s.fee.values = {percent(fee)};
  s.lag = lag;
  ScenarioRates r;
  EXPECT_FALSE(scenarioRates(s, 10, r));
  return r;
}

// period, payment, scheduled principal, interest, prepaid, defaulted, loss, recovery, fee, balance, cash flow
CashFlowRow row(int t, std::array<std::int64_t, 10> f) {
  // The values fill CashFlowRow by position, so the array must follow the order in which its
  // fields are declared. A list shorter than ten leaves the rest at zero.
  return CashFlowRow{t, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]};
}

// A wrong row count ends this helper before the loop can index past the shorter vector, but the
// calling test goes on to its next set of rows.
void expectRows(const std::vector<CashFlowRow>& got, const std::vector<CashFlowRow>& want, const char* id) {
  ASSERT_EQ(got.size(), want.size()) << id;
  for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(got[k], want[k]) << id << " period " << k + 1;
}

// Severity and lag are set although nothing defaults: three rows, and no more, show that they add
// no recovery months by themselves.
TEST(CashFlows, NoPrepaymentNoDefaultIsTheSchedule) {
  const auto rows = projectCashFlows(kThreeMonths, 100000, ratesOf(0, 0, 40 * kPct, 3, 0));
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(rows[k].scheduledPrincipal, kThreeMonths[k].principal);
    EXPECT_EQ(rows[k].interest, kThreeMonths[k].interest);
    EXPECT_EQ(rows[k].balance, kThreeMonths[k].balance);
    EXPECT_EQ(rows[k].cashFlow, kThreeMonths[k].principal + kThreeMonths[k].interest);
  }
}

// Worked by hand from the rules in loan/cashflows.hpp (and again with Python's decimal):
//   12 % CPR, SMM 0.0105962410. Period 1: prepaid (1,000.00 - 330.02) * SMM = 7.0992 -> 7.10, balance 662.88.
//   Period 2: held by 662.88 / 669.98: principal 333.32 * that = 329.7875 -> 329.79, interest 6.70 * that =
//   6.6290 -> 6.63, prepaid 333.09 * SMM = 3.5295 -> 3.53, balance 329.56. Period 3 pays it all.
//   12 % CDR (MDR 0.0105962410), severity 40 %, lag 2: period 1 defaults 1,000.00 * MDR = 10.60, loses 4.24
//   and recovers 6.36 in period 3; the performing 989.40 pays 330.02 * 0.9894 = 326.52 and 9.89 of interest.
//   The recoveries of periods 2 and 3 come in periods 4 and 5, after the last payment.
//   0.5 % fee: 1,000.00 * 0.5 / 1200 = 0.4167 -> 0.42, then 669.98 -> 0.28 and 336.66 -> 0.14.
TEST(CashFlows, PrepaymentDefaultAndFeeWorkedByHand) {
  // The payment column leaves prepayments out and the cash flow adds them: 340.02 + 7.10 = 347.12
  // in period 1.
  expectRows(projectCashFlows(kThreeMonths, 100000, ratesOf(12 * kPct, 0, 0, 0, 0)),
             {row(1, {34002, 33002, 1000, 710, 0, 0, 0, 0, 66288, 34712}),
              row(2, {33642, 32979, 663, 353, 0, 0, 0, 0, 32956, 33995}),
              row(3, {33286, 32956, 330, 0, 0, 0, 0, 0, 0, 33286})},
             "prepayment");
  // A default lowers the balance at once, but cash comes in only with the recovery: period 3 has
  // 329.33 of payment and 6.36 from period 1, together 335.69. The recovery is the defaulted
  // amount less the rounded loss, as in 7.02 - 2.81 = 4.21.
  expectRows(projectCashFlows(kThreeMonths, 100000, ratesOf(0, 12 * kPct, 40 * kPct, 2, 0)),
             {row(1, {33641, 32652, 989, 0, 1060, 424, 0, 0, 66288, 33641}),
              row(2, {33286, 32630, 656, 0, 702, 281, 0, 0, 32956, 33286}),
              row(3, {32933, 32607, 326, 0, 349, 140, 636, 0, 0, 33569}), row(4, {0, 0, 0, 0, 0, 0, 421, 0, 0, 421}),
              row(5, {0, 0, 0, 0, 0, 0, 209, 0, 0, 209})},
             "default");
  // The fee is figured on the balance at the start of the period and taken from the cash flow
  // alone: 340.02 - 0.42 = 339.60, with payment and balance as scheduled.
  expectRows(projectCashFlows(kThreeMonths, 100000, ratesOf(0, 0, 0, 0, kPct / 2)),
             {row(1, {34002, 33002, 1000, 0, 0, 0, 0, 42, 66998, 33960}),
              row(2, {34002, 33332, 670, 0, 0, 0, 0, 28, 33666, 33974}),
              row(3, {34003, 33666, 337, 0, 0, 0, 0, 14, 0, 33989})},
             "fee");
  // Defaults come first, then the scheduled payment, then prepayment on what is left. In period 1,
  // 989.40 performs and pays 326.52 of principal, so 662.88 * SMM = 7.02 is prepaid and 655.86
  // remains. With no lag the 6.36 arrives in the same period: 336.41 + 7.02 + 6.36 - 0.21 =
  // 349.58.
  expectRows(projectCashFlows(kThreeMonths, 100000, ratesOf(12 * kPct, 12 * kPct, 40 * kPct, 0, kPct / 4)),
             {row(1, {33641, 32652, 989, 702, 1060, 424, 636, 21, 65586, 34958}),
              row(2, {32933, 32284, 649, 346, 695, 278, 417, 14, 32261, 33682}),
              row(3, {32239, 31919, 320, 0, 342, 137, 205, 7, 0, 32437})},
             "together");
}

TEST(CashFlows, EveryCentOfTheAmountIsPaidDefaultedOrPrepaid) {
  const auto rows = projectCashFlows(kThreeMonths, 100000, ratesOf(100 * kPct, 0, 0, 0, 0));
  ASSERT_EQ(rows.size(), 1u);  // all of it prepaid in the first period
  EXPECT_EQ(rows[0].scheduledPrincipal + rows[0].prepaid, 100000);
  for (std::int64_t cpr : {std::int64_t{1}, 6 * kPct, 35 * kPct})
    for (std::int64_t cdr : {std::int64_t{0}, 3 * kPct, 60 * kPct}) {
      // Every amount is rounded to the cent, yet the sums must match exactly. With a lag of 4 a
      // default in period 3 is recovered in period 7, so the second sum holds only if the rows run
      // on past the last payment.
      const PoolTotals t = totalsOf(projectCashFlows(kThreeMonths, 100000, ratesOf(cpr, cdr, 35 * kPct, 4, kPct)));
      EXPECT_EQ(t.scheduledPrincipal + t.prepaid + t.defaulted, 100000) << cpr << ' ' << cdr;
      EXPECT_EQ(t.loss + t.recovery, t.defaulted) << cpr << ' ' << cdr;
    }
}

// The shorter loan goes in first, so adding the second must lengthen the pool from three rows to
// five. Rows 4 and 5 then hold the second loan's recoveries alone and need their own period
// numbers.
TEST(PoolCashFlows, TheSumsOfItsLoans) {
  const auto a = projectCashFlows(kThreeMonths, 100000, ratesOf(12 * kPct, 0, 0, 0, 0));
  const auto b = projectCashFlows(kThreeMonths, 100000, ratesOf(0, 12 * kPct, 40 * kPct, 2, 0));
  std::vector<CashFlowRow> pool;
  addToPool(pool, a);
  addToPool(pool, b);
  ASSERT_EQ(pool.size(), 5u);
  EXPECT_EQ(pool[0].cashFlow, 34712 + 33641);
  EXPECT_EQ(pool[1].balance, 32956 + 32956);
  EXPECT_EQ(pool[4].period, 5);
  EXPECT_EQ(pool[4].recovery, 209);
  EXPECT_EQ(totalsOf(pool).cashFlow, totalsOf(a).cashFlow + totalsOf(b).cashFlow);
}

TEST(PoolCashFlows, WeightedAverageLife) {
  std::vector<CashFlowRow> rows(24);
  for (int t = 1; t <= 24; ++t) rows[static_cast<std::size_t>(t - 1)].period = t;
  // With no principal returned there is nothing to weight by, so the result is empty instead of
  // zero.
  EXPECT_FALSE(weightedAverageLife(rows));
  rows[11].scheduledPrincipal = 10000;
  rows[23].prepaid = 5000;
  rows[23].recovery = 5000;
  rows[23].loss = 999999;                     // a loss returns nothing
  EXPECT_EQ(weightedAverageLife(rows), 150);  // (12 + 24) / 2 months: 1.50 years
  // One cent in month 1 gives 360,001 / 20,001 = 17.9992 months, or 1.49993 years. Cutting off the
  // decimals would yield 149, so this holds the rounding in place.
  rows[0].scheduledPrincipal = 1;
  EXPECT_EQ(weightedAverageLife(rows), 150);  // 36.0000/24.0000... rounds to 1.50 still
}

TEST(PoolCashFlows, YieldAtAPriceIsTheTruncatedMonthlyRate) {
  // Only the period and the cash flow are set. The period is taken from the size before the push,
  // so the first flow falls in period 1.
  const auto pv = [](std::vector<std::int64_t> flows) {
    std::vector<CashFlowRow> rows;
    for (std::int64_t f : flows)
      rows.push_back(CashFlowRow{.period = static_cast<int>(rows.size() + 1), .cashFlow = f});
    return rows;
  };
  const auto price = [](std::int64_t percentMillionths) { return PricePercent::fromUnitsInRange(percentMillionths); };
  // from Python's decimal: 1.01^6 and (100 / 99)^(1/2) - 1 = 0.00503781525921...
  struct Case {
    const char* id;
    std::vector<std::int64_t> flows;
    std::int64_t price;
    std::int64_t monthly, bondEquivalent;
  };
  // The monthly rate has eight decimals of a percent and the bond equivalent six: 2 * (1.01^6 - 1)
  // = 12.304030 %. In "twoPeriods" 0.5037815259 % stays at ...152, where rounding would give
  // ...153. In "premium" -9.0909090909... % goes to the lower neighbour, -9.09090910.
  const std::array cases{
      Case{"exact", {10100}, 100 * kPct, 100000000, 12304030},
      Case{"twoPeriods", {0, 10000}, 99 * kPct, 50378152, 6122030},
      Case{"premium", {10000}, 110 * kPct, -909090910, -87105214},
  };
  for (const Case& c : cases) {
    const auto y = yieldAtPrice(pv(c.flows), 10000, price(c.price));
    ASSERT_TRUE(std::holds_alternative<Yield>(y)) << c.id;
    EXPECT_EQ(std::get<Yield>(y).monthly.units(), c.monthly) << c.id;
    EXPECT_EQ(std::get<Yield>(y).bondEquivalent.units(), c.bondEquivalent) << c.id;
  }
  // No yield comes from a price of zero, a return too small or flows that are all zero, and each
  // is an error naming the price. The first entry spells out the pair type that the braced ones
  // after it rely on.
  for (const auto& [flows, p] : {std::pair{std::vector<std::int64_t>{10000}, std::int64_t{0}},
                                 {{1}, 100 * kPct},  // worth a cent: a price more than -99 % a month gives
                                 {{0, 0}, 100 * kPct}}) {
    const auto y = yieldAtPrice(pv(flows), 10000, price(p));
    ASSERT_TRUE(std::holds_alternative<AssumptionError>(y));
    EXPECT_EQ(std::get<AssumptionError>(y).term, "price");
  }
}

}  // namespace
}  // namespace kv::loan
