#pragma once
/// An in-memory terminal for tests: 25x80 cells with colour roles and a scripted keyboard.

#include "screen/terminal.hpp"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace kv::screen {

class VirtualTerminal final : public Terminal {
 public:
  /// Queues keys: plain characters stand for themselves, "<Name>" for a named key
  /// (Enter Tab BackTab Up Down Left Right Home End CtrlEnd Backspace Delete PageUp PageDown Esc Other
  /// CtrlC F1..F12, and "lt" for "<"), "<Pause>" for a wait in which no key comes. Throws
  /// std::invalid_argument on an unknown name.
  void type(std::string_view script);
  void press(Key key) { keys_.push_back(key); }

  std::size_t keysLeft() const { return keys_.size(); }
  int presentCount() const { return presents_; }

  /// 25 lines, each without trailing blanks, each ended by "\n".
  std::string toString() const;
  /// 25 lines of 80 role letters (see roleLetter), each ended by "\n".
  std::string rolesToString() const;
  /// `length` cells from (row, col), as UTF-8.
  std::string textAt(int row, int col, int length) const;
  Colour colourAt(int row, int col) const { return at(row, col).colour; }

  /// A test sets what kind of terminal it stands for (Unicode unless set).
  void setGlyphs(Glyphs glyphs) { glyphs_ = glyphs; }
  Glyphs glyphs() const override { return glyphs_; }

  void present() override { ++presents_; }
  Key readKey() override;
  std::optional<Key> readKeyWithin(std::chrono::milliseconds wait) override;

 private:
  std::deque<Key> keys_;
  int presents_ = 0;
  Glyphs glyphs_ = Glyphs::Unicode;
};

/// What "<Pause>" stands for in a key script: no key comes in a wait for one (readKey passes over it).
inline constexpr Key kPause{KeyKind::Other, 0x110000};

/// A key script as key events (the syntax of VirtualTerminal::type).
std::deque<Key> parseKeyScript(std::string_view script);

/// One code point as UTF-8.
void appendUtf8(std::string& out, char32_t ch);

}  // namespace kv::screen
