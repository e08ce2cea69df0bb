#pragma once
/// A work integer that computes in 128 bits while its values fit and in the 256-bit Work once they do not.

#include "decimal/decimal.hpp"

#include <cstdint>
#include <limits>
#include <optional>

namespace kv::engine {

/// Each operation checks that its result fits 128 bits and otherwise gives the same value in Work; a value that
/// once needed Work stays there. Results are the same in either form: truncation toward zero, rounding half
/// away from zero. The operations are inline so that a constant divisor becomes a multiplication.
class FitWork {
 public:
  FitWork() = default;
  explicit FitWork(std::int64_t v) : narrow_(v) {}
  /// In 128 bits when it fits.
  static FitWork of(const Work& w) {
    if (w <= narrowMax() && w >= -narrowMax()) return narrow(narrowOf(w));
    return wide(w);
  }
  /// Always in Work, whatever the value: the slow form, for comparing the two.
  static FitWork wide(const Work& w) {
    FitWork f;
    f.wide_ = w;
    return f;
  }

  bool isWide() const { return wide_.has_value(); }
  bool isZero() const { return wide_ ? *wide_ == 0 : narrow_ == 0; }
  Work work() const { return wide_ ? *wide_ : workOf(narrow_); }

  /// Sign kept, magnitude modulo `modulus` (a positive int64).
  std::int64_t lowDigits(std::int64_t modulus) const {
    if (!wide_) {
      if (narrow_ < modulus && narrow_ > -modulus) return static_cast<std::int64_t>(narrow_);
      const Int128 mag = (narrow_ < 0 ? -narrow_ : narrow_) % modulus;
      return static_cast<std::int64_t>(narrow_ < 0 ? -mag : mag);
    }
    Work mag = *wide_ < 0 ? Work(-*wide_) : *wide_;
    mag %= Work(modulus);
    const std::int64_t m = toInt64(mag);
    return *wide_ < 0 ? -m : m;
  }

  friend FitWork operator+(const FitWork& a, const FitWork& b) {
    Int128 r;
    if (!a.wide_ && !b.wide_ && !__builtin_add_overflow(a.narrow_, b.narrow_, &r) && fits(r)) return narrow(r);
    return wide(a.work() + b.work());
  }
  friend FitWork operator-(const FitWork& a, const FitWork& b) {
    Int128 r;
    if (!a.wide_ && !b.wide_ && !__builtin_sub_overflow(a.narrow_, b.narrow_, &r) && fits(r)) return narrow(r);
    return wide(a.work() - b.work());
  }
  friend FitWork operator*(const FitWork& a, const FitWork& b) {
    if (!a.wide_ && !b.wide_) {
      std::int64_t small;
      // most products of a search are below 2^63, where one multiplication is all it takes
      if (fits64(a.narrow_) && fits64(b.narrow_) &&
          !__builtin_mul_overflow(static_cast<std::int64_t>(a.narrow_), static_cast<std::int64_t>(b.narrow_), &small))
        return narrow(small);
      Int128 r;
      if (!__builtin_mul_overflow(a.narrow_, b.narrow_, &r) && fits(r)) return narrow(r);
    }
    return wide(a.work() * b.work());
  }
  /// Quotient truncated toward zero by a positive divisor.
  friend FitWork operator/(const FitWork& a, std::int64_t d) {
    if (!a.wide_) {
      if (a.narrow_ >= 0 && a.narrow_ <= kU64Max)
        return narrow(static_cast<std::uint64_t>(a.narrow_) / static_cast<std::uint64_t>(d));
      return narrow(a.narrow_ / d);
    }
    return wide(*a.wide_ / d);
  }
  /// Quotient truncated toward zero; the divisor is not zero.
  friend FitWork operator/(const FitWork& a, const FitWork& b) {
    if (!a.wide_ && !b.wide_) return narrow(a.narrow_ / b.narrow_);
    return wide(a.work() / b.work());
  }
  /// Quotient rounded half away from zero; the divisor is not zero.
  friend FitWork divRounded(const FitWork& a, const FitWork& b) {
    if (!a.wide_ && !b.wide_) {
      Int128 q = a.narrow_ / b.narrow_;
      const Int128 r = a.narrow_ % b.narrow_;
      if (2 * (r < 0 ? -r : r) >= (b.narrow_ < 0 ? -b.narrow_ : b.narrow_))
        q += (a.narrow_ < 0) != (b.narrow_ < 0) ? -1 : 1;
      return narrow(q);
    }
    return wide(divideDigits(a.work(), b.work(), Rounding::HalfUp));
  }
  /// Quotient rounded half away from zero by a positive divisor.
  friend FitWork divRounded(const FitWork& a, std::int64_t d) {
    if (!a.wide_) {
      const bool negative = a.narrow_ < 0;
      const UInt128 mag = negative ? UInt128(-a.narrow_) : UInt128(a.narrow_);
      UInt128 q;
      if (mag <= kU64Max) {
        // in 64 bits, where a division by a constant is a multiplication
        const auto x = static_cast<std::uint64_t>(mag), u = static_cast<std::uint64_t>(d);
        const std::uint64_t q64 = x / u;
        const std::uint64_t r = x - q64 * u;
        q = q64 + (r >= u - r ? 1 : 0);  // 2r >= u without doubling
      } else {
        const UInt128 u = static_cast<UInt128>(d);
        q = mag / u;
        if (2 * (mag - q * u) >= u) ++q;
      }
      return narrow(negative ? -Int128(q) : Int128(q));
    }
    return wide(divideDigits(*a.wide_, Work(d), Rounding::HalfUp));
  }

 private:
  static constexpr Int128 kU64Max = Int128(std::numeric_limits<std::uint64_t>::max());
  // one bit of headroom below the type's limit, so that a doubled remainder and a negation never overflow
  static constexpr Int128 kLimit = Int128(1) << 125;

  static FitWork narrow(Int128 v) {
    FitWork f;
    f.narrow_ = v;
    return f;
  }
  static const Work& narrowMax() {
    static const Work kMax = Work(1) << 125;
    return kMax;
  }
  static bool fits(Int128 v) { return v < kLimit && v > -kLimit; }
  static bool fits64(Int128 v) {
    return v <= std::numeric_limits<std::int64_t>::max() && v >= std::numeric_limits<std::int64_t>::min();
  }
  static Int128 narrowOf(const Work& w) {
    const bool negative = w < 0;
    const Work mag = negative ? Work(-w) : w;
    const auto high = static_cast<std::uint64_t>(mag >> 64);
    const auto low = static_cast<std::uint64_t>(mag & Work(std::numeric_limits<std::uint64_t>::max()));
    const Int128 v = Int128((UInt128(high) << 64) | UInt128(low));
    return negative ? -v : v;
  }
  static Work workOf(Int128 v) {
    const bool negative = v < 0;
    const UInt128 mag = negative ? UInt128(-v) : UInt128(v);
    Work r = Work(static_cast<std::uint64_t>(mag >> 64));
    r <<= 64;
    r += Work(static_cast<std::uint64_t>(mag));
    return negative ? Work(-r) : r;
  }

  Int128 narrow_ = 0;
  std::optional<Work> wide_;
};

/// 10^n and the rounded quotient as the rate trial's reference formulas take them (engine/rate_formulas.hpp).
inline FitWork tenTo(const FitWork&, int n) { return FitWork::of(pow10(n)); }
inline FitWork halfAway(const FitWork& x, const FitWork& d) { return divRounded(x, d); }

}  // namespace kv::engine
