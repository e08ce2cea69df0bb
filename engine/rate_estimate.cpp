#include "rate_estimate.hpp"

#include "narrow_division.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace kv::engine {

namespace {

using narrow::U64;

constexpr U64 k10e8 = 100000000;
constexpr U64 k10e11 = 100000000000;
constexpr U64 k10e19 = 10000000000000000000ULL;
constexpr std::int64_t kMaxAmount = 1000000000000;  // cents; no schedule pays more a period
constexpr std::int64_t kMaxSummedPeriods = 1400;    // twice the most periods a schedule has
constexpr std::size_t kMaxGroups = 1400;

// Factors below 1 as binary fractions of 64 bits: a product is the top half, short by less than 2^-64.
U64 times(U64 x, U64 y) { return static_cast<U64>((UInt128(x) * y) >> 64); }

// x^n for n of 1 or more, by squaring: short of the power by less than (n + 22) x 2^-64 for n up to 2^11.
U64 power(U64 x, std::int64_t n) {
  for (; (n & 1) == 0; n >>= 1) x = times(x, x);
  U64 result = x;
  for (n >>= 1; n > 0; n >>= 1) {
    x = times(x, x);
    if ((n & 1) != 0) result = times(result, x);
  }
  return result;
}

// What the estimate takes from a rate, as the trial has it: i at 19 decimals, g = 1 + i at 8, and 1 / g.
struct RateTerms {
  U64 rate = 0;
  U64 i = 0;
  U64 g = 0;
  U64 perPeriod = 0;
};

// None where the rate has no bound worked out.
std::optional<RateTerms> termsOf(Rate rate, UDecimal<2, 2> rateDivisor) {
  if (rate.units() <= 0 || rateDivisor.units() < 1000) return std::nullopt;
  RateTerms t;
  t.rate = static_cast<U64>(rate.units());
  t.i = narrow::quotient(UInt128(t.rate) * 1000000000000000000ULL, static_cast<U64>(rateDivisor.units()) * 100);
  t.g = roundedHalfUp(k10e19 + t.i, k10e11);
  if (t.g <= k10e8) return std::nullopt;  // a growth that never moves
  t.perPeriod = narrow::quotient(UInt128(k10e8) << 64, t.g);
  return t;
}

// The estimate and its bound from the sum of a x (F - F0) (`weighted`, in 2^-64 of a cent), the groups' count,
// the variation of their amounts and the growth's last power.
std::optional<EstimatedValue> finish(const RateTerms& t, UInt128 weighted, std::size_t groups, U64 variation,
                                     std::int64_t exponent, std::int64_t oddDays) {
  // cents = weighted / 2^64 / i, with 1 / i as 10^19 / i in 2^-32 (i is at least 10^12, so it fits 64 bits)
  const U64 inverse = narrow::quotient(UInt128(k10e19) << 32, t.i);
  const UInt128 x = weighted >> 32;
  const UInt128 sum = UInt128(static_cast<U64>(x >> 64)) * inverse + ((UInt128(static_cast<U64>(x)) * inverse) >> 64);
  if ((sum >> 60) != 0) return std::nullopt;
  // half a cent a group; D / i x variation; the estimate's own cuts: 1 / i short by less than 2^-32 (x / 2^64),
  // the cents below 1 dropped twice
  const U64 growth = t.g - k10e8;
  const U64 drift = std::min<U64>(static_cast<U64>(exponent - 1), (k10e8 + 4 * growth - 1) / (4 * growth));
  const UInt128 spread = UInt128(variation) * (50 * (1 + drift) + 1) * 1000000000ULL;  // D x 10^19 x variation
  const U64 bound = (groups + 1) / 2 + narrow::quotient(spread + t.i - 1, t.i) + static_cast<U64>(x >> 64) + 3;
  if ((bound >> 60) != 0) return std::nullopt;
  if (oddDays == 0) return EstimatedValue{static_cast<std::int64_t>(sum), static_cast<std::int64_t>(bound)};
  // 1 / (1 + rate x days / 36500): the trial's factor is within 0.51 x 10^-8 of it and at most 1, and it rounds
  // the discounted sum to the cent; the estimate drops what is below one
  constexpr U64 kDays = 36500000;  // 365 days x 100 percent, the rate in thousandths
  const U64 discounted = narrow::quotient(sum * kDays, kDays + t.rate * static_cast<U64>(oddDays));
  const U64 discountedBound = bound + (static_cast<U64>(sum) + bound) / k10e8 + 3;
  return EstimatedValue{static_cast<std::int64_t>(discounted), static_cast<std::int64_t>(discountedBound)};
}

bool usable(const PaymentGroup& group) {
  return !group.amount.isNegative() && group.amount.units() <= kMaxAmount && group.periods >= 0;
}

// The rates' powers side by side in plain locals, so that one's products run while the other's wait.
template <std::size_t N>
std::array<std::optional<EstimatedValue>, N> estimates(const std::vector<PaymentGroup>& groups,
                                                       std::array<Rate, N> rates, UDecimal<2, 2> rateDivisor,
                                                       std::int64_t oddDays) {
  std::array<std::optional<EstimatedValue>, N> out{};
  if (groups.empty() || groups.size() > kMaxGroups || oddDays < 0 || oddDays > 99999) return out;
  std::array<std::optional<RateTerms>, N> terms;
  bool any = false;
  for (std::size_t k = 0; k < N; ++k) {
    terms[k] = termsOf(rates[k], rateDivisor);
    any |= terms[k].has_value();
  }
  if (!any || !usable(groups[0])) return out;
  U64 perPeriod[N], before[N], stepFactor[N];  // 1 / g; 1 / growth at the group before; 1 / g^steps
  UInt128 weighted[N];                         // the sum of a x (F - F0), in 2^-64 of a cent
  // the trial's growth after max(c - 1, 1) steps from g, c the periods so far: g^max(c, 2); the first group
  // falls from F0 = 0, 1 / growth from 1
  std::int64_t periods = groups[0].periods;
  std::int64_t exponent = std::max<std::int64_t>(periods, 2), stepped = exponent;
  auto previousAmount = static_cast<U64>(groups[0].amount.units());
  for (std::size_t k = 0; k < N; ++k) {
    perPeriod[k] = terms[k] ? terms[k]->perPeriod : 0;
    stepFactor[k] = before[k] = power(perPeriod[k], exponent);
    weighted[k] = (UInt128(previousAmount) << 64) - UInt128(previousAmount) * before[k];
  }
  U64 variation = 0;  // the sum of |a_k - a_(k+1)| and the last amount
  for (std::size_t n = 1; n < groups.size(); ++n) {
    const PaymentGroup& group = groups[n];
    if (!usable(group)) return out;
    periods += group.periods;
    if (periods > kMaxSummedPeriods) return out;
    const auto amount = static_cast<U64>(group.amount.units());
    const std::int64_t e = std::max<std::int64_t>(periods, 2);
    if (e > exponent) {
      if (e - exponent != stepped) {
        stepped = e - exponent;
        for (std::size_t k = 0; k < N; ++k) stepFactor[k] = power(perPeriod[k], stepped);
      }
      for (std::size_t k = 0; k < N; ++k) {
        const U64 after = times(before[k], stepFactor[k]);
        weighted[k] += UInt128(amount) * (before[k] - after);
        before[k] = after;
      }
      exponent = e;
    }
    variation += amount > previousAmount ? amount - previousAmount : previousAmount - amount;
    previousAmount = amount;
  }
  variation += previousAmount;
  for (std::size_t k = 0; k < N; ++k)
    if (terms[k]) out[k] = finish(*terms[k], weighted[k], groups.size(), variation, exponent, oddDays);
  return out;
}

}  // namespace

// The trial takes i at 19 decimals and g = 1 + i at 8, and steps its growth G from g, rounding each product G x g
// to 8 decimals: after n - 1 steps G is g^n within b = 0.5 x 10^-8 x (g^(n-1) - 1) / (g - 1), which is at most
// 0.5 x 10^-8 x (n - 1) and, over g^(2n), at most 0.5 x 10^-8 / (4 (g - 1)) ((x - 1) / x^2 is at most 1/4). Its
// F, 1 - 1 / G at 19 decimals rounded to 8, is therefore within D = 0.5 x 10^-8 x (1 + w) + 10^-10 of 1 - g^-n,
// w the smaller of the two factors above, and so is the estimate's (its powers lack less than 10^-14). A group
// adds amount a_k x (F_k - F_(k-1)) / i rounded to the cent (the truncations at 19 decimals are worth less than
// 10^-15 of a cent), so the sums differ by at most half a cent a group plus D / i x (the sum of |a_k - a_(k+1)|
// and the last amount): each F's difference from its estimate enters through two neighbouring groups. The
// odd-days factor, rounded to 8 decimals, and the cents it rounds to add the rest.
std::optional<EstimatedValue> estimatedValue(const std::vector<PaymentGroup>& groups, Rate rate,
                                             UDecimal<2, 2> rateDivisor, std::int64_t oddDays) {
  return estimates<1>(groups, {rate}, rateDivisor, oddDays)[0];
}

std::array<std::optional<EstimatedValue>, 2> estimatedValues(const std::vector<PaymentGroup>& groups,
                                                             std::array<Rate, 2> rates, UDecimal<2, 2> rateDivisor,
                                                             std::int64_t oddDays) {
  return estimates<2>(groups, rates, rateDivisor, oddDays);
}

}  // namespace kv::engine
