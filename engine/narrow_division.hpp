#pragma once
/// Divisions of a 128-bit value by a 64-bit one in the processor's own divider, where the library's 128-bit
/// division takes a loop.

#include "decimal/int128.hpp"

#include <cstdint>
#include <type_traits>

namespace kv::engine::narrow {

using U64 = std::uint64_t;

/// n / d for n / d below 2^64 (the top half of n below d): one instruction where the processor has it.
constexpr U64 quotient(UInt128 n, U64 d) {
  if (std::is_constant_evaluated()) return static_cast<U64>(n / d);
#if defined(__x86_64__)
  U64 q, r;
  __asm__("divq %[d]" : "=a"(q), "=d"(r) : [d] "r"(d), "a"(static_cast<U64>(n)), "d"(static_cast<U64>(n >> 64)));
  return q;
#else
  return static_cast<U64>(n / d);
#endif
}

/// n / d for any n and d above 0: the top half first, then the rest with its remainder.
constexpr UInt128 wideQuotient(UInt128 n, U64 d) {
  const U64 high = static_cast<U64>(n >> 64);
  const U64 low = quotient((UInt128(high % d) << 64) | static_cast<U64>(n), d);
  return (UInt128(high / d) << 64) | low;
}

}  // namespace kv::engine::narrow
