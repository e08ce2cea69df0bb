#pragma once
/// The formulas of a rate trial (the annual percentage rate's search), each in its reference form (the stated rule
/// on the digits, in any integer that holds them: the work integer in the engine, 128 bits in the checks below) and
/// its kernel form in plain 64- and 128-bit integers beside it, with the domain in which the two agree, checked at
/// its corners here and on random values in tests/engine/rate_formulas_test.cpp. Why each kernel is exact in its
/// domain is worked out in engine/rate_formulas.md.
///
/// The digits: a yearly rate in three decimals, the periods a year x 100 in two (1200, 2607), the periodic rate i in
/// 19, the growth (1 + i)^n and the factor F = 1 - 1 / growth in eight, money in cents.

#include "narrow_division.hpp"

#include "decimal/decimal.hpp"
#include "decimal/int128.hpp"
#include "decimal/rounding.hpp"

#include <cstdint>
#include <optional>

namespace kv::engine::formulas {

// 10^n and x / d rounded half away from zero (d above 0) in the integer of the first argument; another integer (the
// rate trial's FitWork) brings its own beside it, found by its namespace.
constexpr Int128 tenTo(Int128, int n) {
  Int128 t = 1;
  for (int k = 0; k < n; ++k) t *= 10;
  return t;
}
inline const Work& tenTo(const Work&, int n) { return pow10(n); }
constexpr Int128 halfAway(Int128 x, Int128 d) { return roundedQuotient(x, d); }
inline Work halfAway(const Work& x, const Work& d) { return divideDigits(x, d, Rounding::HalfUp); }

// --- reference forms: every division truncates toward zero unless it is rounded ------------------------------

/// The periodic rate: rate / divisor / 100 at 19 decimals, truncated.
template <class T>
constexpr T trialRate(const T& rate, const T& divisor) {
  return rate * tenTo(rate, 16) / divisor;
}

/// One period's growth g = 1 + i, rounded half away from zero to eight decimals.
template <class T>
constexpr T growthOf(const T& i) {
  return halfAway(tenTo(i, 19) + i, tenTo(i, 11));
}

/// The growth one period on: growth x g rounded half away from zero to eight decimals.
template <class T>
constexpr T nextGrowth(const T& growth, const T& g) {
  return halfAway(growth * g, tenTo(g, 8));
}

/// F = 1 - 1 / growth (growth not zero): the reciprocal truncated at 19 decimals, F rounded half away from zero to
/// eight.
template <class T>
constexpr T factorOf(const T& growth) {
  return halfAway(tenTo(growth, 19) - tenTo(growth, 27) / growth, tenTo(growth, 11));
}

/// The odd days' discount 1 / (1 + rate x days / 36500), the quotient x truncated at 19 decimals and its reciprocal
/// too, rounded half away from zero to eight; none when 1 + x is zero (the sum is then taken undiscounted).
template <class T>
constexpr std::optional<T> oddDaysFactor(const T& rate, const T& days) {
  const T onePlusX = tenTo(rate, 19) + rate * days * tenTo(rate, 16) / T(36500);
  if (onePlusX == 0) return std::nullopt;
  return halfAway(tenTo(rate, 38) / onePlusX, tenTo(rate, 11));
}

/// The sum in cents discounted by a factor of eight decimals, rounded half away from zero to cents.
template <class T>
constexpr T discountedSum(const T& sum, const T& factor) {
  return halfAway(sum * factor, tenTo(sum, 8));
}

// --- kernel forms: non-negative values in 64 and 128 bits ----------------------------------------------------------

namespace fast {

using narrow::U64;

inline constexpr U64 k10e8 = 100000000;
inline constexpr U64 k10e11 = 100000000000;
inline constexpr U64 k10e16 = 10000000000000000;
inline constexpr U64 k10e18 = 1000000000000000000;
inline constexpr U64 k10e19 = 10000000000000000000ULL;
inline constexpr UInt128 k10e27 = UInt128(1000000000) * k10e18;
inline constexpr UInt128 k10e38 = UInt128(k10e19) * k10e19;

/// The kernels' domain: a positive rate at ten periods a year or more (i at most 0.1 and every quotient below in
/// 64 bits).
constexpr bool applies(std::int64_t rate, std::int64_t divisor) { return rate > 0 && divisor >= 1000; }

/// The periodic rate, one divider step.
constexpr U64 trialRate(U64 rate, U64 divisor) { return narrow::quotient(UInt128(rate) * k10e18, divisor * 100); }

/// g = 1 + i: positive, so half away from zero is half up.
constexpr U64 growthOf(U64 i) { return roundedHalfUp(k10e19 + i, k10e11); }

/// The growth's step as a multiplication: growth x g / 10^8 rounded is growth plus the top half of growth x s +
/// 2^63, s = ceil((g - 10^8) 2^64 / 10^8), while growth is at most `narrowLimit(g)`. A chain carries the product
/// forward (the next is this one plus the increase times s), so that a step waits on one multiplication.
class GrowthStep {
 public:
  constexpr GrowthStep() = default;
  /// For g within growthStepApplies().
  constexpr explicit GrowthStep(U64 g) : g_(g), s_(narrow::quotient((UInt128(g - k10e8) << 64) + k10e8 - 1, k10e8)) {}
  constexpr U64 s() const { return s_; }
  /// The largest growth whose next product and half fit 64 bits.
  constexpr U64 narrowLimit() const { return (~U64{0} - k10e8 / 2) / g_; }
  constexpr U64 next(U64 growth) const { return growth + static_cast<U64>((UInt128(growth) * s_ + kHalf) >> 64); }
  /// The step past narrowLimit(), in 128 bits; none past them too.
  constexpr std::optional<UInt128> nextWide(UInt128 growth) const {
    if (growth > (~UInt128{0} - k10e8 / 2) / g_) return std::nullopt;
    return narrow::wideQuotient(growth * g_ + k10e8 / 2, k10e8);
  }

 private:
  static constexpr UInt128 kHalf = UInt128(1) << 63;
  U64 g_ = 0, s_ = 0;
};

/// g at most 1.1: the steps' domain.
constexpr bool growthStepApplies(U64 g) { return g >= k10e8 && g <= k10e8 + k10e8 / 10; }

/// 10^27 / growth truncated, for a growth of at least 1 (the quotient at most 10^19); past 10^27 it is zero.
constexpr U64 reciprocal(UInt128 growth) {
  if ((growth >> 64) == 0) return narrow::quotient(k10e27, static_cast<U64>(growth));
  if (growth > k10e27) return 0;
  return static_cast<U64>(k10e27 / growth);
}

/// F = 1 - 1 / growth for a growth of at least 1.
constexpr U64 factorOf(UInt128 growth) { return roundedHalfUp(k10e19 - reciprocal(growth), k10e11); }

/// The odd days' discount of a sum of cents, for a positive rate and 1 to 99,999 days; none outside them.
constexpr std::optional<std::int64_t> oddDaysDiscounted(std::int64_t sum, std::int64_t rate, std::int64_t days) {
  if (sum < 0 || rate <= 0 || days <= 0 || days > 99999) return std::nullopt;
  const UInt128 x = UInt128(static_cast<U64>(rate) * static_cast<U64>(days)) * k10e16 / 36500;
  const U64 factor = static_cast<U64>(roundedHalfUp(k10e38 / (UInt128(k10e19) + x), k10e11));
  return static_cast<std::int64_t>(roundedHalfUp(UInt128(static_cast<U64>(sum)) * factor, k10e8));
}

}  // namespace fast

// --- the corners ----------------------------------------------------------------------------------------------

static_assert([] {
  for (const std::int64_t rate : {1L, 5L, 10500L, 74000L, 99999L})
    for (const std::int64_t divisor : {1000L, 1200L, 2607L, 9999L}) {
      if (!fast::applies(rate, divisor)) return false;
      const Int128 i = trialRate(Int128(rate), Int128(divisor));
      if (fast::trialRate(static_cast<fast::U64>(rate), static_cast<fast::U64>(divisor)) != static_cast<fast::U64>(i))
        return false;
      if (fast::growthOf(static_cast<fast::U64>(i)) != static_cast<fast::U64>(growthOf(i))) return false;
    }
  return true;
}());

static_assert([] {
  for (const fast::U64 g : {fast::k10e8, fast::k10e8 + 1, fast::k10e8 + 875000, fast::k10e8 + fast::k10e8 / 10}) {
    const fast::GrowthStep step(g);
    if (!fast::growthStepApplies(g)) return false;
    for (const fast::U64 growth : {fast::k10e8, fast::k10e8 + 49999999, fast::U64{123456789012}, step.narrowLimit()}) {
      if (step.next(growth) != static_cast<fast::U64>(nextGrowth(Int128(growth), Int128(g)))) return false;
      if (*step.nextWide(growth) != static_cast<UInt128>(nextGrowth(Int128(growth), Int128(g)))) return false;
    }
  }
  return !fast::growthStepApplies(fast::k10e8 - 1) && !fast::growthStepApplies(fast::k10e8 + fast::k10e8 / 10 + 1);
}());

static_assert([] {
  for (const UInt128 growth : {UInt128(fast::k10e8), UInt128(fast::k10e8 + 1), UInt128(3 * fast::k10e8 + 7),
                               UInt128(~fast::U64{0}), UInt128(~fast::U64{0}) + 1, fast::k10e27, fast::k10e27 + 1})
    if (fast::factorOf(growth) != static_cast<fast::U64>(factorOf(static_cast<Int128>(growth)))) return false;
  return true;
}());

static_assert([] {
  for (const std::int64_t sum : {0L, 1L, 99999999L, 1000000000000L})
    for (const std::int64_t rate : {1L, 10750L, 99999L})
      for (const std::int64_t days : {1L, 15L, 364L, 99999L})
        if (*fast::oddDaysDiscounted(sum, rate, days) !=
            discountedSum(Int128(sum), *oddDaysFactor(Int128(rate), Int128(days))))
          return false;
  return !fast::oddDaysDiscounted(1, 10750, 0) && !fast::oddDaysDiscounted(1, 10750, 100000) &&
         !fast::oddDaysDiscounted(1, 0, 15) && !fast::oddDaysDiscounted(-1, 10750, 15);
}());

}  // namespace kv::engine::formulas
