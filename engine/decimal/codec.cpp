/*
 * Converts numbers between record bytes and integers in three forms: packed decimal with a sign in
 * the last nibble, one digit per byte with the sign folded into the last byte, and a two-byte
 * binary counter. Packed decoding validates its input itself, while display decoding does not, so
 * callers check with isValidDisplay first where the bytes may be bad. Both decimal encoders fill
 * from the right and drop high digits that do not fit.
 */
#include "codec.hpp"

#include <cassert>

namespace kv {

namespace {
bool isSignNibble(unsigned n) { return n >= 0xA; }
bool isNegativeSign(unsigned n) { return n == 0xB || n == 0xD; }
}  // namespace

bool isValidPacked(ConstBytes bytes) {
  if (bytes.empty()) return false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned hi = bytes[i] >> 4;
    const unsigned lo = bytes[i] & 0xFu;
    if (hi > 9) return false;
    if (i + 1 < bytes.size() ? lo > 9 : !isSignNibble(lo)) return false;
  }
  return true;
}

std::optional<std::int64_t> decodePacked(ConstBytes bytes, int digits) {
  if (!isValidPacked(bytes)) return std::nullopt;
  std::int64_t modulus = 1;
  for (int i = 0; i < digits; ++i) modulus *= 10;
  std::int64_t v = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The modulus keeps only the field's declared digits, since an even digit count leaves a spare
    // high nibble. Bytes 12 3C with two digits go 1, 12, then 123 mod 100 = 23.
    v = (v * 10 + (bytes[i] >> 4)) % modulus;
    if (i + 1 < bytes.size()) v = (v * 10 + (bytes[i] & 0xFu)) % modulus;
  }
  return isNegativeSign(bytes.back() & 0xFu) ? -v : v;
}

void encodePacked(Bytes bytes, [[maybe_unused]] int digits, std::int64_t units, bool isSigned) {
  assert(bytes.size() == packedLength(digits));
  const bool negative = units < 0;
  // Negating in unsigned arithmetic gives the right magnitude even for the smallest int64, where
  // -units would overflow.
  std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  unsigned sign = isSigned ? (negative && mag != 0 ? 0xDu : 0xCu) : 0xFu;
  // nibbles from the right: sign, then digits
  std::size_t nibble = bytes.size() * 2;
  auto put = [&](unsigned value) {
    --nibble;
    unsigned char& b = bytes[nibble / 2];
    if (nibble % 2) b = static_cast<unsigned char>((b & 0xF0u) | value);
    else b = static_cast<unsigned char>((b & 0x0Fu) | (value << 4));
  };
  // The sign goes into the last low nibble, so -12 in a three-digit field becomes 01 2D.
  put(sign);
  while (nibble > 0) {
    put(static_cast<unsigned>(mag % 10));
    mag /= 10;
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
  // The low nibble is the digit in either zone, so 31 25 gives 15 and the last byte below 0x30
  // makes it -15.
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
  if (isSigned && negative && units != 0 && !bytes.empty()) bytes.back() = static_cast<unsigned char>(bytes.back() - 0x10);
}

// High byte first: 01 2C is 300.
std::uint16_t decodeCounter(ConstBytes bytes) {
  assert(bytes.size() == 2);
  return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

void encodeCounter(Bytes bytes, std::uint16_t value) {
  assert(bytes.size() == 2);
  bytes[0] = static_cast<unsigned char>(value >> 8);
  bytes[1] = static_cast<unsigned char>(value & 0xFF);
}

}  // namespace kv
