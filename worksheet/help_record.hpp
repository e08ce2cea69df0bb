#pragma once
/// The help file's record: page number, screen code and line digit as the key, then one line of text.

#include <array>
#include <cstddef>
#include <string_view>

namespace kv::worksheet::help_record {

inline constexpr std::size_t kPageOffset = 0, kPageLength = 3;
inline constexpr std::size_t kCodeOffset = 3;
inline constexpr std::size_t kLineOffset = 4;
inline constexpr std::size_t kKeyLength = 5;
inline constexpr std::size_t kTextOffset = 5, kTextLength = 60;
inline constexpr std::size_t kSize = 65;
static_assert(kPageOffset + kPageLength == kCodeOffset && kCodeOffset + 1 == kLineOffset &&
              kLineOffset + 1 == kKeyLength && kKeyLength == kTextOffset && kTextOffset + kTextLength == kSize);

inline constexpr int kLinesPerPage = 8;
inline constexpr int kLargestPage = 999;

using Key = std::array<unsigned char, kKeyLength>;

/// The key of line `line` (1..8) of page `page` (0..999) of screen `code`.
constexpr Key keyOf(int page, char code, int line) {
  Key k{};
  k[kPageOffset] = static_cast<unsigned char>('0' + page / 100 % 10);
  k[kPageOffset + 1] = static_cast<unsigned char>('0' + page / 10 % 10);
  k[kPageOffset + 2] = static_cast<unsigned char>('0' + page % 10);
  k[kCodeOffset] = static_cast<unsigned char>(code);
  k[kLineOffset] = static_cast<unsigned char>('0' + line % 10);
  return k;
}

static_assert(keyOf(3, '1', 8) == Key{'0', '0', '3', '1', '8'});

}  // namespace kv::worksheet::help_record
