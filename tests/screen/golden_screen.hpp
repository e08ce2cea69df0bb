/*
 * Turns the terminal's text and colour roles into one string and compares it byte for byte with
 * the stored one, so a difference in either fails the test. The gtest result carries the first
 * differing line, which saves reading two whole screens.
 */
#pragma once
// Whole-screen comparison with tests/golden/screens/<NAME>.txt: 25 lines of text, then 25 lines of
// colour roles. KV_UPDATE_GOLDEN=1 writes the file instead; review the diff before committing.

#include "screen/virtual_terminal.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#ifndef KV_GOLDEN_SCREENS
#error "KV_GOLDEN_SCREENS must name tests/golden/screens"
#endif

namespace kv::screen {

inline ::testing::AssertionResult matchesGoldenScreen(const VirtualTerminal& vt, std::string_view name) {
  const std::string path = std::string(KV_GOLDEN_SCREENS) + "/" + std::string(name) + ".txt";
  const std::string actual = vt.toString() + vt.rolesToString();
  const char* update = std::getenv("KV_UPDATE_GOLDEN");
  // Only the exact value 1 writes; unset, empty or 0 compares.
  if (update != nullptr && std::string_view(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return ::testing::AssertionSuccess() << "wrote " << path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "no golden file " << path << " (make it with KV_UPDATE_GOLDEN=1)";
  std::stringstream expected;
  expected << in.rdbuf();
  if (expected.str() == actual) return ::testing::AssertionSuccess();

  std::istringstream e(expected.str()), a(actual);
  std::string el, al;
  for (int line = 1;; ++line) {
    const bool he = static_cast<bool>(std::getline(e, el));
    const bool ha = static_cast<bool>(std::getline(a, al));
    if (!he && !ha) break;
    // A missing line and an empty one can read alike, so the ends of the two texts are compared as
    // well.
    if (el != al || he != ha) {
      return ::testing::AssertionFailure() << path << " differs at line " << line << (line > 25 ? " (roles)" : "")
                                           << "\n  expected: \"" << el << "\"\n  actual:   \"" << al << "\"";
    }
  }
  // The lines agree but the bytes do not: one text lacks the final line end, which getline does
  // not show.
  return ::testing::AssertionFailure() << path << " differs";
}

}  // namespace kv::screen
