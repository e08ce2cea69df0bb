/*
 * Converts between signed 64-bit integers and three stored forms: packed decimal, display decimal
 * and a two-byte counter. The functions share no state, and the length of the caller's span sets
 * how many digits are handled. Packed decoding validates first and gives nullopt on bad bytes;
 * display decoding does not, so isValidDisplay has to be called separately.
 */
#include "codec.hpp"

#include "decimal.hpp"

#include <array>
#include <cassert>

namespace kv {

namespace {
bool isSignNibble(unsigned n) { return n >= 0xA; }
// B and D mean minus; A, C, E and F read as plus.
bool isNegativeSign(unsigned n) { return n == 0xB || n == 0xD; }
}  // namespace

bool isValidPacked(ConstBytes bytes) {
  const std::size_t n = bytes.size();
  if (n == 0) return false;
  for (std::size_t i = 0; i + 1 < n; ++i)
    if ((bytes[i] >> 4) > 9 || (bytes[i] & 0xFu) > 9) return false;
  return (bytes[n - 1] >> 4) <= 9 && isSignNibble(bytes[n - 1] & 0xFu);
}

std::optional<std::int64_t> decodePacked(ConstBytes bytes, int digits) {
  if (!isValidPacked(bytes)) return std::nullopt;
  const std::size_t n = bytes.size();
  // at most 19 digits stored, so the sum of all of them fits before the cut to `digits`
  std::uint64_t v = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) v = v * 100 + (bytes[i] >> 4) * 10u + (bytes[i] & 0xFu);
  v = v * 10 + (bytes[n - 1] >> 4);
  // An even digit count leaves a spare leading digit: four digits take three bytes, which hold
  // five, so a stored 12345 is cut to 2345.
  if (static_cast<int>(2 * n - 1) > digits) v %= static_cast<std::uint64_t>(pow10i(digits));
  const auto value = static_cast<std::int64_t>(v);
  return isNegativeSign(bytes[n - 1] & 0xFu) ? -value : value;
}

void encodePacked(Bytes bytes, [[maybe_unused]] int digits, std::int64_t units, bool isSigned) {
  assert(bytes.size() == packedLength(digits));
  const bool negative = units < 0;
  // Negated as unsigned because the lowest 64-bit value has no positive counterpart.
  std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  const unsigned sign = isSigned ? (negative && mag != 0 ? 0xDu : 0xCu) : 0xFu;
  std::size_t i = bytes.size() - 1;
  bytes[i] = static_cast<unsigned char>(((mag % 10) << 4) | sign);
  mag /= 10;
  // Fills leftwards, two digits a byte: -12345 in three bytes becomes 12 34 5D.
  while (i-- > 0) {
    bytes[i] = detail::kPackedPairs[mag % 100];
    mag /= 100;
  }
}

bool isValidDisplay(ConstBytes bytes, bool isSigned) {
  if (bytes.empty()) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = bytes[i];
    const bool digit = b >= 0x30 && b <= 0x39;
    const bool negDigit = isSigned && i + 1 == bytes.size() && b >= 0x20 && b <= 0x29;
    if (!digit && !negDigit) return false;
  }
  return true;
}

std::int64_t decodeDisplay(ConstBytes bytes, bool isSigned) {
  std::int64_t v = 0;
  // A low nibble of A to F wraps to 0 to 5, so every byte yields one digit.
  for (unsigned char b : bytes) v = v * 10 + (b & 0x0F) % 10;
  return (isSigned && !bytes.empty() && bytes.back() < 0x30) ? -v : v;
}

void encodeDisplay(Bytes bytes, std::int64_t units, bool isSigned) {
  const bool negative = units < 0;
  std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  for (std::size_t i = bytes.size(); i-- > 0;) {
    bytes[i] = static_cast<unsigned char>(0x30 + mag % 10);
    mag /= 10;
  }
  // The minus is carried by the last digit's byte: -15 in two bytes is 31 25.
  if (isSigned && negative && units != 0 && !bytes.empty())
    bytes.back() = static_cast<unsigned char>(bytes.back() - 0x10);
}

std::uint16_t decodeCounter(ConstBytes bytes) {
  assert(bytes.size() == 2);
  // High byte first on every processor: 01 2C is 300.
  return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

void encodeCounter(Bytes bytes, std::uint16_t value) {
  assert(bytes.size() == 2);
  bytes[0] = static_cast<unsigned char>(value >> 8);
  bytes[1] = static_cast<unsigned char>(value & 0xFF);
}

}  // namespace kv
