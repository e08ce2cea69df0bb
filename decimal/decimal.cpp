/*
 * Does decimal arithmetic on 256-bit integers that carry their fraction-digit count beside them.
 * Sums, differences and comparisons first scale both operands up to the larger count, so they stay
 * exact, while products add the counts. Fraction digits are dropped in divideDigits, which rescale
 * and divide share; high digits go in the modulo of keepLow and reduceTo.
 */
#include "decimal.hpp"

#include <array>
#include <cassert>

namespace kv {

const Work& pow10(int k) {
  // Built once on the first call, so the returned references stay valid for later callers.
  static const std::array<Work, 77> kPowers = [] {
    std::array<Work, 77> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
    return p;
  }();
  assert(k >= 0 && k < static_cast<int>(kPowers.size()));
  return kPowers[static_cast<std::size_t>(k)];
}

Work divideDigits(const Work& dividend, const Work& divisor, Rounding rounding) {
  Work q = dividend / divisor;  // truncates toward zero
  if (rounding == Rounding::HalfUp) {
    Work r = dividend % divisor;
    if (r < 0) r = -r;
    const Work d = divisor < 0 ? Work(-divisor) : divisor;
    // The sign comes from the operands because q may already be zero: -1 / 2 truncates to 0 but
    // must round to -1.
    if (2 * r >= d) q += ((dividend < 0) != (divisor < 0)) ? -1 : 1;
  }
  return q;
}

Scaled alignUp(const Scaled& s, int scale) {
  assert(scale >= s.scale);
  return Scaled{s.digits * pow10(scale - s.scale), scale};
}

Scaled rescale(const Scaled& s, int scale, Rounding rounding) {
  if (scale >= s.scale) return alignUp(s, scale);
  return Scaled{divideDigits(s.digits, pow10(s.scale - scale), rounding), scale};
}

Scaled operator*(const Scaled& a, const Scaled& b) { return Scaled{a.digits * b.digits, a.scale + b.scale}; }

Scaled operator+(const Scaled& a, const Scaled& b) {
  const int scale = a.scale > b.scale ? a.scale : b.scale;
  return Scaled{alignUp(a, scale).digits + alignUp(b, scale).digits, scale};
}

Scaled operator-(const Scaled& a, const Scaled& b) {
  const int scale = a.scale > b.scale ? a.scale : b.scale;
  return Scaled{alignUp(a, scale).digits - alignUp(b, scale).digits, scale};
}

Scaled operator-(const Scaled& a) { return Scaled{-a.digits, a.scale}; }

Scaled divide(const Scaled& dividend, const Scaled& divisor, int q, Rounding rounding) {
  // Power of ten that leaves q fraction digits: 1.00 / 3 with q = 4 gives k = 2, and 10000 / 3 =
  // 3333, read as 0.3333.
  const int k = q + divisor.scale - dividend.scale;
  if (k >= 0) return Scaled{divideDigits(dividend.digits * pow10(k), divisor.digits, rounding), q};
  // Enlarging the divisor instead of first cutting the dividend keeps this to a single rounding.
  return Scaled{divideDigits(dividend.digits, divisor.digits * pow10(-k), rounding), q};
}

Scaled keepLow(const Scaled& s, int m) {
  Work mag = s.digits < 0 ? Work(-s.digits) : s.digits;
  mag %= pow10(m);
  return Scaled{s.digits < 0 ? Work(-mag) : mag, s.scale};
}

std::strong_ordering compare(const Scaled& a, const Scaled& b) {
  const int scale = a.scale > b.scale ? a.scale : b.scale;
  const Work x = alignUp(a, scale).digits;
  const Work y = alignUp(b, scale).digits;
  if (x < y) return std::strong_ordering::less;
  if (x > y) return std::strong_ordering::greater;
  return std::strong_ordering::equal;
}

std::int64_t toInt64(const Work& w) { return w.convert_to<std::int64_t>(); }

std::int64_t reduceTo(const Scaled& s, int frac, std::int64_t modulus, Rounding rounding) {
  const Scaled cut = rescale(s, frac, rounding);
  Work mag = cut.digits < 0 ? Work(-cut.digits) : cut.digits;
  // Reduction follows rounding, so a carry out of the top wraps: 99.995 half up to two places is
  // 10000, which modulo 10000 leaves 0.
  mag %= Work(modulus);
  const std::int64_t m = toInt64(mag);
  return cut.digits < 0 ? -m : m;
}

}  // namespace kv
