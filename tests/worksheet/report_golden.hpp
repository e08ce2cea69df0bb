#pragma once
// Report bytes: the pages read back line by line, and byte-for-byte comparison with tests/golden/reports/<name>.prn.
// KV_UPDATE_GOLDEN=1 writes the file instead; review the diff before committing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#ifndef KV_SOURCE_DIR
#error "KV_SOURCE_DIR must name the source tree"
#endif

namespace kv::worksheet::testing {

/// A line of a page; a double blank is kept as one entry of its own.
inline const std::string kDoubleBlank = "<double blank>";

struct ReadReport {
  std::vector<std::vector<std::string>> pages;  // each ended by a form feed
  std::string fault;                            // empty when every byte was where it belongs
};

/// ESC "E", then pages of 80-column lines with CR LF (or double blanks), each page ended by a form feed.
inline ReadReport readReport(std::string_view bytes) {
  ReadReport r;
  const std::string doubleBlank = "\r\n" + std::string(78, ' ') + "\r\n";
  if (bytes.substr(0, 2) !=
      "\x1b"
      "E") {
    r.fault = "no ESC E at the start";
    return r;
  }
  std::size_t at = 2;
  std::vector<std::string> page;
  while (at < bytes.size()) {
    if (bytes[at] == '\f') {
      r.pages.push_back(std::move(page));
      page.clear();
      ++at;
    } else if (bytes.substr(at, doubleBlank.size()) == doubleBlank) {
      page.push_back(kDoubleBlank);
      at += doubleBlank.size();
    } else {
      const std::size_t end = bytes.find("\r\n", at);
      if (end == std::string_view::npos || end - at != 80) {
        r.fault = "a line of other than 80 characters and CR LF at offset " + std::to_string(at);
        return r;
      }
      const std::string_view line = bytes.substr(at, 80);
      if (line.find_first_of("\r\n\f") != std::string_view::npos) {
        r.fault = "a control byte inside the line at offset " + std::to_string(at);
        return r;
      }
      page.emplace_back(line);
      at = end + 2;
    }
  }
  if (!page.empty()) r.fault = "the last page has no form feed";
  return r;
}

/// Schedule lines of a page: "." in column 7 after a period number.
inline std::vector<int> periodsOn(const std::vector<std::string>& page) {
  std::vector<int> periods;
  for (const std::string& line : page) {
    if (line == kDoubleBlank || line[6] != '.') continue;
    periods.push_back(std::atoi(line.substr(3, 3).c_str()));
  }
  return periods;
}

inline std::string hexAround(std::string_view bytes, std::size_t at) {
  const std::size_t from = at >= 16 ? at - 16 : 0;
  const std::size_t to = std::min(bytes.size(), at + 16);
  std::string out;
  char buf[4];
  for (std::size_t i = from; i < to; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(bytes[i]));
    out += (i == at ? "[" : (i == from ? "" : " "));
    out += buf;
    if (i == at) out += "]";
  }
  return out;
}

inline ::testing::AssertionResult matchesGoldenReport(std::string_view actual, std::string_view name) {
  const std::string path = std::string(KV_SOURCE_DIR) + "/tests/golden/reports/" + std::string(name) + ".prn";
  const char* update = std::getenv("KV_UPDATE_GOLDEN");
  if (update != nullptr && std::string_view(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return ::testing::AssertionSuccess() << "wrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "no golden report " << path << " (make it with KV_UPDATE_GOLDEN=1)";
  std::stringstream s;
  s << in.rdbuf();
  const std::string expected = s.str();
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  return ::testing::AssertionFailure() << path << " differs first at offset " << at << " (expected " << expected.size()
                                       << " bytes, got " << actual.size()
                                       << ")\n  expected: " << hexAround(expected, at)
                                       << "\n  actual:   " << hexAround(actual, at);
}

}  // namespace kv::worksheet::testing
