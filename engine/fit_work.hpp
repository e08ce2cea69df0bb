#pragma once
/// A work integer that computes in 128 bits while its values fit and in the 256-bit Work once they do not.

#include "decimal/decimal.hpp"

#include <cstdint>
#include <limits>

namespace kv::engine {

/// Each operation checks that its result fits 128 bits and otherwise gives the same value in Work; a value that
/// once needed Work stays there. Results are the same in either form: truncation toward zero, rounding half
/// away from zero.
class FitWork {
 public:
  __extension__ typedef __int128 Narrow;

  FitWork() = default;
  explicit FitWork(std::int64_t v) : narrow_(v) {}
  /// In 128 bits when it fits.
  static FitWork of(const Work& w) {
    FitWork f;
    if (w <= kNarrowMax && w >= -kNarrowMax) f.narrow_ = narrowOf(w);
    else f.setWide(w);
    return f;
  }
  /// Always in Work, whatever the value: the slow form, for comparing the two.
  static FitWork wide(const Work& w) {
    FitWork f;
    f.setWide(w);
    return f;
  }

  bool isWide() const { return isWide_; }
  bool isZero() const { return isWide_ ? wide_ == 0 : narrow_ == 0; }
  Work work() const { return isWide_ ? wide_ : workOf(narrow_); }

  /// Sign kept, magnitude modulo `modulus` (a positive int64).
  std::int64_t lowDigits(std::int64_t modulus) const {
    if (!isWide_) {
      const Narrow mag = (narrow_ < 0 ? -narrow_ : narrow_) % modulus;
      return static_cast<std::int64_t>(narrow_ < 0 ? -mag : mag);
    }
    Work mag = wide_ < 0 ? Work(-wide_) : wide_;
    mag %= Work(modulus);
    const std::int64_t m = toInt64(mag);
    return wide_ < 0 ? -m : m;
  }

  friend FitWork operator+(const FitWork& a, const FitWork& b) {
    Narrow r;
    if (!a.isWide_ && !b.isWide_ && !__builtin_add_overflow(a.narrow_, b.narrow_, &r) && fits(r)) return narrow(r);
    return wide(a.work() + b.work());
  }
  friend FitWork operator-(const FitWork& a, const FitWork& b) {
    Narrow r;
    if (!a.isWide_ && !b.isWide_ && !__builtin_sub_overflow(a.narrow_, b.narrow_, &r) && fits(r)) return narrow(r);
    return wide(a.work() - b.work());
  }
  friend FitWork operator*(const FitWork& a, const FitWork& b) {
    if (!a.isWide_ && !b.isWide_) {
      std::int64_t small;
      // most products of a search are below 2^63, where one multiplication is all it takes
      if (fits64(a.narrow_) && fits64(b.narrow_) &&
          !__builtin_mul_overflow(static_cast<std::int64_t>(a.narrow_), static_cast<std::int64_t>(b.narrow_), &small))
        return narrow(Narrow{small});
      Narrow r;
      if (!__builtin_mul_overflow(a.narrow_, b.narrow_, &r) && fits(r)) return narrow(r);
    }
    return wide(a.work() * b.work());
  }
  /// Quotient truncated toward zero; the divisor is not zero.
  friend FitWork operator/(const FitWork& a, const FitWork& b) {
    if (!a.isWide_ && !b.isWide_) return narrow(a.narrow_ / b.narrow_);
    return wide(a.work() / b.work());
  }
  /// Quotient rounded half away from zero; the divisor is not zero.
  friend FitWork divRounded(const FitWork& a, const FitWork& b) {
    if (!a.isWide_ && !b.isWide_) {
      if (a.narrow_ >= 0 && b.narrow_ > 0 && fits64(a.narrow_) && fits64(b.narrow_)) {
        // the common case in 64 bits, where a division by a constant is a multiplication
        const auto x = static_cast<std::uint64_t>(a.narrow_), d = static_cast<std::uint64_t>(b.narrow_);
        const std::uint64_t q = x / d;
        return narrow(Narrow(q + (2 * (x - q * d) >= d ? 1 : 0)));
      }
      Narrow q = a.narrow_ / b.narrow_;
      const Narrow r = a.narrow_ % b.narrow_;
      if (2 * (r < 0 ? -r : r) >= (b.narrow_ < 0 ? -b.narrow_ : b.narrow_)) q += (a.narrow_ < 0) != (b.narrow_ < 0) ? -1 : 1;
      return narrow(q);
    }
    return wide(divideDigits(a.work(), b.work(), Rounding::HalfUp));
  }

 private:
  struct NarrowTag {};
  FitWork(NarrowTag, Narrow v) : narrow_(v) {}
  static FitWork narrow(Narrow v) { return FitWork(NarrowTag{}, v); }
  // one bit of headroom below the type's limit, so that a doubled remainder and a negation never overflow
  static constexpr Narrow kLimit = (Narrow(1) << 125);
  static inline const Work kNarrowMax = [] {
    Work w = 1;
    w <<= 125;
    return w;
  }();
  static bool fits(Narrow v) { return v < kLimit && v > -kLimit; }
  static bool fits64(Narrow v) {
    return v <= std::numeric_limits<std::int64_t>::max() && v >= std::numeric_limits<std::int64_t>::min();
  }
  static Narrow narrowOf(const Work& w) {
    const bool negative = w < 0;
    const Work mag = negative ? Work(-w) : w;
    const auto high = static_cast<std::uint64_t>(mag >> 64);
    const auto low = static_cast<std::uint64_t>(mag & Work(std::numeric_limits<std::uint64_t>::max()));
    const Narrow v = (Narrow(high) << 64) | Narrow(low);
    return negative ? -v : v;
  }
  static Work workOf(Narrow v) {
    const bool negative = v < 0;
    __extension__ const unsigned __int128 mag = negative ? static_cast<unsigned __int128>(-v) : static_cast<unsigned __int128>(v);
    Work r = Work(static_cast<std::uint64_t>(mag >> 64));
    r <<= 64;
    r += Work(static_cast<std::uint64_t>(mag));
    return negative ? Work(-r) : r;
  }
  void setWide(const Work& w) {
    isWide_ = true;
    wide_ = w;
  }

  bool isWide_ = false;
  Narrow narrow_ = 0;
  Work wide_;
};

}  // namespace kv::engine
