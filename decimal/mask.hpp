#pragma once
/// Z/9 edit masks: the one formatter behind every shown and printed figure.
///
/// Z is a digit shown as a blank while it is a leading zero, 9 a digit always shown; a comma in the
/// leading-zero area becomes a blank; a "-" shows a minus for a negative value and a blank otherwise;
/// every other character stands as it is.

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

struct MaskOptions {
  /// The whole field, fixed characters included, is blanks when the value is zero.
  bool blankWhenZero = false;
};

/// Number of digit positions (Z and 9) in a mask.
constexpr int maskDigits(std::string_view mask) {
  int n = 0;
  for (char c : mask) n += (c == 'Z' || c == '9') ? 1 : 0;
  return n;
}

/// `units` edited into `mask`: its magnitude's low digits fill the digit positions, so the caller
/// passes the value at the mask's scale (cents for ".99").
std::string editMask(std::string_view mask, std::int64_t units, MaskOptions options = {});

}  // namespace kv
