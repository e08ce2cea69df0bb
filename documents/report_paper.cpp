/*
 * Reads the paper setting by comparing a lower-case copy of it.
 */
#include "documents/report_paper.hpp"

#include <algorithm>
#include <cctype>
#include <string>

namespace kv::documents {

std::optional<Paper> paperFromSetting(std::string_view setting) {
  std::string s(setting);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The match is on the whole text, so "letter " with a blank is refused.
  if (s.empty() || s == "letter") return Paper::Letter;
  if (s == "a4") return Paper::A4;
  return std::nullopt;
}

}  // namespace kv::documents
