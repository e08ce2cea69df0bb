#include "level_payment.hpp"

#include "kernels.hpp"
#include "period_formulas.hpp"

#include <algorithm>

namespace kv::engine {

namespace {

// Every intermediate of the routine stays below 10^19 (the periodic rate below 0.0834, each value at most nine
// or ten digits), so the steps run in 64 bits with the same truncations and roundings as the work integer.
constexpr std::int64_t kOne9 = 1000000000;    // 1 in nine fraction digits
constexpr std::int64_t kTen10 = 10000000000;  // ten digits: the modulus of a 1.9 or 0.10 quantity

using formulas::PowerStep;

// The periodic rate in nine places: the yearly rate's digits in ten places, truncated, then rounded half up;
// bi-weekly adjustable uses 26.0714 periods a year.
std::int64_t periodicRate(request::Rate rate, PeriodBasis basis) {
  const std::int64_t rateDigits = rate.units() < 0 ? -rate.units() : rate.units();
  const std::int64_t i10 = (basis == PeriodBasis::Monthly ? rateDigits * 100000 / 12 : rateDigits * kOne9 / 260714) %
                           kTen10;
  return roundedHalfUp(i10, 10) % kTen10;
}

// 1 / (1 + i) in nine places, truncated
std::int64_t discountFactor(std::int64_t i) { return (kOne9 * kOne9 / (kOne9 + i)) % kTen10; }

// The powers of `held` up to the nth, from the last it has.
void extend(PowerChain::Powers& held, const PowerStep& step, std::size_t n) {
  std::size_t k = held.powers.size();
  if (k >= n) return;
  held.powers.resize(n);
  std::int64_t* const at = held.powers.data();
  auto w = static_cast<std::uint64_t>(at[k - 1]);
  for (; k < n; ++k) {
    w = step.next(w);
    at[k] = static_cast<std::int64_t>(w);
  }
}

// Both up to the nth: the two chains step in one loop, one's multiplication running while the other's waits, as
// far as the one further on needs, and each goes on alone from there.
void extendBoth(PowerChain::Powers& first, const PowerStep& firstStep, PowerChain::Powers& second,
                const PowerStep& secondStep, std::size_t n) {
  const std::size_t j = first.powers.size(), k = second.powers.size();
  if (j < n && k < n) {
    const std::size_t together = n - std::max(j, k);
    first.powers.resize(j + together);
    second.powers.resize(k + together);
    std::int64_t* const a = first.powers.data() + j;
    std::int64_t* const b = second.powers.data() + k;
    auto u = static_cast<std::uint64_t>(a[-1]), w = static_cast<std::uint64_t>(b[-1]);
    for (std::size_t step = 0; step < together; ++step) {
      u = firstStep.next(u);
      w = secondStep.next(w);
      a[step] = static_cast<std::int64_t>(u);
      b[step] = static_cast<std::int64_t>(w);
    }
  }
  extend(first, firstStep, n);
  extend(second, secondStep, n);
}

// The powers held of v, or a place for them: one not holding `keep`.
PowerChain::Powers& heldFor(PowerChain& chain, std::int64_t v, std::int64_t keep) {
  for (PowerChain::Powers& held : chain.held)
    if (held.v == v) return held;
  PowerChain::Powers& free = chain.held[0].v == keep ? chain.held[1] : chain.held[0];
  free.v = v;
  free.powers.assign(1, v);
  return free;
}

// The nth power of v, formed or read from the chain, and with `ahead` (not 0) the powers of that factor up to the
// nth beside it. A power depends on v and the power before it only, so the chain's powers are the ones the loop
// forms, whatever term asked for them first.
std::int64_t power(std::int64_t v, std::int64_t n, PowerChain* chain, std::int64_t ahead, Forms forms) {
  if (!usesKernels(forms)) {
    std::int64_t w = v;
    for (std::int64_t k = 1; k < n; ++k) w = formulas::nextPower(w, v);
    return w;
  }
  const PowerStep step(v);
  if (chain == nullptr) {
    auto w = static_cast<std::uint64_t>(v);
    for (std::int64_t k = 1; k < n; ++k) w = step.next(w);
    return static_cast<std::int64_t>(w);
  }
  const auto wanted = static_cast<std::size_t>(n);
  PowerChain::Powers& held = heldFor(*chain, v, ahead);
  if (held.powers.size() < wanted) {
    if (ahead > 0 && ahead != v) extendBoth(held, step, heldFor(*chain, ahead, v), PowerStep(ahead), wanted);
    else extend(held, step, wanted);
  }
  return held.powers[wanted - 1];
}

}  // namespace

std::int64_t levelPaymentCents(request::Rate lpRate, request::Term lpTerm, request::Money lpAmount, PeriodBasis basis,
                               PowerChain* chain, Forms forms) {
  if (lpRate.isZero() || lpTerm.isZero() || lpAmount.isZero()) return 0;

  const std::int64_t i = periodicRate(lpRate, basis);
  const std::int64_t onePlusI = kOne9 + i;
  const std::int64_t v = discountFactor(i);

  const std::int64_t n = lpTerm.units();
  if (n == 1) {
    // one period: the whole amount plus one period's interest
    return roundedQuotient(lpAmount.units() * onePlusI, kOne9);
  }

  // v and every power of it lie in [0, 1], nine decimals: the exact product stays below 10^18
  const std::int64_t ahead =
      chain == nullptr || chain->ahead.isZero() ? 0 : discountFactor(periodicRate(chain->ahead, basis));
  const std::int64_t w = power(v, n, chain, ahead, forms);

  const std::int64_t d = (kOne9 - w) % kTen10;
  if (d == 0) return 0;

  const std::int64_t fTruncated = (i * kTen10 / d) % kTen10;       // i / d in ten places, no integer digit
  const std::int64_t f = roundedHalfUp(fTruncated, 10) % kOne9;    // rounded half up to nine places
  const std::int64_t fivePlaces = lpAmount.units() * f / 1000000;  // A x f truncated to five places
  return roundedQuotient(fivePlaces, 1000);
}

}  // namespace kv::engine
