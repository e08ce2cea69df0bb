#pragma once
/// Key codes the program sees, and the key events a terminal delivers.

#include <cstdint>

namespace kv::screen {

/// The key that ended input, as the program tests it (PC keyboard scan codes).
using KeyCode = std::uint16_t;

namespace key {
inline constexpr KeyCode kEnter = 13;
inline constexpr KeyCode kF1 = 59;
inline constexpr KeyCode kF2 = 60;
inline constexpr KeyCode kF3 = 61;
inline constexpr KeyCode kF4 = 62;
inline constexpr KeyCode kF5 = 63;
inline constexpr KeyCode kF6 = 64;
inline constexpr KeyCode kF7 = 65;
inline constexpr KeyCode kF8 = 66;
inline constexpr KeyCode kF9 = 67;
inline constexpr KeyCode kF10 = 68;
inline constexpr KeyCode kHome = 71;
inline constexpr KeyCode kUp = 72;
inline constexpr KeyCode kPageUp = 73;
inline constexpr KeyCode kEnd = 79;
inline constexpr KeyCode kDown = 80;
inline constexpr KeyCode kPageDown = 81;
inline constexpr KeyCode kCtrlEnd = 117;
/// Alt with the top-row minus: the memory message, handled inside the module.
inline constexpr KeyCode kMemory = 130;
/// A field with automatic exit reports this plus its number.
inline constexpr KeyCode kFieldExit = 1000;

/// F1 .. F10 by number.
constexpr KeyCode function(int n) { return static_cast<KeyCode>(kF1 + n - 1); }
constexpr KeyCode fieldExit(int field) { return static_cast<KeyCode>(kFieldExit + field); }
}  // namespace key

/// What a terminal reports for one key press, before the module gives it a code.
enum class KeyKind : std::uint8_t {
  Char,  ///< a printable character in `ch`
  Enter,
  Tab,
  BackTab,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  Backspace,
  Delete,
  PageUp,
  PageDown,
  CtrlEnd,
  Escape,
  Interrupt,  ///< Ctrl-C: the user asks to leave the program
  Function,   ///< F1 .. F12, number in `ch`
  Other,      ///< anything the module has no use for
};

/// One key event.
struct Key {
  KeyKind kind = KeyKind::Other;
  char32_t ch = 0;

  friend constexpr bool operator==(const Key&, const Key&) = default;
};

constexpr Key charKey(char32_t c) { return Key{KeyKind::Char, c}; }
constexpr Key functionKey(int n) { return Key{KeyKind::Function, static_cast<char32_t>(n)}; }

}  // namespace kv::screen
