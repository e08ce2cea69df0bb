#pragma once
/// The terminal under the screens: 25 lines of 80 cells, a cursor, and a keyboard.

#include "screen/colour.hpp"
#include "screen/keys.hpp"
#include "screen/screen_def.hpp"

#include <array>
#include <chrono>
#include <optional>
#include <stdexcept>

namespace kv::screen {

struct Cell {
  char32_t ch = U' ';
  Colour colour = Colour::Plain;

  friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

/// No more keys will come (the keyboard is gone, or a test's script ran out).
class InputClosed : public std::runtime_error {
 public:
  InputClosed() : std::runtime_error("the keyboard input has ended") {}
};

/// The user asked to leave the program with Ctrl-C (and confirmed it where work would be lost).
class LeaveRequested : public std::runtime_error {
 public:
  LeaveRequested() : std::runtime_error("the user asked to leave") {}
};

/// The characters a terminal shows beyond ASCII: box drawing, shades and braille, or none of them.
enum class Glyphs { Plain, Unicode };

/// What the screens draw into. The cells are the screen as the program means it; a back end shows
/// them on `present()` and can always show them again (after a resize, say).
class Terminal {
 public:
  virtual ~Terminal() = default;

  /// Rows and columns count from 1; a cell outside 80x25 is ignored.
  void put(int row, int col, char32_t ch, Colour colour);
  const Cell& at(int row, int col) const;

  void showCursor(int row, int col);
  void hideCursor();
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  bool cursorVisible() const { return cursorVisible_; }

  /// Makes the cells and the cursor visible.
  virtual void present() = 0;
  /// Waits for the next key; throws InputClosed when none can come.
  virtual Key readKey() = 0;
  /// The next key if one comes within `wait`, else nothing. A terminal that cannot wait hands out the next
  /// key as readKey does.
  virtual std::optional<Key> readKeyWithin(std::chrono::milliseconds wait) {
    (void)wait;
    return readKey();
  }
  /// Whether a picture may use box drawing, shades and braille, or plain characters only.
  virtual Glyphs glyphs() const { return Glyphs::Unicode; }

 protected:
  Terminal() = default;

 private:
  std::array<Cell, static_cast<std::size_t>(kRows* kCols)> cells_{};
  int cursorRow_ = 1;
  int cursorCol_ = 1;
  bool cursorVisible_ = false;
};

}  // namespace kv::screen
