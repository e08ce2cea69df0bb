/*
 * Finds the known names closest to a mistyped one and words them as a question. didYouMean takes
 * its list from nearestNames, which measures the names with distance and turns to startsWith only
 * when none is within the bound.
 */
#include "loan/suggest.hpp"

#include <algorithm>
#include <cctype>

namespace kv::loan {

namespace {

char folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Edits between the two (insert, delete, change, or swap two neighbours), case ignored.
std::size_t distance(std::string_view a, std::string_view b) {
  const std::size_t n = b.size();
  // Three rows of the edit table are enough: a change looks one row back, a swap of neighbours
  // two.
  std::vector<std::size_t> before(n + 1), previous(n + 1), current(n + 1);
  for (std::size_t j = 0; j <= n; ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= n; ++j) {
      const bool same = folded(a[i - 1]) == folded(b[j - 1]);
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
      // "raet" against "rate" ends in two crossed letters, so it costs one edit more than "ra"
      // against "ra": 1, where two changes would cost 2.
      if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) && folded(a[i - 2]) == folded(b[j - 1])) {
        current[j] = std::min(current[j], before[j - 2] + 1);
      }
    }
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[n];
}

bool startsWith(std::string_view name, std::string_view typed) {
  return name.size() >= typed.size() &&
         std::equal(typed.begin(), typed.end(), name.begin(), [](char x, char y) { return folded(x) == folded(y); });
}

constexpr std::size_t kMostShown = 3;

}  // namespace

std::vector<std::string_view> nearestNames(std::string_view typed, const std::vector<std::string_view>& names) {
  // a slip of one key in a short name, of two in a longer one; a name of one or two letters only by its case
  const std::size_t bound = typed.size() <= 2 ? 0 : typed.size() <= 5 ? 1 : 2;
  // One above the bound, so the first name within it becomes the best; a closer name later empties
  // the list.
  std::size_t best = bound + 1;
  std::vector<std::string_view> nearest;
  for (std::string_view name : names) {
    const std::size_t d = distance(typed, name);
    if (d > bound) continue;
    if (d < best) {
      best = d;
      nearest.clear();
    }
    if (d == best && nearest.size() < kMostShown) nearest.push_back(name);
  }
  // One or two letters would begin too many names to be a useful hint.
  if (!nearest.empty() || typed.size() < 3) return nearest;
  for (std::string_view name : names) {
    if (startsWith(name, typed) && nearest.size() < kMostShown) nearest.push_back(name);
  }
  return nearest;
}

std::string didYouMean(std::string_view typed, const std::vector<std::string_view>& names, std::string_view prefix) {
  const std::vector<std::string_view> nearest = nearestNames(typed, names);
  if (nearest.empty()) return "";
  std::string text = "; did you mean ";
  for (std::size_t k = 0; k < nearest.size(); ++k) {
    // Three names read "a, b or c", two read "a or b".
    if (k > 0) text += k + 1 == nearest.size() ? " or " : ", ";
    text += std::string(prefix) + std::string(nearest[k]);
  }
  return text + "?";
}

}  // namespace kv::loan
