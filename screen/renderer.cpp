/*
 * Paints a screen definition and its control record into a Terminal cell by cell, with rows and
 * columns counted from 1. paintScreen lays areas, frames, texts and fields over one another in
 * that order, so a later layer replaces the cells of an earlier one. The functions only put cells
 * and leave present to the caller.
 */
#include "screen/renderer.hpp"

namespace kv::screen {

namespace {

// Malformed bytes become U+FFFD; our texts are our own, so this only guards against typos.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return U'\uFFFD';
  // The shift keeps the payload bits of the lead byte: five, four or three for 1, 2 or 3 further
  // bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = U+00E9.
  char32_t cp = b0 & (0x3F >> extra);
  while (extra-- > 0) {
    // The offending byte is not consumed, so the next call starts on it and a cut sequence does
    // not swallow the character after it.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return U'\uFFFD';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

void paintFrame(Terminal& t, const ScreenFrame& f) {
  const FrameGlyphs g = frameGlyphs(f.style);
  for (int col = f.left + 1; col < f.right; ++col) {
    t.put(f.top, col, g.across, f.colour);
    t.put(f.bottom, col, g.across, f.colour);
  }
  for (int row = f.top + 1; row < f.bottom; ++row) {
    t.put(row, f.left, g.down, f.colour);
    t.put(row, f.right, g.down, f.colour);
  }
  t.put(f.top, f.left, g.topLeft, f.colour);
  t.put(f.top, f.right, g.topRight, f.colour);
  t.put(f.bottom, f.left, g.bottomLeft, f.colour);
  t.put(f.bottom, f.right, g.bottomRight, f.colour);
}

}  // namespace

void paintText(Terminal& t, int row, int col, Colour colour, std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size() && col <= kCols;) t.put(row, col++, nextCodePoint(utf8, i), colour);
}

void paintField(Terminal& t, const ScreenField& field, std::string_view shown) {
  for (int i = 0; i < field.width; ++i) {
    const char c = i < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(i)] : ' ';
    t.put(field.row, field.col + i, static_cast<unsigned char>(c), field.colour);
  }
}

void paintMessage(Terminal& t, std::string_view text) {
  for (int col = 1; col <= kCols; ++col) {
    const char c = col <= static_cast<int>(text.size()) ? text[static_cast<std::size_t>(col - 1)] : ' ';
    // Each byte outside printable ASCII takes one column as a question mark, so a two-byte UTF-8
    // character shows as two.
    t.put(kMessageRow, col, (c >= 0x20 && c < 0x7F) ? static_cast<char32_t>(c) : U'?', Colour::Message);
  }
}

void paintScreen(Terminal& t, const ScreenDef& def, const ScreenControl& control) {
  for (const ScreenArea& a : def.areas) {
    for (int row = a.top; row <= a.bottom; ++row) {
      for (int col = a.left; col <= a.right; ++col) t.put(row, col, U' ', a.colour);
    }
  }
  for (const ScreenFrame& f : def.frames) paintFrame(t, f);
  for (const ScreenText& x : def.texts) paintText(t, x.row, x.col, x.colour, x.text);
  for (const ScreenField& f : def.fields) paintField(t, f, showStored(f.form, control.field(f.number), f.width));
}

}  // namespace kv::screen
