#pragma once
/// The screen service: shows a screen, lets the user fill it in, returns the key that ended input.

#include "screen/keys.hpp"
#include "screen/screen_control.hpp"
#include "screen/screen_def.hpp"
#include "screen/terminal.hpp"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kv::screen {

/// Free memory in bytes, for the memory message (a test passes its own).
using MemoryProbe = std::function<std::uint64_t()>;

/// The key code a key event stands for, or 0 when it has none (characters, Tab, ...).
KeyCode codeOf(const Key& key);

class ScreenService {
 public:
  /// The initialising call: `exitKeys` end input on every screen; Enter always does.
  ScreenService(Terminal& terminal, std::span<const KeyCode> exitKeys, MemoryProbe memory = {});

  /// Paints `def` with the data and message of `control`; in the normal mode lets the user edit
  /// the unprotected fields and returns when Enter, a declared key or an automatic exit ends input
  /// (or any key, on a screen marked so),
  /// with the key code and the current field in `control`. Afterwards the message code is 0 and
  /// the display mode normal. Throws InputClosed when the keyboard has gone.
  KeyCode show(const ScreenDef& def, ScreenControl& control);

  /// The end of the program: every cell blank in grey on black, the cursor at the top left.
  void clearAtEnd();

  Terminal& terminal() { return terminal_; }

 private:
  friend class ScreenCall;
  bool isExitKey(KeyCode code) const;

  Terminal& terminal_;
  std::vector<KeyCode> exitKeys_;
  MemoryProbe memory_;
};

}  // namespace kv::screen
