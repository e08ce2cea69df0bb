#pragma once
/// The terminal for people: ncursesw, the 80x25 screen at the top left of the real one.

#include "screen/terminal.hpp"

#include <memory>

namespace kv::screen {

/// Keys are decoded through terminfo; SIGHUP, SIGTERM, SIGQUIT and SIGINT are caught (stop_signals.hpp). While the terminal is smaller than 80x25 it shows a message
/// and waits; after a resize the screen is painted again from the cells.
class NcursesTerminal final : public Terminal {
 public:
  /// Takes over the controlling terminal; throws std::runtime_error when there is none.
  NcursesTerminal();
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  void present() override;
  /// Unicode in a UTF-8 locale on a terminal type that draws it; plain on the console and hardware types
  /// (linux, vt100 and the like), whose fonts lack braille and most shades.
  Glyphs glyphs() const override;
  /// Throws StopRequested once a stop signal came, or SIGHUP's when the terminal has gone; a Ctrl-C is the
  /// key KeyKind::Interrupt.
  Key readKey() override;
  std::optional<Key> readKeyWithin(std::chrono::milliseconds wait) override;

 private:
  std::optional<Key> next(int waitMs);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kv::screen
