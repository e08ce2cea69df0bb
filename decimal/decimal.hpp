#pragma once
/// Exact fixed-point decimal quantities: sizes carried in the type, every cut named at the call.

#include "int128.hpp"
#include "rounding.hpp"

#include <boost/multiprecision/cpp_int.hpp>

#include <cassert>
#include <compare>
#include <cstdint>
#include <type_traits>

namespace kv {

/// The work integer of one computation; checked so that a wrapped figure can never pass as a result.
using Work = boost::multiprecision::checked_int256_t;

/// 10^k as a work integer, 0 <= k <= 76.
const Work& pow10(int k);

constexpr std::int64_t pow10i(int k) {
  std::int64_t r = 1;
  for (int i = 0; i < k; ++i) r *= 10;
  return r;
}

/// A work integer together with the number of fraction digits it carries.
struct Scaled {
  Work digits;
  int scale = 0;
};

enum class Rounding { Truncate, HalfUp };

/// decimal i.f: holds value * 10^f in `units()`; at most 18 digits.
template <int IntDigits, int FracDigits, bool Signed>
class Decimal {
 public:
  static constexpr int kIntDigits = IntDigits;
  static constexpr int kFracDigits = FracDigits;
  static constexpr int kDigits = IntDigits + FracDigits;
  static constexpr bool kSigned = Signed;
  static_assert(IntDigits >= 0 && FracDigits >= 0 && kDigits >= 1 && kDigits <= 18);
  static constexpr std::int64_t kModulus = pow10i(kDigits);

  constexpr Decimal() = default;

  /// Stored digits reduced to this size: magnitude modulo 10^n, magnitude only when unsigned.
  static constexpr Decimal fromUnits(std::int64_t units) {
    const bool negative = units < 0;
    std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    if (mag >= static_cast<std::uint64_t>(kModulus)) mag %= static_cast<std::uint64_t>(kModulus);
    Decimal d;
    d.units_ = (Signed && negative) ? -static_cast<std::int64_t>(mag) : static_cast<std::int64_t>(mag);
    return d;
  }

  /// Stored digits already of this size (magnitude below 10^n, not negative when unsigned): nothing to reduce.
  static constexpr Decimal fromUnitsInRange(std::int64_t units) {
    assert(units < kModulus && units > (Signed ? -kModulus : -1));
    Decimal d;
    d.units_ = units;
    return d;
  }

  constexpr std::int64_t units() const { return units_; }
  constexpr bool isZero() const { return units_ == 0; }
  constexpr bool isNegative() const { return units_ < 0; }
  friend constexpr auto operator<=>(const Decimal&, const Decimal&) = default;

 private:
  std::int64_t units_ = 0;
};

template <int I, int F>
using SDecimal = Decimal<I, F, true>;
template <int I, int F>
using UDecimal = Decimal<I, F, false>;

template <class T>
struct IsDecimal : std::false_type {};
template <int I, int F, bool S>
struct IsDecimal<Decimal<I, F, S>> : std::true_type {};
template <class T>
concept DecimalType = IsDecimal<T>::value;

/// Same type and same value.
template <class A, class B>
constexpr bool identical(const A& a, const B& b) {
  if constexpr (std::is_same_v<A, B>) {
    return a == b;
  } else {
    return false;
  }
}

/// The stored digits of a quantity as a work value.
template <DecimalType D>
Scaled work(const D& d) {
  return Scaled{Work(d.units()), D::kFracDigits};
}

/// A whole number as a work value of scale 0.
inline Scaled whole(std::int64_t n) { return Scaled{Work(n), 0}; }

/// Multiplied up to `scale` fraction digits (never down).
Scaled alignUp(const Scaled& s, int scale);

/// To `scale` fraction digits: exact when more, truncated or rounded half away from zero when fewer.
Scaled rescale(const Scaled& s, int scale, Rounding rounding = Rounding::Truncate);

Scaled operator*(const Scaled& a, const Scaled& b);
Scaled operator+(const Scaled& a, const Scaled& b);
Scaled operator-(const Scaled& a, const Scaled& b);
Scaled operator-(const Scaled& a);

/// Quotient with exactly `q` fraction digits; the caller guarantees a non-zero divisor.
Scaled divide(const Scaled& dividend, const Scaled& divisor, int q, Rounding rounding = Rounding::Truncate);

/// Integer division of work integers, truncated toward zero or rounded half away from zero.
Work divideDigits(const Work& dividend, const Work& divisor, Rounding rounding = Rounding::Truncate);

/// Magnitude reduced modulo 10^m, sign kept.
Scaled keepLow(const Scaled& s, int m);

/// Algebraic comparison after aligning the decimal points.
std::strong_ordering compare(const Scaled& a, const Scaled& b);

/// The digits of `s` cut to `frac` fraction digits and reduced modulo `modulus` (sign kept).
std::int64_t reduceTo(const Scaled& s, int frac, std::int64_t modulus, Rounding rounding);

/// Assignment, truncated: fraction digits beyond the target's dropped, excess integer digits lost.
template <DecimalType D>
void assign(D& target, const Scaled& source) {
  target = D::fromUnits(reduceTo(source, D::kFracDigits, D::kModulus, Rounding::Truncate));
}

/// Assignment, rounded half away from zero at the target's last place.
template <DecimalType D>
void assignRounded(D& target, const Scaled& source) {
  target = D::fromUnits(reduceTo(source, D::kFracDigits, D::kModulus, Rounding::HalfUp));
}

namespace detail {

template <DecimalType D>
constexpr D fromWide(Int128 units) {
  Int128 mag = units < 0 ? -units : units;
  // most values already fit; the wide remainder is the slow step
  if (mag >= static_cast<Int128>(D::kModulus)) mag %= static_cast<Int128>(D::kModulus);
  return D::fromUnits(static_cast<std::int64_t>(units < 0 ? -mag : mag));
}

// Stored digits of `source` brought to F fraction digits (F >= the source's), exactly.
template <int F, DecimalType S>
constexpr Int128 alignedUnits(const S& source) {
  static_assert(F >= S::kFracDigits);
  return static_cast<Int128>(source.units()) * static_cast<Int128>(pow10i(F - S::kFracDigits));
}

// Cut to fewer fraction digits: toward zero, or half away from zero.
constexpr Int128 cut(Int128 units, std::int64_t divisor, Rounding rounding) {
  Int128 q = units / divisor;
  if (rounding == Rounding::HalfUp) {
    const Int128 r = units % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor) q += units < 0 ? -1 : 1;
  }
  return q;
}

template <DecimalType D, DecimalType S>
constexpr D convert(const S& source, Rounding rounding) {
  if constexpr (S::kFracDigits <= D::kFracDigits) {
    return fromWide<D>(alignedUnits<D::kFracDigits>(source));
  } else {
    return fromWide<D>(cut(source.units(), pow10i(S::kFracDigits - D::kFracDigits), rounding));
  }
}

// target plus or minus source, formed in the target's own size
template <DecimalType D, DecimalType S>
constexpr D combine(const D& target, const S& source, bool subtract) {
  constexpr int F = D::kFracDigits > S::kFracDigits ? D::kFracDigits : S::kFracDigits;
  if constexpr (F == D::kFracDigits && F == S::kFracDigits && D::kDigits < 18 && S::kDigits < 18) {
    // same places and both below 10^17: the sum is exact in 64 bits, reduced once
    std::int64_t src = source.units();
    if constexpr (S::kIntDigits > D::kIntDigits) src %= D::kModulus;  // digits above the target take no part
    return D::fromUnits(subtract ? target.units() - src : target.units() + src);
  } else {
    Int128 src = alignedUnits<F>(source);
    constexpr Int128 kTop = static_cast<Int128>(pow10i(D::kIntDigits)) * static_cast<Int128>(pow10i(F));
    if (src >= kTop || src <= -kTop) src %= kTop;  // digits above the target take no part
    const Int128 sum = alignedUnits<F>(target) + (subtract ? -src : src);
    return fromWide<D>(F == D::kFracDigits ? sum : cut(sum, pow10i(F - D::kFracDigits), Rounding::Truncate));
  }
}

}  // namespace detail

template <DecimalType D, DecimalType S>
void assign(D& target, const S& source) {
  target = detail::convert<D>(source, Rounding::Truncate);
}

template <DecimalType D, DecimalType S>
void assignRounded(D& target, const S& source) {
  target = detail::convert<D>(source, Rounding::HalfUp);
}

/// The value of a quantity in another size, truncated.
template <DecimalType D>
D as(const Scaled& source) {
  D d;
  assign(d, source);
  return d;
}
template <DecimalType D, DecimalType S>
D as(const S& source) {
  return detail::convert<D>(source, Rounding::Truncate);
}

/// target += source, formed in the target's own size (a carry out of its top digit is lost).
template <DecimalType D, DecimalType S>
void addTo(D& target, const S& source) {
  target = detail::combine(target, source, false);
}

/// target -= source, formed in the target's own size.
template <DecimalType D, DecimalType S>
void subtractFrom(D& target, const S& source) {
  target = detail::combine(target, source, true);
}

template <DecimalType A, DecimalType B>
constexpr std::strong_ordering compare(const A& a, const B& b) {
  constexpr int F = A::kFracDigits > B::kFracDigits ? A::kFracDigits : B::kFracDigits;
  return detail::alignedUnits<F>(a) <=> detail::alignedUnits<F>(b);
}

/// A small unsigned whole quantity as a row number.
template <DecimalType D>
std::uint16_t position(const D& d) {
  static_assert(D::kFracDigits == 0 && D::kDigits <= 4);
  return static_cast<std::uint16_t>(d.units() < 0 ? -d.units() : d.units());
}

/// A work value that fits 64 bits (callers reduce first).
std::int64_t toInt64(const Work& w);

}  // namespace kv
