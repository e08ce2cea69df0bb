#pragma once
/// Allowed values of a numeric or date field, written in its table as "13,25" or "010100-123200".
///
/// Items are stored units (the digits without the point), separated by commas; "a-b" is a range.

#include <cstdint>
#include <string_view>

namespace kv::screen {

struct AllowedRange {
  std::int64_t low = 0;
  std::int64_t high = 0;
};

/// Calls `f(range)` for each item in order; false when the text is malformed.
template <class F>
constexpr bool forEachAllowedRange(std::string_view allowed, F&& f) {
  std::size_t i = 0;
  auto number = [&](std::int64_t& out) {
    const std::size_t start = i;
    out = 0;
    while (i < allowed.size() && allowed[i] >= '0' && allowed[i] <= '9') {
      if (i - start >= 18) return false;
      out = out * 10 + (allowed[i] - '0');
      ++i;
    }
    return i > start;
  };
  while (i < allowed.size()) {
    AllowedRange r;
    if (!number(r.low)) return false;
    r.high = r.low;
    if (i < allowed.size() && allowed[i] == '-') {
      ++i;
      if (!number(r.high) || r.high < r.low) return false;
    }
    f(r);
    if (i < allowed.size()) {
      if (allowed[i] != ',') return false;
      ++i;
      if (i == allowed.size()) return false;
    }
  }
  return true;
}

/// Every item well formed and within `limit`.
constexpr bool allowedIsWellFormed(std::string_view allowed, std::int64_t limit) {
  bool inside = true;
  const bool formed = forEachAllowedRange(allowed, [&](AllowedRange r) { inside = inside && r.high <= limit; });
  return formed && inside;
}

/// An empty list allows everything.
constexpr bool allowsUnits(std::string_view allowed, std::int64_t units) {
  if (allowed.empty()) return true;
  bool found = false;
  forEachAllowedRange(allowed, [&](AllowedRange r) { found = found || (units >= r.low && units <= r.high); });
  return found;
}

}  // namespace kv::screen
