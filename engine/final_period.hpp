#pragma once
/// The schedule's final period, read from the request record: the first row whose balance is not above zero (at
/// most 700), the periods the viewer, the report, the chart and kvcalc show. Each balance is tested on its bytes
/// instead of decoded, as a batch of many loans reads it.

#include "request_layout.hpp"

#include "decimal/codec.hpp"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <endian.h>

namespace kv::engine {

namespace final_period_detail {

namespace row = request::schedule_row;

// A five-byte packed balance (nine digits and a sign) reads above zero exactly when it is valid packed
// decimal, its sign is not negative (B or D) and a digit is not zero; anything else reads as zero or less.
// The eight bytes loaded run into the row's payment, which the masks leave out.
static_assert(row::balance.info.length == 5 && row::balance.info.offset + 8 <= row::kSize);

inline bool isAboveZero(const unsigned char* balance) {
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, balance, 8);
  bytes = le64toh(bytes) & 0xFF'FFFF'FFFFu;
  // each nibble in a byte of its own, so that adding 6 carries into bit 4 exactly when the nibble is above 9
  const std::uint64_t low = bytes & 0x0F'0F0F'0F0Fu, high = (bytes >> 4) & 0x0F'0F0F'0F0Fu;
  constexpr std::uint64_t kSix = 0x06'0606'0606u, kCarry = 0x10'1010'1010u, kSignCarry = 0x10'0000'0000u;
  // digits carry nowhere, the sign nibble (the last byte's low one, A to F) must carry
  const bool valid = ((((low + kSix) ^ kSignCarry) | (high + kSix)) & kCarry) == 0;
  const unsigned sign = static_cast<unsigned>(low >> 32);
  const bool negative = ((0x2800u >> sign) & 1u) != 0;  // B or D
  const bool digits = (bytes & 0xF0'FFFF'FFFFu) != 0;   // every nibble but the sign
  return valid & !negative & digits;
}

}  // namespace final_period_detail

/// The first schedule row whose balance reads as not above zero (at most 700); a balance that is not packed
/// decimal reads as zero, as decoding reads it.
inline int finalPeriod(ConstBytes request) {
  namespace rq = request;
  assert(request.size() == rq::kSize);
  const unsigned char* balance = request.data() + rq::schedule.at(1, rq::schedule_row::balance).info.offset;
  for (std::size_t n = 1; n <= rq::schedule.count; ++n, balance += rq::schedule_row::kSize) {
    if (!final_period_detail::isAboveZero(balance)) return static_cast<int>(n);
  }
  return static_cast<int>(rq::schedule.count);
}

}  // namespace kv::engine
