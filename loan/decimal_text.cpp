/*
 * Reads typed decimals into whole counts of their smallest place and prints such counts back, with
 * integers throughout. An amount with commas can go through withoutThousandsSeparators first,
 * which leaves text in the form parseDecimal reads. parseDecimal and formatDecimal need the same
 * fracDigits for a figure to survive the round trip.
 */
#include "loan/decimal_text.hpp"

#include <algorithm>

namespace kv::loan {

std::optional<std::int64_t> parseDecimal(std::string_view text, int intDigits, int fracDigits) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view frac = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && frac.empty()) return std::nullopt;
  // A point needs decimals after it and places to hold them, so "5." is refused while ".5" passes.
  if (point != std::string_view::npos && (frac.empty() || fracDigits == 0)) return std::nullopt;
  if (frac.size() > static_cast<std::size_t>(fracDigits)) return std::nullopt;

  std::int64_t units = 0;
  int significant = 0;
  for (char c : whole) {
    if (c < '0' || c > '9') return std::nullopt;
    // leading zeros do not count against the integer digits
    if (significant > 0 || c != '0') ++significant;
    if (significant > intDigits) return std::nullopt;
    units = units * 10 + (c - '0');
  }
  for (int i = 0; i < fracDigits; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    // Missing decimals count as zeros: with two places "12.5" builds up as 12, 125, 1250.
    const char c = at < frac.size() ? frac[at] : '0';
    if (c < '0' || c > '9') return std::nullopt;
    units = units * 10 + (c - '0');
  }
  return units;
}

std::optional<std::string> withoutThousandsSeparators(std::string_view text) {
  const std::size_t point = std::min(text.find('.'), text.size());
  const std::string_view whole = text.substr(0, point);
  if (whole.find(',') == std::string_view::npos) return std::string(text);
  std::string out;
  std::size_t group = 0;  // digits since the last comma
  bool first = true;
  for (char c : whole) {
    if (c == ',') {
      // A group of 0 is a leading or doubled comma; only the first group may be shorter than
      // three.
      if (group == 0 || group > 3 || (!first && group != 3)) return std::nullopt;
      first = false;
      group = 0;
      continue;
    }
    out += c;
    ++group;
  }
  // The last group has no comma after it to check it, so "100,00" is caught here.
  if (group != 3) return std::nullopt;
  return out + std::string(text.substr(point));
}

std::string formatDecimal(std::int64_t units, int fracDigits) {
  const bool negative = units < 0;
  // Negating as unsigned keeps the lowest 64-bit value from overflowing.
  std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + mag % 10));
    mag /= 10;
  } while (mag > 0);
  const auto places = static_cast<std::size_t>(fracDigits);
  // Zeros fill up to one digit before the point: 5 with two places becomes "005", then "0.05".
  if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
  if (places > 0) digits.insert(digits.size() - places, 1, '.');
  return negative ? "-" + digits : digits;
}

}  // namespace kv::loan
