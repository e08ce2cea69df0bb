#pragma once
/// Storage forms: packed decimal, display decimal and the 16-bit counter, byte for byte.

#include "decimal.hpp"

#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <cstdint>
#include <type_traits>
#include <optional>
#include <span>

namespace kv {

using Bytes = std::span<unsigned char>;
using ConstBytes = std::span<const unsigned char>;

/// Bytes a packed quantity of `digits` digits takes.
constexpr std::size_t packedLength(int digits) { return static_cast<std::size_t>(digits / 2 + 1); }

namespace detail {
// two decimal digits as one packed byte
inline constexpr auto kPackedPairs = [] {
  std::array<unsigned char, 100> t{};
  for (unsigned i = 0; i < 100; ++i) t[i] = static_cast<unsigned char>(((i / 10) << 4) | (i % 10));
  return t;
}();
}  // namespace detail

namespace detail {
// four decimal digits as two packed bytes, high byte first
inline constexpr auto kPackedQuads = [] {
  std::array<std::array<unsigned char, 2>, 10000> t{};
  for (unsigned i = 0; i < 10000; ++i) t[i] = {kPackedPairs[i / 100], kPackedPairs[i % 100]};
  return t;
}();

// Pairs of digits of v, most significant first; split in halves so that the divisions do not wait on each other.
template <int Pairs, class Unit>
inline void writePairs(unsigned char* out, Unit v) {
  if constexpr (Pairs == 1) {
    out[0] = kPackedPairs[v];
  } else if constexpr (Pairs == 2) {
    out[0] = kPackedQuads[v][0];
    out[1] = kPackedQuads[v][1];
  } else {
    constexpr int kLow = Pairs / 2;
    constexpr Unit kSplit = static_cast<Unit>(pow10i(2 * kLow));
    writePairs<Pairs - kLow>(out, static_cast<Unit>(v / kSplit));
    writePairs<kLow>(out + (Pairs - kLow), static_cast<Unit>(v % kSplit));
  }
}
}  // namespace detail

/// A nine-digit packed field (five bytes: every amount of the schedule's rows) in a few word operations, the form
/// decodePackedFixed<9> takes. Restrictions: none; every five bytes read as decodePacked(bytes, 9) reads them.
inline std::optional<std::int64_t> decodePackedNine(const unsigned char* in) {
  // the field as a number, its first byte highest: four bytes in one load (five would go through memory) and the last
  std::uint32_t head = 0;
  std::memcpy(&head, in, 4);
  if constexpr (std::endian::native == std::endian::little) head = __builtin_bswap32(head);
  const std::uint64_t w = std::uint64_t{head} << 8 | in[4];
  const unsigned sign = static_cast<unsigned>(w & 0xFu);
  const std::uint64_t digits = w >> 4;  // nine nibbles
  // a nibble above 9 has its 8 bit and its 4 or 2 bit set
  if ((digits & (digits << 1 | digits << 2) & 0x888888888ULL) != 0 || sign < 0xA) return std::nullopt;
  // nibble pairs into bytes of 0 to 99 (a high nibble h counts 16 h, and takes 6 h off), byte pairs into 16-bit
  // lanes of 0 to 9999 (256 h - 156 h), the two low lanes into 0 to 99999999 (65536 h - 55536 h), the top digit
  const std::uint64_t pairs = digits - 6 * (digits >> 4 & 0x0F0F0F0F0FULL);
  const std::uint64_t quads = pairs - 156 * (pairs >> 8 & 0x00FF00FF00FFULL);
  const std::uint64_t low = (quads & 0xFFFFFFFFULL) - 55536 * (quads >> 16 & 0xFFFF);
  const auto value = static_cast<std::int64_t>((quads >> 32) * 100000000 + low);
  return (0x2800u >> sign & 1u) != 0 ? -value : value;  // signs B and D
}

/// decodePacked for a digit count known when compiling, in one pass over the bytes: the hot path of every read.
template <int Digits>
inline std::optional<std::int64_t> decodePackedFixed(const unsigned char* in) {
  if constexpr (Digits == 9) return decodePackedNine(in);
  constexpr std::size_t n = packedLength(Digits);
  std::uint64_t v = 0;
  unsigned bad = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const unsigned hi = in[i] >> 4, lo = in[i] & 0xFu;
    bad |= (hi > 9) | (lo > 9);
    v = v * 100 + hi * 10u + lo;
  }
  const unsigned last = in[n - 1] >> 4, sign = in[n - 1] & 0xFu;
  if (bad || last > 9 || sign < 0xA) return std::nullopt;
  v = v * 10 + last;
  if constexpr (static_cast<int>(2 * n - 1) > Digits) v %= static_cast<std::uint64_t>(pow10i(Digits));
  const auto value = static_cast<std::int64_t>(v);
  return sign == 0xB || sign == 0xD ? -value : value;
}

/// encodePacked for a digit count known when compiling: the hot path of every record write.
template <int Digits>
inline void encodePackedFixed(unsigned char* out, std::int64_t units, bool isSigned) {
  constexpr std::size_t n = packedLength(Digits);
  const bool negative = units < 0;
  const std::uint64_t wide = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  const unsigned sign = isSigned ? (negative && wide != 0 ? 0xDu : 0xCu) : 0xFu;
  // up to nine digits the arithmetic stays in 32 bits, which is most of every record
  using Unit = std::conditional_t<(Digits <= 9), std::uint32_t, std::uint64_t>;
  const Unit mag = static_cast<Unit>(wide);
  out[n - 1] = static_cast<unsigned char>(((mag % 10) << 4) | sign);
  if constexpr (n > 1) detail::writePairs<static_cast<int>(n - 1)>(out, static_cast<Unit>(mag / 10));
}

namespace detail {
// three decimal digits as twelve bits of binary-coded decimal
inline constexpr auto kBcd3 = [] {
  std::array<std::uint16_t, 1000> t{};
  for (unsigned i = 0; i < 1000; ++i) t[i] = static_cast<std::uint16_t>((i / 100) << 8 | (i / 10 % 10) << 4 | i % 10);
  return t;
}();
}  // namespace detail

/// The digits of a magnitude below 10^9 as binary-coded decimal, four bits a digit, the last digit lowest.
inline std::uint64_t bcdOfNine(std::uint32_t magnitude) {
  assert(magnitude < 1000000000u);
  const std::uint32_t thousands = magnitude / 1000, low = magnitude % 1000;
  // most amounts a row holds are below 10^6: two table look-ups instead of three
  if (thousands < 1000) return std::uint64_t{detail::kBcd3[thousands]} << 12 | detail::kBcd3[low];
  return std::uint64_t{detail::kBcd3[thousands / 1000]} << 24 | std::uint64_t{detail::kBcd3[thousands % 1000]} << 12 |
         detail::kBcd3[low];
}

/// a - b in binary-coded decimal, for a >= b >= 0 (sixteen digits at most, wherever they sit in the word, nibbles
/// below them zero): the binary difference borrows out of exactly the digits a decimal one does, and each such digit
/// took 16 where it takes 10.
inline std::uint64_t bcdSubtract(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t t = a - b;
  const std::uint64_t borrowedInto = (a ^ b ^ t) & 0x1111111111111110ULL;  // a borrow into digit i + 1 ...
  return t - (borrowedInto >> 4) * 6;                                      // ... came out of digit i
}

/// a + b in binary-coded decimal, for a sum of at most 15 digits: each digit is added with 6 more, so that a digit
/// of 10 or more carries as in decimal, and the 6 is taken back from the digits that did not carry.
inline std::uint64_t bcdAdd(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t biased = a + 0x0666666666666666ULL;
  const std::uint64_t sum = biased + b;
  const std::uint64_t carriedInto = (biased ^ b ^ sum) & 0x1111111111111110ULL;  // a carry into digit i + 1 ...
  const std::uint64_t kept = ~carriedInto & 0x1111111111111110ULL;               // ... or none out of digit i
  return sum - ((kept >> 2) | (kept >> 3));
}

/// Eight bytes at `out`, the word's lowest byte first, whatever the processor's byte order.
inline void storeLowByteFirst(unsigned char* out, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &word, sizeof word);
  } else {
    for (std::size_t i = 0; i < sizeof word; ++i) out[i] = static_cast<unsigned char>(word >> (8 * i));
  }
}

/// Eight bytes at `out`, the word's highest byte first, whatever the processor's byte order.
inline void storeHighByteFirst(unsigned char* out, std::uint64_t word) {
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  std::memcpy(out, &word, sizeof word);
}

/// The five bytes of a nine-digit packed field from its magnitude's digits in binary-coded decimal and its sign
/// nibble, as the low five bytes of a word to be stored lowest byte first.
inline std::uint64_t nineWord(std::uint64_t bcd, unsigned sign) {
  // the field as a number has its first byte highest; turned round, its first byte is the word's lowest
  return __builtin_bswap64(bcd << 4 | sign) >> 24;
}
inline std::uint64_t positiveNineWord(std::uint64_t bcd) { return nineWord(bcd, 0xC); }

/// A nine-digit packed field raised: the magnitude's digits and the sign nibble as the top five bytes of a word, the
/// rest zero, so that storeHighByteFirst() writes the field and three zero bytes after it. Raised digits (sign
/// nibble 0) subtract with bcdSubtract() as plain ones do, and taken from a raised field they leave its sign.
inline constexpr int kNineRaise = 28;
inline constexpr std::uint64_t raisedNine(std::uint64_t bcd, unsigned sign = 0) {
  return bcd << kNineRaise | std::uint64_t{sign} << 24;
}

/// Every nibble a digit and the last nibble a sign (A-F).
bool isValidPacked(ConstBytes bytes);

/// The stored digits, signed; nullopt when not valid packed decimal. Digits above `digits` are dropped.
std::optional<std::int64_t> decodePacked(ConstBytes bytes, int digits);

/// Writes |units| modulo 10^digits with sign C/D, or F when `isSigned` is false.
void encodePacked(Bytes bytes, int digits, std::int64_t units, bool isSigned);

/// Unsigned: every byte 0x30-0x39. Signed: the last byte may also be 0x20-0x29 (negative).
bool isValidDisplay(ConstBytes bytes, bool isSigned);

/// The digits (each byte's low four bits); negative when signed and the last byte is below 0x30.
std::int64_t decodeDisplay(ConstBytes bytes, bool isSigned);

void encodeDisplay(Bytes bytes, std::int64_t units, bool isSigned);

std::uint16_t decodeCounter(ConstBytes bytes);
void encodeCounter(Bytes bytes, std::uint16_t value);

}  // namespace kv
