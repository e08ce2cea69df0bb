#pragma once
/// The one generic painter: every screen is drawn from its definition by these functions.

#include "screen/screen_control.hpp"
#include "screen/screen_def.hpp"
#include "screen/terminal.hpp"

#include <string_view>

namespace kv::screen {

/// Box-drawing characters of one frame style.
struct FrameGlyphs {
  char32_t across, down, topLeft, topRight, bottomLeft, bottomRight;
};

constexpr FrameGlyphs frameGlyphs(FrameStyle style) {
  switch (style) {
    case FrameStyle::Double:
      return {U'\u2550', U'\u2551', U'\u2554', U'\u2557', U'\u255A', U'\u255D'};
    case FrameStyle::Single:
      return {U'\u2500', U'\u2502', U'\u250C', U'\u2510', U'\u2514', U'\u2518'};
    case FrameStyle::SingleAcrossDoubleDown:
      return {U'\u2500', U'\u2551', U'\u2553', U'\u2556', U'\u2559', U'\u255C'};
  }
  return {};
}

/// Areas, frames, texts and every field with its stored value in its display form.
void paintScreen(Terminal& t, const ScreenDef& def, const ScreenControl& control);

/// `shown` (ASCII, already in the field's width) in the field's place and colour.
void paintField(Terminal& t, const ScreenField& field, std::string_view shown);

/// The message line: `text` padded or cut to 80 columns.
void paintMessage(Terminal& t, std::string_view text);

/// UTF-8 text from (row, col), cut at column 80.
void paintText(Terminal& t, int row, int col, Colour colour, std::string_view utf8);

}  // namespace kv::screen
