/*
 * Lets a test play a whole dialogue without a real terminal: keys are queued first, then the
 * service runs until a key ends the call or the queue runs dry. Tests then read the result from
 * the control or from the painted screen.
 */
#pragma once
// A screen service over the virtual terminal, with the sample screens.

#include "sample_screens.hpp"
#include "screen/screen_control.hpp"
#include "screen/screen_service.hpp"
#include "screen/virtual_terminal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kv::screen {

class ScreenFixture : public ::testing::Test {
 protected:
  VirtualTerminal vt;
  std::uint64_t freeBytes = 123456;
  // Built on vt, which must therefore stay declared above it. The lambda reads freeBytes at the
  // time of the call, so a test may change the figure.
  ScreenService screens{vt, sample::kExitKeys, [this] { return freeBytes; }};
  ScreenControl form{sample::kForm};

  KeyCode show(const ScreenDef& def, ScreenControl& control, std::string_view keys) {
    vt.type(keys);
    return screens.show(def, control);
  }
  KeyCode showForm(std::string_view keys) { return show(sample::kForm, form, keys); }

  // Keys that must not end the call: the call is still waiting when they run out.
  void typeWithoutReturn(const ScreenDef& def, ScreenControl& control, std::string_view keys) {
    vt.type(keys);
    EXPECT_THROW(screens.show(def, control), InputClosed) << "keys " << keys << " ended the call";
  }
  void typeIntoForm(std::string_view keys) { typeWithoutReturn(sample::kForm, form, keys); }

  std::string messageLine() const {
    std::string s = vt.textAt(kMessageRow, 1, kCols);
    // On a blank line npos + 1 wraps to 0 and everything is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  std::string shownIn(const ScreenDef& def, int field) const {
    const ScreenField& f = fieldOf(def, field);
    return vt.textAt(f.row, f.col, f.width);
  }
  bool cursorIn(const ScreenDef& def, int field) const {
    const ScreenField& f = fieldOf(def, field);
    // Width 5 at column 10 accepts columns 10 to 14.
    return vt.cursorVisible() && vt.cursorRow() == f.row && vt.cursorCol() >= f.col && vt.cursorCol() < f.col + f.width;
  }
};

}  // namespace kv::screen
