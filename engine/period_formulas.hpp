#pragma once
/// The formulas of one period, each in its reference form (the stated rule on the stored digits) and, where a
/// kernel computes it another way, the kernel form beside it with the domain in which the two agree, checked at
/// its corners here and on random values in tests/engine/period_formulas_test.cpp.

#include "decimal/int128.hpp"
#include "decimal/rounding.hpp"

#include <cstdint>
#include <initializer_list>

namespace kv::engine::formulas {

// The stored digits' bounds: a balance or payment (7.2) below 10^9 cents, a rate (2.3) below 10^5, an insurance
// rate (1.4) below 10^5.
inline constexpr std::int64_t kMoneyLimit = 1000000000;
inline constexpr std::int64_t kRateLimit = 100000;

// --- a month's interest: balance x rate / 1200, rounded half up to cents -------------------------------------

/// Reference, for a product that is not negative: the product x 10^12 / 12, plus 5 x 10^16, / 10^17 is, for a
/// product of at most 14 digits, the one floor (product + 600000) / 1200000.
constexpr std::int64_t monthlyInterest(std::int64_t balance, std::int64_t rate) {
  return roundedHalfUp(balance * rate, 1200000);
}

/// Kernel: (b C + 2^63) / 2^64 with C = ceil(r 2^64 / 1200000), formed once a stretch: a period waits on one
/// multiplication and its carry instead of a multiplication, a division and a shift.
namespace folded {
inline constexpr UInt128 kTwo64 = UInt128{1} << 64;
inline constexpr UInt128 kHalf = UInt128{1} << 63;
}  // namespace folded

/// The kernel's domain: a balance from 0 to the nines and a rate the record can hold.
constexpr bool foldedInterestApplies(std::int64_t balance, std::int64_t rate) {
  return balance >= 0 && balance < kMoneyLimit && rate >= 0 && rate < kRateLimit;
}

/// The rate as the kernel takes it, once a stretch: below 2^64, as r / 1200000 is below 1.
constexpr std::uint64_t foldedRate(std::int64_t rate) {
  return static_cast<std::uint64_t>((UInt128(static_cast<std::uint64_t>(rate)) * folded::kTwo64 + 1200000 - 1) /
                                    1200000);
}

constexpr std::int64_t foldedMonthlyInterest(std::uint64_t balance, std::uint64_t rateFolded) {
  return static_cast<std::int64_t>((UInt128{balance} * rateFolded + folded::kHalf) >> 64);
}

// b C / 2^64 passes b r / 1200000 by less than b / 2^64, which stays below the 1 / 1200000 that separates
// (b r + 600000) / 1200000 from the next whole cent: no floor moves
static_assert(UInt128{kMoneyLimit} * 1200000 < folded::kTwo64 && kRateLimit < 1200000);
static_assert([] {
  for (const std::int64_t b : {0L, 1L, 599999L, 600000L, 123456789L, kMoneyLimit - 1})
    for (const std::int64_t r : {0L, 1L, 10500L, 74000L, 75000L, kRateLimit - 1})
      if (foldedInterestApplies(b, r) &&
          foldedMonthlyInterest(static_cast<std::uint64_t>(b), foldedRate(r)) != monthlyInterest(b, r))
        return false;
  return true;
}());

// --- a bi-weekly period's interest: balance x rate x 14 / 365 / 100, rounded half up to cents ---------------------

/// Reference and kernel alike, for a product that is not negative: the exact product x 10^12, x 14 / 365
/// truncated, half a cent, cut, folded into the one floor, exact while 14 x product stays far below 2^63.
constexpr std::int64_t biweeklyInterest(std::int64_t balance, std::int64_t rate) {
  return roundedHalfUp(14 * (balance * rate), 36500000);
}
static_assert(14 * ((kMoneyLimit - 1) * (kRateLimit - 1)) + 36500000 / 2 > 0);

// --- a premium: amount x insurance rate / 1200, rounded half up to cents -------------------------------------

/// Reference and kernel alike, for a product that is not negative (six decimals, below 10^14).
constexpr std::int64_t premium(std::int64_t amount, std::int64_t insuranceRate) {
  return roundedHalfUp(amount * insuranceRate, 12000000);
}

// --- the same three for a product of any sign, as the engine takes them --------------------------------------

// The interest's rule on a negative product as the work integer states it: the exact product x 10^12 (x 14 / 365
// truncated toward zero for a bi-weekly period), half a cent added whatever the sign, and the cut toward zero. A
// product's magnitude is below 10^14, so 10^26 x 14 keeps every step exact in 128 bits.
namespace detail {
inline constexpr Int128 kTen12 = 1000000000000;
inline constexpr Int128 kTen17 = 100000000000000000;
inline constexpr Int128 kHalfCent = 50000000000000000;  // 5 x 10^16
}  // namespace detail

/// Reference, any sign: a month's interest.
constexpr std::int64_t signedMonthlyInterest(std::int64_t balance, std::int64_t rate) {
  const std::int64_t p = balance * rate;
  if (p >= 0) return monthlyInterest(balance, rate);
  return static_cast<std::int64_t>((Int128{p} * detail::kTen12 / 12 + detail::kHalfCent) / detail::kTen17);
}

/// Reference, any sign: a bi-weekly period's interest.
constexpr std::int64_t signedBiweeklyInterest(std::int64_t balance, std::int64_t rate) {
  const std::int64_t p = balance * rate;
  if (p >= 0) return biweeklyInterest(balance, rate);
  return static_cast<std::int64_t>((Int128{p} * detail::kTen12 * 14 / 365 + detail::kHalfCent) / detail::kTen17);
}

/// Reference, any sign: a premium, rounded half away from zero.
constexpr std::int64_t signedPremium(std::int64_t amount, std::int64_t insuranceRate) {
  const std::int64_t p = amount * insuranceRate;
  return p >= 0 ? premium(amount, insuranceRate) : roundedQuotient(p, 12000000);
}

static_assert(signedMonthlyInterest(-1, 1) == 0 && signedMonthlyInterest(-600000, 1) == 0 &&
              signedMonthlyInterest(-600001, 1) == 0 && signedMonthlyInterest(-1800000, 1) == -1 &&
              signedMonthlyInterest(-(kMoneyLimit - 1), kRateLimit - 1) == -83332499);
static_assert(signedBiweeklyInterest(-1, 1) == 0 &&
              signedBiweeklyInterest(-(kMoneyLimit - 1), kRateLimit - 1) == -38355780);
static_assert(signedPremium(-2400, 2500) == -1 && signedPremium(-2399, 2500) == 0 && signedPremium(2400, 2500) == 1);

// --- the level payment's powers: each power of v = 1 / (1 + i) from the one before ---------------------------

/// Reference: w v in 18 decimals truncated to ten places, then rounded half up to nine.
constexpr std::int64_t nextPower(std::int64_t w, std::int64_t v) { return (w * v / 100000000 + 5) / 10; }

/// Kernel: the two floors are the one floor (w v + 5 x 10^8) / 10^9, taken as (w C + 2^63) / 2^64 with
/// C = ceil(v 2^64 / 10^9) formed once a chain: a step waits on one multiplication and its carry. Its domain: w and
/// v from 0 to 10^9 (every power of v lies in [0, 1]); v = 10^9 takes C = 2^64 - 1, which falls short of w by less
/// than w / 2^64, far less than the half it then stands on.
class PowerStep {
 public:
  explicit constexpr PowerStep(std::int64_t v)
      : factor_(v >= kOne
                    ? ~std::uint64_t{0}
                    : static_cast<std::uint64_t>(((UInt128(static_cast<std::uint64_t>(v)) << 64) + kOne - 1) / kOne)) {}
  constexpr std::uint64_t next(std::uint64_t w) const {
    return static_cast<std::uint64_t>((UInt128(w) * factor_ + (UInt128{1} << 63)) >> 64);
  }

 private:
  static constexpr std::int64_t kOne = 1000000000;  // 1 in nine places
  std::uint64_t factor_ = 0;
};

// w C / 2^64 passes w v / 10^9 by less than w / 2^64, below the 10^-9 that separates (w v + 5 x 10^8) / 10^9 from
// the next whole number: no floor moves
static_assert(UInt128{1000000000} * 1000000000 < UInt128{1} << 64);

constexpr bool powerStepApplies(std::int64_t w, std::int64_t v) {
  return w >= 0 && w <= 1000000000 && v >= 0 && v <= 1000000000;
}

static_assert([] {
  for (const std::int64_t v : {0L, 1L, 500000000L, 991325898L, 995988752L, 999999999L, 1000000000L})
    for (const std::int64_t w : {0L, 1L, 2L, 999999L, 499999999L, 500000000L, 987654321L, 999999999L, 1000000000L})
      if (powerStepApplies(w, v) &&
          PowerStep(v).next(static_cast<std::uint64_t>(w)) != static_cast<std::uint64_t>(nextPower(w, v)))
        return false;
  return true;
}());

}  // namespace kv::engine::formulas
