#pragma once
/// The help file's record: page number, screen code and line digit as the key, then one line of text.

#include "decimal/record.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace kv::worksheet::help_record {

inline constexpr std::size_t kSize = 65;

// clang-format off
//                                                      name          offset length
inline constexpr auto page       = display<3, 0, false>("page",            0,     3);
inline constexpr auto screenCode = text                ("screenCode",      3,     1);
inline constexpr auto line       = display<1, 0, false>("line",            4,     1);
inline constexpr auto lineText   = text                ("lineText",        5,    60);
// clang-format on

inline constexpr std::array kLayout{page.info, screenCode.info, line.info, lineText.info};
static_assert(isContiguous(kLayout, kSize), "gap, overlap or a length that disagrees with its form");

/// The key is the page, the screen code and the line digit.
inline constexpr std::size_t kKeyLength = page.info.length + screenCode.info.length + line.info.length;
static_assert(line.info.offset + line.info.length == kKeyLength, "the key is the record's first bytes");

inline constexpr int kLinesPerPage = 8;
inline constexpr int kLargestPage = 999;

using Key = std::array<unsigned char, kKeyLength>;

/// The key of line `lineNumber` (1..8) of page `pageNumber` (0..999) of screen `code`.
constexpr Key keyOf(int pageNumber, char code, int lineNumber) {
  Key k{};
  const std::size_t at = page.info.offset;
  k[at] = static_cast<unsigned char>('0' + pageNumber / 100 % 10);
  k[at + 1] = static_cast<unsigned char>('0' + pageNumber / 10 % 10);
  k[at + 2] = static_cast<unsigned char>('0' + pageNumber % 10);
  k[screenCode.info.offset] = static_cast<unsigned char>(code);
  k[line.info.offset] = static_cast<unsigned char>('0' + lineNumber % 10);
  return k;
}

static_assert(keyOf(3, '1', 8) == Key{'0', '0', '3', '1', '8'});

}  // namespace kv::worksheet::help_record
