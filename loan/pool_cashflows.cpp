/*
 * Adds loans' monthly rows into a pool's by position, then derives totals, average life and yield
 * from such rows. Two tables of member pointers decide which figures are summed over loans and
 * which over periods. The yield is found by bisection on whole units of the rate, each trial
 * compared with the price in unbounded integers, so no rounding can tip a comparison.
 */
#include "loan/pool_cashflows.hpp"

#include <boost/multiprecision/cpp_int.hpp>

#include <array>

namespace kv::loan {

namespace {

using Big = boost::multiprecision::cpp_int;

const Big kYieldOne = Big(pow10i(MonthlyYield::kFracDigits));

// sign of (present value of the rows at 1 + k / 10^10 a period) - price * startBalance, exactly: both sides
// times (1 + i)^T * 10^(10 T) * 10^8 are integers, the sum by Horner's rule
int presentValueAgainstPrice(const std::vector<CashFlowRow>& rows, const Big& priceTimesBalance, std::int64_t k) {
  // 1 + i in units of 10^-10. It must stay positive, or multiplying both sides by its powers could
  // turn the comparison round; the lowest rate tried, -99 %, gives 10^8.
  const Big a = kYieldOne + k;
  Big sum = 0, scale = 1, growth = 1;
  // After row t, sum holds each cash flow j times a^(t-j) * 10^(10 j), and growth is a^t. The
  // row's place in the vector sets its discount, not its period field, so a skipped period would
  // shift all later ones.
  for (const CashFlowRow& r : rows) {
    scale *= kYieldOne;
    sum = sum * a + Big(r.cashFlow) * scale;
    growth *= a;
  }
  // The price counts millionths of a percent, 10^8 to the whole, so this side is multiplied rather
  // than the price divided. A single flow of 101 against 100 at par and 1 % gives 1.01 * 10^20 on
  // both sides.
  const Big value = sum * Big(pow10i(PricePercent::kFracDigits + 2));
  const Big price = priceTimesBalance * growth;
  return value > price ? 1 : value < price ? -1 : 0;
}

using Figure = std::int64_t CashFlowRow::*;

// the figures a pool's period adds up from its loans', and those its totals add up over the periods (a balance
// or a payment summed over periods means nothing)
constexpr std::array<Figure, 10> kPooled{&CashFlowRow::scheduledPayment, &CashFlowRow::scheduledPrincipal,
                                         &CashFlowRow::interest,         &CashFlowRow::prepaid,
                                         &CashFlowRow::defaulted,        &CashFlowRow::loss,
                                         &CashFlowRow::recovery,         &CashFlowRow::fee,
                                         &CashFlowRow::balance,          &CashFlowRow::cashFlow};
// totalsOf passes on these eight sums; a figure dropped here would be reported as zero.
constexpr std::array<Figure, 8> kTotalled{&CashFlowRow::scheduledPrincipal,
                                          &CashFlowRow::interest,
                                          &CashFlowRow::prepaid,
                                          &CashFlowRow::defaulted,
                                          &CashFlowRow::loss,
                                          &CashFlowRow::recovery,
                                          &CashFlowRow::fee,
                                          &CashFlowRow::cashFlow};

template <std::size_t N>
void addFigures(CashFlowRow& into, const CashFlowRow& from, const std::array<Figure, N>& figures) {
  for (const Figure f : figures) into.*f += from.*f;
}

}  // namespace

void addToPool(std::vector<CashFlowRow>& pool, const std::vector<CashFlowRow>& loan) {
  // New rows start at zero with their own period number, so loans of different lengths can be
  // added in any order.
  if (pool.size() < loan.size()) {
    for (std::size_t k = pool.size(); k < loan.size(); ++k)
      pool.push_back(CashFlowRow{.period = static_cast<int>(k + 1)});
  }
  for (std::size_t k = 0; k < loan.size(); ++k) addFigures(pool[k], loan[k], kPooled);
}

// Undoes the first period: 990 left after 5 scheduled, 3 prepaid and 2 defaulted means 1000 at the
// start.
std::int64_t startBalanceOf(const std::vector<CashFlowRow>& rows) {
  if (rows.empty()) return 0;
  const CashFlowRow& r = rows.front();
  return r.balance + r.scheduledPrincipal + r.prepaid + r.defaulted;
}

std::int64_t principalReturned(const CashFlowRow& row) { return row.scheduledPrincipal + row.prepaid + row.recovery; }

std::optional<std::int64_t> weightedAverageLife(const std::vector<CashFlowRow>& rows) {
  Int128 weighted = 0, principal = 0;
  for (const CashFlowRow& r : rows) {
    weighted += Int128{r.period} * principalReturned(r);
    principal += principalReturned(r);
  }
  // Also keeps the division below from a zero divisor.
  if (principal <= 0) return std::nullopt;
  // The 100 gives hundredths and the 12 turns months into years: 100 returned in period 12 and 100
  // in period 24 give 360000 / 2400 = 150, or 1.50 years.
  return static_cast<std::int64_t>(roundedQuotient(weighted * 100, principal * 12));
}

std::variant<Yield, AssumptionError> yieldAtPrice(const std::vector<CashFlowRow>& rows, std::int64_t startBalance,
                                                  const PricePercent& price) {
  const AssumptionError noYield{"price", "gives no yield from -99 % to 100 % a month"};
  if (price.isZero() || startBalance <= 0 || rows.empty()) return noYield;
  const Big priceTimesBalance = Big(price.units()) * startBalance;
  // the answer k: worth at least the price at k, less at k + 1
  std::int64_t low = -99 * pow10i(MonthlyYield::kFracDigits - 2), high = pow10i(MonthlyYield::kFracDigits);
  // These two checks set up what the loop keeps: worth at least the price at low, less than it at
  // high. A yield of exactly 100 % is therefore refused.
  if (presentValueAgainstPrice(rows, priceTimesBalance, low) < 0) return noYield;
  if (presentValueAgainstPrice(rows, priceTimesBalance, high) >= 0) return noYield;
  while (high - low > 1) {
    // With a gap of at least 2 the middle lies strictly between the ends, so each pass narrows it
    // and the loop ends with low as the answer.
    const std::int64_t middle = low + (high - low) / 2;
    (presentValueAgainstPrice(rows, priceTimesBalance, middle) >= 0 ? low : high) = middle;
  }
  Yield y;
  y.monthly = MonthlyYield::fromUnitsInRange(low);
  // 200 * ((1 + i)^6 - 1) percent at six places: 2 * 10^8 * ((D + k)^6 - D^6) / D^6
  const Big d6 = boost::multiprecision::pow(kYieldOne, 6);
  // At 1 % a month, 1.01^6 - 1 is 0.0615201506, which makes 12304030 units, or 12.304030 %.
  const Big x = Big(2) * Big(pow10i(8)) * (boost::multiprecision::pow(kYieldOne + low, 6) - d6);
  // Division truncates toward zero and the remainder takes the sign of x, so the half is tested on
  // its absolute value and the step goes away from zero. The sign comes from x because q may be 0.
  Big q = x / d6, r = x % d6;
  if (r < 0) r = -r;
  if (2 * r >= d6) q += x < 0 ? -1 : 1;
  y.bondEquivalent = YieldPercent::fromUnits(static_cast<std::int64_t>(q));
  return y;
}

PoolTotals totalsOf(const std::vector<CashFlowRow>& rows) {
  CashFlowRow sum;
  for (const CashFlowRow& r : rows) addFigures(sum, r, kTotalled);
  // Filled by position: the order must match the fields of PoolTotals, and as all are the same
  // integer type the compiler would not notice a swap.
  return PoolTotals{sum.scheduledPrincipal, sum.interest, sum.prepaid, sum.defaulted, sum.loss,
                    sum.recovery,           sum.fee,      sum.cashFlow};
}

}  // namespace kv::loan
