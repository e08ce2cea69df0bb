#pragma once
/// The rounding helpers of every form, the reference ones and the kernels alike, in 64 or 128 bits.

#include <type_traits>

namespace kv {

/// x / d rounded half up, for x not negative and d above 0: the one floor (x + d / 2) / d.
template <class T>
constexpr T roundedHalfUp(T x, std::type_identity_t<T> d) {
  return (x + d / 2) / d;
}

/// Truncating division as the language makes it, the default way of roundedQuotient().
struct Divide {
  template <class T>
  constexpr T operator()(T x, T d) const {
    return x / d;
  }
};

/// x / d rounded half away from zero, for d above 0: the rounding the work integer's HalfUp makes. `divide` is the
/// truncating division to use (a divider step for a 128-bit value whose quotient fits 64 bits).
template <class T, class Division = Divide>
constexpr T roundedQuotient(T x, std::type_identity_t<T> d, Division divide = {}) {
  const T q = divide(x, d), r = x - q * d;
  return 2 * (r < 0 ? -r : r) >= d ? q + (x < 0 ? -1 : 1) : q;
}

}  // namespace kv
