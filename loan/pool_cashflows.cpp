#include "loan/pool_cashflows.hpp"

#include <boost/multiprecision/cpp_int.hpp>

namespace kv::loan {

namespace {

using Big = boost::multiprecision::cpp_int;

const Big kYieldOne = Big(pow10i(MonthlyYield::kFracDigits));

// sign of (present value of the rows at 1 + k / 10^10 a period) - price * startBalance, exactly: both sides
// times (1 + i)^T * 10^(10 T) * 10^8 are integers, the sum by Horner's rule
int presentValueAgainstPrice(const std::vector<CashFlowRow>& rows, const Big& priceTimesBalance, std::int64_t k) {
  const Big a = kYieldOne + k;
  Big sum = 0, scale = 1, growth = 1;
  for (const CashFlowRow& r : rows) {
    scale *= kYieldOne;
    sum = sum * a + Big(r.cashFlow) * scale;
    growth *= a;
  }
  const Big value = sum * Big(pow10i(PricePercent::kFracDigits + 2));
  const Big price = priceTimesBalance * growth;
  return value > price ? 1 : value < price ? -1 : 0;
}

}  // namespace

void addToPool(std::vector<CashFlowRow>& pool, const std::vector<CashFlowRow>& loan) {
  if (pool.size() < loan.size()) {
    for (std::size_t k = pool.size(); k < loan.size(); ++k)
      pool.push_back(CashFlowRow{.period = static_cast<int>(k + 1)});
  }
  for (std::size_t k = 0; k < loan.size(); ++k) {
    CashFlowRow& p = pool[k];
    const CashFlowRow& l = loan[k];
    p.scheduledPayment += l.scheduledPayment;
    p.scheduledPrincipal += l.scheduledPrincipal;
    p.interest += l.interest;
    p.prepaid += l.prepaid;
    p.defaulted += l.defaulted;
    p.loss += l.loss;
    p.recovery += l.recovery;
    p.fee += l.fee;
    p.balance += l.balance;
    p.cashFlow += l.cashFlow;
  }
}

std::int64_t principalReturned(const CashFlowRow& row) { return row.scheduledPrincipal + row.prepaid + row.recovery; }

std::optional<std::int64_t> weightedAverageLife(const std::vector<CashFlowRow>& rows) {
  Int128 weighted = 0, principal = 0;
  for (const CashFlowRow& r : rows) {
    weighted += Int128{r.period} * principalReturned(r);
    principal += principalReturned(r);
  }
  if (principal <= 0) return std::nullopt;
  return static_cast<std::int64_t>(roundedQuotient(weighted * 100, principal * 12));
}

std::variant<Yield, AssumptionError> yieldAtPrice(const std::vector<CashFlowRow>& rows, std::int64_t startBalance,
                                                  const PricePercent& price) {
  const AssumptionError noYield{"price", "gives no yield from -99 % to 100 % a month"};
  if (price.isZero() || startBalance <= 0 || rows.empty()) return noYield;
  const Big priceTimesBalance = Big(price.units()) * startBalance;
  // the answer k: worth at least the price at k, less at k + 1
  std::int64_t low = -99 * pow10i(MonthlyYield::kFracDigits - 2), high = pow10i(MonthlyYield::kFracDigits);
  if (presentValueAgainstPrice(rows, priceTimesBalance, low) < 0) return noYield;
  if (presentValueAgainstPrice(rows, priceTimesBalance, high) >= 0) return noYield;
  while (high - low > 1) {
    const std::int64_t middle = low + (high - low) / 2;
    (presentValueAgainstPrice(rows, priceTimesBalance, middle) >= 0 ? low : high) = middle;
  }
  Yield y;
  y.monthly = MonthlyYield::fromUnitsInRange(low);
  // 200 * ((1 + i)^6 - 1) percent at six places: 2 * 10^8 * ((D + k)^6 - D^6) / D^6
  const Big d6 = boost::multiprecision::pow(kYieldOne, 6);
  const Big x = Big(2) * Big(pow10i(8)) * (boost::multiprecision::pow(kYieldOne + low, 6) - d6);
  Big q = x / d6, r = x % d6;
  if (r < 0) r = -r;
  if (2 * r >= d6) q += x < 0 ? -1 : 1;
  y.bondEquivalent = YieldPercent::fromUnits(static_cast<std::int64_t>(q));
  return y;
}

PoolTotals totalsOf(const std::vector<CashFlowRow>& rows) {
  PoolTotals t;
  for (const CashFlowRow& r : rows) {
    t.scheduledPrincipal += r.scheduledPrincipal;
    t.interest += r.interest;
    t.prepaid += r.prepaid;
    t.defaulted += r.defaulted;
    t.loss += r.loss;
    t.recovery += r.recovery;
    t.fee += r.fee;
    t.cashFlow += r.cashFlow;
  }
  return t;
}

}  // namespace kv::loan
