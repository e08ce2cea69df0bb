/*
 * Pins down the byte formats that record fields are stored in: packed decimal, display digits,
 * big-endian counters and blank-padded text. Literal byte strings fix the packed encoding first.
 * The faster nine-digit routines are then held against the plain encodePacked and decodePacked,
 * over chosen edge cases and a repeatable pseudo-random sequence. The last test goes through typed
 * field handles laid over one small record, so that offsets and lengths are checked along with the
 * encodings.
 */
#include "decimal/record.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace kv {
namespace {

using B = std::vector<unsigned char>;

// The plain encoding, sized by packedLength, which the digit arithmetic tests below take as the
// right answer.
B packedBytes(int digits, std::int64_t units, bool isSigned) {
  B b(packedLength(digits));
  encodePacked(b, digits, units, isSigned);
  return b;
}

TEST(Packed, EncodesAsStored) {
  // Two digits share a byte and the sign takes the last low nibble: C for a signed value not below
  // zero, D for a negative one, F for an unsigned field. Five digits and a sign fill three bytes;
  // four digits leave the first nibble zero.
  EXPECT_EQ(packedBytes(5, -12345, true), (B{0x12, 0x34, 0x5D}));
  EXPECT_EQ(packedBytes(4, 1234, false), (B{0x01, 0x23, 0x4F}));
  EXPECT_EQ(packedBytes(5, 7125, false), (B{0x07, 0x12, 0x5F}));
  EXPECT_EQ(packedBytes(3, 0, true), (B{0x00, 0x0C}));
}

TEST(Packed, DecodesEverySignNibbleAndRefusesBadNibbles) {
  for (int s : {0xA, 0xC, 0xE, 0xF}) EXPECT_EQ(decodePacked(B{0x12, static_cast<unsigned char>(0x30 | s)}, 3), 123);
  for (int s : {0xB, 0xD}) EXPECT_EQ(decodePacked(B{0x12, static_cast<unsigned char>(0x30 | s)}, 3), -123);
  EXPECT_EQ(decodePacked(B{0x00, 0x0C}, 3), decodePacked(B{0x00, 0x0D}, 3));  // -0 == +0
  // A digit nibble above 9 is refused, and on the next line a sign nibble below A.
  EXPECT_FALSE(decodePacked(B{0x1A, 0x3C}, 3));
  EXPECT_FALSE(decodePacked(B{0x12, 0x34}, 3));
  EXPECT_FALSE(decodePacked(B{0x00, 0x00}, 3));  // binary zero has no sign
}

// The word-at-a-time reader of nine-digit fields against the generic one: every sign nibble, a bad nibble in each
// place, the extremes, and random bytes (most of them not packed at all).
TEST(Packed, NineDigitKernelReadsAsTheGenericDecoder) {
  // Compares whole results, so the two readers must agree on what they refuse as well as on the
  // values.
  const auto same = [](const B& b) {
    ASSERT_EQ(b.size(), 5u);
    ASSERT_EQ(decodePackedNine(b.data()), decodePacked(b, 9)) << testing::PrintToString(b);
  };
  for (unsigned s = 0; s < 16; ++s) {
    same(B{0x99, 0x99, 0x99, 0x99, static_cast<unsigned char>(0x90 | s)});
    same(B{0x00, 0x00, 0x00, 0x00, static_cast<unsigned char>(s)});
    same(B{0x12, 0x34, 0x56, 0x78, static_cast<unsigned char>(0x90 | s)});
  }
  for (int nibble = 0; nibble < 9; ++nibble)
    for (unsigned bad = 0xA; bad <= 0xF; ++bad) {
      B b = packedBytes(9, 987654321, true);
      const auto at = static_cast<std::size_t>(nibble / 2);
      // Even nibbles are the high half of their byte, odd ones the low half, and the other half is
      // kept. Nibble 8 with bad = 0xA turns the last byte 0x1C into 0xAC, leaving the sign intact.
      b[at] = static_cast<unsigned char>(nibble % 2 ? (b[at] & 0xF0) | bad : (b[at] & 0x0F) | bad << 4);
      same(b);
    }
  for (std::int64_t v : {0LL, 1LL, -1LL, 999999999LL, -999999999LL, 100000000LL, 10000LL, 9999LL})
    same(packedBytes(9, v, true));
  // A fixed seed repeats the same inputs on every run. It must not be zero, because the xor and
  // shift steps would then yield zero for ever.
  std::uint64_t x = 0x9E3779B97F4A7C15ULL;
  for (int n = 0; n < 400000; ++n) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    B b(5);
    for (std::size_t i = 0; i < 5; ++i) b[i] = static_cast<unsigned char>(x >> (8 * i));
    same(b);
    // The remainder runs from 0 to 1999999998, so the value covers -999999999 to 999999999, the
    // full signed range of nine digits.
    same(packedBytes(9, static_cast<std::int64_t>(x % 1999999999) - 999999999, true));
  }
}

// The digit arithmetic the schedule rows use: raised digits taken from a raised field of two nine-digit amounts in
// binary-coded decimal, stored, is the field the plain encoding writes for the difference; borrows run through long
// rows of zeros, and the sign stays.
TEST(Packed, DigitDifferencesStoreAsTheDifferenceItself) {
  const auto viaDigits = [](std::int64_t a, std::int64_t b) {
    std::array<unsigned char, 8> wide{};
    // Only the first operand carries the sign nibble, so the subtraction leaves C in place. 91474
    // - 87500 gives 3974, stored as 00 00 03 97 4C in the first five bytes.
    storeHighByteFirst(wide.data(), bcdSubtract(raisedNine(bcdOfNine(static_cast<std::uint32_t>(a)), 0xC),
                                                raisedNine(bcdOfNine(static_cast<std::uint32_t>(b)))));
    EXPECT_EQ(wide[5] | wide[6] | wide[7], 0);  // what spills onto the next field is zeros
    return B(wide.begin(), wide.begin() + 5);
  };
  const std::int64_t cases[][2] = {
      {0, 0},         {999999999, 999999999}, {999999999, 0},     {1000000, 1},        {100000000, 1},
      {999999999, 1}, {500000000, 499999999}, {123456789, 98765}, {10000000, 9999999}, {91474, 87500}};
  for (const auto& c : cases)
    EXPECT_EQ(viaDigits(c[0], c[1]), packedBytes(9, c[0] - c[1], true)) << c[0] << "-" << c[1];
  std::uint64_t x = 0x2545F4914F6CDD1DULL;
  for (int n = 0; n < 200000; ++n) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    const auto a = static_cast<std::int64_t>(x % 1000000000), b = static_cast<std::int64_t>((x >> 32) % 1000000000);
    // Ordering the pair keeps the difference from going negative, which the fixed C sign could not
    // express. Every even n also divides the smaller amount by 1000, giving it leading zeros.
    const std::int64_t hi = std::max(a, b), lo = std::min(a, b) / (n % 2 ? 1 : 1000);
    ASSERT_EQ(viaDigits(hi, lo), packedBytes(9, hi - lo, true)) << hi << "-" << lo;
  }
}

// The sum the schedule rows use where the balance grows: carries run through long rows of nines.
TEST(Packed, DigitSumsStoreAsTheSumItself) {
  const auto viaDigits = [](std::int64_t a, std::int64_t b) {
    std::array<unsigned char, 8> wide{};
    // Here the digits are added before they are raised and signed, so a sum must itself fit in
    // nine digits.
    storeHighByteFirst(
        wide.data(),
        raisedNine(bcdAdd(bcdOfNine(static_cast<std::uint32_t>(a)), bcdOfNine(static_cast<std::uint32_t>(b))), 0xC));
    return B(wide.begin(), wide.begin() + 5);
  };
  const std::int64_t cases[][2] = {{0, 0},          {999999998, 1},         {1, 999999998},     {99999999, 1},
                                   {99999, 900001}, {500000000, 499999999}, {123456789, 98765}, {9, 9},
                                   {91474, 87500},  {0, 999999999}};
  for (const auto& c : cases)
    EXPECT_EQ(viaDigits(c[0], c[1]), packedBytes(9, c[0] + c[1], true)) << c[0] << "+" << c[1];
  std::uint64_t x = 0x9E3779B97F4A7C15ULL;
  for (int n = 0; n < 200000; ++n) {
    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
    const auto a = static_cast<std::int64_t>(x % 1000000000), b = static_cast<std::int64_t>((x >> 32) % 1000000000);
    // hi + lo is the larger of a and b again, and lo never exceeds it, so hi cannot be negative.
    const std::int64_t lo = std::min(a, b) / (n % 2 ? 1 : 1000), hi = std::max(a, b) - lo;  // the sum below 10^9
    ASSERT_EQ(viaDigits(hi, lo), packedBytes(9, hi + lo, true)) << hi << "+" << lo;
  }
}

TEST(Display, SignRidesOnTheLastByte) {
  // The last byte's high nibble is the sign, 2 for minus and 3 for plus, and its low nibble is
  // still a digit: 0x20 is a negative 0.
  EXPECT_EQ(decodeDisplay(B{'1', '2', '3', '4', 0x20}, true), -12340);
  EXPECT_EQ(decodeDisplay(B{'1', '2', '3', '4', 0x30}, true), 12340);
  B b(3);
  encodeDisplay(b, -5, true);
  EXPECT_EQ(b, (B{0x30, 0x30, 0x25}));
  EXPECT_TRUE(isValidDisplay(b, true));
  // The same bytes fail as an unsigned field, where 0x25 is not a plain digit.
  EXPECT_FALSE(isValidDisplay(b, false));
  EXPECT_FALSE(isValidDisplay(B{'1', ' ', '3'}, false));
}

TEST(Counter, MostSignificantByteFirst) {
  B b(2);
  encodeCounter(b, 0x1234);
  EXPECT_EQ(b, (B{0x12, 0x34}));
  EXPECT_EQ(decodeCounter(b), 0x1234);
}

namespace sample {
// 5 packed bytes (nine digits and a sign), 5 display bytes (one for each digit) and 4 of text.
inline constexpr std::size_t kSize = 14;
inline constexpr auto amount = packed<7, 2, true>("amount", 0, 5);
inline constexpr auto rate = display<2, 3, false>("rate", 5, 5);
inline constexpr auto tag = text("tag", 10, 4);
inline constexpr std::array kLayout{amount.info, rate.info, tag.info};
static_assert(isContiguous(kLayout, kSize));
// Leaving out rate opens a gap at bytes 5 to 9.
static_assert(!isContiguous(std::array{amount.info, tag.info}, kSize));
inline constexpr RowSet rows{"rows", 2, 5, 3};
}  // namespace sample

TEST(Record, FieldsReadWriteThroughTheirHandles) {
  std::array<unsigned char, sample::kSize> rec{};
  // All-zero bytes have no valid sign nibble. read gives 0 for them just as for a stored zero, so
  // only isValid tells the two apart.
  EXPECT_EQ(read(rec, sample::amount).units(), 0) << "invalid bytes read as zero";
  EXPECT_FALSE(isValid(rec, sample::amount));
  // Units count the last decimal place: -91474 is -914.74 here, and 10500 in rate is 10.500.
  write(rec, sample::amount, SDecimal<7, 2>::fromUnits(-91474));
  write(rec, sample::rate, UDecimal<2, 3>::fromUnits(10500));
  writeText(rec, sample::tag, "AB");
  EXPECT_EQ(read(rec, sample::amount).units(), -91474);
  EXPECT_EQ(read(rec, sample::rate).units(), 10500);
  EXPECT_EQ(readText(rec, sample::tag), "AB  ");
  // Rows are numbered from 1: row 3 starts two strides of 5 past the set's offset 2, and the field
  // lies 1 byte into it, at 13.
  EXPECT_EQ(sample::rows.at(3, text("x", 1, 1)).info.offset, 2u + 10u + 1u);
}

}  // namespace
}  // namespace kv
