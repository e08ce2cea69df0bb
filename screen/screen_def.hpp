#pragma once
/// Screens as data: areas, frames, texts and fields of one named 80x25 screen.

#include "screen/allowed.hpp"
#include "screen/colour.hpp"
#include "screen/display_form.hpp"
#include "screen/keys.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace kv::screen {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
/// The module's message line: below every key line of the program's screens.
inline constexpr int kMessageRow = 25;

/// Field kinds: how a field is entered.
enum class Kind : std::uint8_t {
  Text,     ///< free text, typed over
  Whole,    ///< whole number
  Decimal,  ///< digits with an implied point
  Date,     ///< MM/DD/YY from six stored digits
  Choice,   ///< one character checked against the allowed characters
  Display,  ///< display only, never entered
};

/// A rectangle cleared to blanks before anything else is painted; a screen without areas
/// paints over what the terminal shows (a window).
struct ScreenArea {
  int top, left, bottom, right;
  Colour colour;
};

inline constexpr ScreenArea kWholeScreen{1, 1, kRows, kCols, Colour::Text};

enum class FrameStyle : std::uint8_t {
  Double,
  Single,
  SingleAcrossDoubleDown,  ///< single horizontal lines, double vertical lines
};

/// A box drawn on its outline only; corners at (top, left) and (bottom, right).
struct ScreenFrame {
  int top, left, bottom, right;
  FrameStyle style;
  Colour colour;
};

/// A fixed text (UTF-8) starting at a row and column, counted from 1.
struct ScreenText {
  int row, col;
  Colour colour;
  std::string_view text;
};

/// A field; numbered from 1 in table order.
struct ScreenField {
  int number, row, col, width;
  Colour colour;
  Kind kind;
  FormId form;
  /// Choice: the allowed characters (" X"); numbers and dates: stored units ("13,25", "010100-123200").
  std::string_view allowed;
  int next, previous;  ///< cursor order; 0 for a display-only field
  bool autoExit;       ///< report 1000 + number as soon as a character is typed
  /// The field's name in a refusal ("Loan Amount"); empty where the screen shows none.
  std::string_view label = {};
};

/// One named screen. Painted in this order: areas, frames, texts, fields, the message line.
struct ScreenDef {
  std::string_view name;  ///< up to 8 characters, e.g. "KVA001A"
  std::span<const ScreenArea> areas = {};
  std::span<const ScreenFrame> frames = {};
  std::span<const ScreenText> texts = {};
  std::span<const ScreenField> fields = {};
  /// Every key ends input, reported as its code or, when it has none, as Enter ("Press any key").
  bool anyKeyEnds = false;
  /// Keys that end input on this screen besides those declared for every screen.
  std::span<const KeyCode> ownKeys = {};
};

constexpr bool isEnterable(Kind k) { return k != Kind::Display; }

/// Columns a UTF-8 text takes (one per code point).
constexpr int textColumns(std::string_view s) {
  int n = 0;
  for (char c : s) n += ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ? 1 : 0;
  return n;
}

namespace detail {

constexpr bool inside(int row, int col) { return row >= 1 && row <= kRows && col >= 1 && col <= kCols; }

template <class Box>
constexpr bool boxInside(const Box& b) {
  return inside(b.top, b.left) && inside(b.bottom, b.right) && b.top <= b.bottom && b.left <= b.right;
}

constexpr std::string_view fieldProblem(const ScreenField& f, int count) {
  if (!inside(f.row, f.col) || f.width < 1 || f.col + f.width - 1 > kCols) return "a field lies outside 80x25";
  if (isNumeric(f.form) && f.width != formWidth(f.form)) return "a field's width differs from its display form";
  const FormInfo& form = formInfo(f.form);
  switch (f.kind) {
    case Kind::Text:
      if (f.form != FormId::AsStored || !f.allowed.empty()) return "a text field has a numeric form or allowed values";
      break;
    case Kind::Choice:
      if (f.form != FormId::AsStored || f.width != 1 || f.allowed.empty()) {
        return "a choice field needs width 1 and its allowed characters";
      }
      break;
    case Kind::Whole:
    case Kind::Decimal:
      if (!isNumeric(f.form) || form.isSigned || f.form == FormId::Date60 ||
          (f.kind == Kind::Whole) != (form.fracDigits == 0)) {
        return "a number field needs an unsigned number form of its kind";
      }
      break;
    case Kind::Date:
      if (f.form != FormId::Date60) return "a date field needs the date form";
      break;
    case Kind::Display:
      if (f.autoExit || !f.allowed.empty()) return "a display-only field has entry settings";
      break;
  }
  if (isNumeric(f.form) && !allowedIsWellFormed(f.allowed, formLimit(f.form))) {
    return "a field's allowed values are malformed or beyond its digits";
  }
  const int low = isEnterable(f.kind) ? 1 : 0;
  if (f.next < low || f.next > count || f.previous < low || f.previous > count) {
    return "a field's next or previous is not a field";
  }
  return {};
}

}  // namespace detail

/// The first thing wrong with a definition, or empty when it is sound.
constexpr std::string_view firstProblem(const ScreenDef& d) {
  if (d.name.empty() || d.name.size() > 8) return "the screen name is not 1 to 8 characters";
  for (const auto& a : d.areas) {
    if (!detail::boxInside(a)) return "an area lies outside 80x25";
  }
  for (const auto& f : d.frames) {
    if (!detail::boxInside(f) || f.top == f.bottom || f.left == f.right) return "a frame lies outside 80x25 or is flat";
  }
  for (const auto& t : d.texts) {
    if (t.text.empty() || !detail::inside(t.row, t.col) || t.col + textColumns(t.text) - 1 > kCols) {
      return "a text is empty or runs past column 80";
    }
  }
  const int count = static_cast<int>(d.fields.size());
  for (int i = 0; i < count; ++i) {
    const ScreenField& f = d.fields[static_cast<std::size_t>(i)];
    if (f.number != i + 1) return "fields are not numbered 1, 2, ... in table order";
    if (d.anyKeyEnds && isEnterable(f.kind)) return "a screen that any key ends has an entry field";
    if (auto p = detail::fieldProblem(f, count); !p.empty()) return p;
    for (int j = 0; j < i; ++j) {
      const ScreenField& g = d.fields[static_cast<std::size_t>(j)];
      if (g.row == f.row && g.col < f.col + f.width && f.col < g.col + g.width) return "two fields overlap";
    }
  }
  return {};
}

/// Everything on the screen, sound links between fields, no overlapping fields.
constexpr bool fitsOn80x25(const ScreenDef& d) { return firstProblem(d).empty(); }

/// A field of a definition by number (1-based).
constexpr const ScreenField& fieldOf(const ScreenDef& d, int number) {
  return d.fields[static_cast<std::size_t>(number - 1)];
}

}  // namespace kv::screen
