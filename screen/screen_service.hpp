#pragma once
/// The screen service: shows a screen, lets the user fill it in, returns the key that ended input.

#include "screen/keys.hpp"
#include "screen/screen_control.hpp"
#include "screen/screen_def.hpp"
#include "screen/terminal.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kv::screen {

/// Free memory in bytes, for the memory message (a test passes its own).
using MemoryProbe = std::function<std::uint64_t()>;

/// The key code a key event stands for, or 0 when it has none (characters, Tab, ...).
KeyCode codeOf(const Key& key);

/// What to say before Ctrl-C leaves the program: empty to leave at once.
using LeaveCheck = std::function<std::string()>;

/// How long an Esc waits for the key that makes it a function key when nothing else is set.
inline constexpr std::chrono::milliseconds kDefaultEscapeDelay{1000};

class ScreenService {
 public:
  /// The initialising call: `exitKeys` end input on every screen; Enter always does.
  ScreenService(Terminal& terminal, std::span<const KeyCode> exitKeys, MemoryProbe memory = {});

  /// Paints `def` with the data and message of `control`; in the normal mode lets the user edit
  /// the unprotected fields and returns when Enter, a declared key or an automatic exit ends input
  /// (or any key, on a screen marked so),
  /// with the key code and the current field in `control`. Afterwards the message code is 0 and
  /// the display mode normal. Throws InputClosed when the keyboard has gone, LeaveRequested when Ctrl-C
  /// asks to leave (a second Ctrl-C in a row when the leave check has something to say), and lets a
  /// terminal's StopRequested through once the field being typed in holds what was typed, if it passes.
  KeyCode show(const ScreenDef& def, ScreenControl& control);

  /// Esc and a key are a function key (Esc 1 is F1) only when the key comes within `delay`; after that the
  /// Esc is dropped and the key is typed as itself.
  void setEscapeDelay(std::chrono::milliseconds delay) { escapeDelay_ = delay; }
  std::chrono::milliseconds escapeDelay() const { return escapeDelay_; }

  /// Asked on Ctrl-C; none means leave at once.
  void setLeaveCheck(LeaveCheck check) { leaveCheck_ = std::move(check); }

  /// The keys read so far (an Esc and its key count once), so a caller can tell that two keys came in a row.
  std::uint64_t inputsRead() const { return inputsRead_; }

  /// The end of the program: every cell blank in grey on black, the cursor at the top left.
  void clearAtEnd();

  Terminal& terminal() { return terminal_; }

 private:
  friend class ScreenCall;

  Terminal& terminal_;
  std::vector<KeyCode> exitKeys_;
  MemoryProbe memory_;
  std::chrono::milliseconds escapeDelay_ = kDefaultEscapeDelay;
  LeaveCheck leaveCheck_;
  std::uint64_t inputsRead_ = 0;
};

}  // namespace kv::screen
