/*
 * Holds the screen's cells and cursor in memory; put() drops a position outside the grid, while
 * at() requires one inside it.
 */
#include "screen/terminal.hpp"

#include <cassert>

namespace kv::screen {

namespace {

// Cells lie row by row: (1, 1) is index 0 and (2, 1) is index kCols.
constexpr std::size_t indexOf(int row, int col) { return static_cast<std::size_t>((row - 1) * kCols + (col - 1)); }

}  // namespace

void Terminal::put(int row, int col, char32_t ch, Colour colour) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  cells_[indexOf(row, col)] = Cell{ch, colour};
}

const Cell& Terminal::at(int row, int col) const {
  assert(row >= 1 && row <= kRows && col >= 1 && col <= kCols);
  return cells_[indexOf(row, col)];
}

void Terminal::showCursor(int row, int col) {
  cursorRow_ = row;
  cursorCol_ = col;
  cursorVisible_ = true;
}

void Terminal::hideCursor() { cursorVisible_ = false; }

}  // namespace kv::screen
