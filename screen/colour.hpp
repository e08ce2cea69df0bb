#pragma once
/// Colour roles of the screens; each back end maps them to what its terminal can show.

#include <cstdint>

namespace kv::screen {

/// What a cell is, not how it looks: the look lives in one table per back end.
enum class Colour : std::uint8_t {
  Plain,    ///< grey on black: the cleared screen at the end of the program
  Text,     ///< light grey on blue: labels and texts
  Field,    ///< bright white on blue: entry and value fields
  Heading,  ///< bright white on blue: titles and key lines
  Area,     ///< yellow on blue: blank areas
  Message,  ///< the message line
};

inline constexpr int kColourCount = 6;

/// One letter per role, for role layers in golden screens.
constexpr char roleLetter(Colour c) {
  constexpr char kLetters[kColourCount] = {'p', 't', 'f', 'h', 'a', 'm'};
  return kLetters[static_cast<int>(c)];
}

}  // namespace kv::screen
