#pragma once
/// The installation's settings from the environment.

#include <chrono>
#include <string>

namespace kv::worksheet {

/// Installation settings, read once at start-up from the environment.
struct Settings {
  std::string title;    ///< KORVALD_TITLE, 40 characters (blank padded)
  std::string printer;  ///< KORVALD_PRINTER: a path, or "|command"; empty means KORVALD.PRN here
  std::string paper;    ///< KORVALD_PAPER: "A4" or "letter" (the default) for the PDF and the chart page
  /// KORVALD_ESC_DELAY: how many milliseconds an Esc waits for its key (0 to 60000; default 1000)
  std::chrono::milliseconds escapeDelay{1000};
  /// KORVALD_PRINT_TIMEOUT: how many seconds a printer command (or a device) has for a report (1 to 86400;
  /// default 60)
  std::chrono::seconds printTimeout{60};
  static Settings fromEnvironment();
};

/// The escape delay a KORVALD_ESC_DELAY text gives: whole milliseconds 0 to 60000; anything else (or
/// nothing) is the default.
std::chrono::milliseconds escapeDelayOf(const char* text);

/// The print time limit a KORVALD_PRINT_TIMEOUT text gives: whole seconds 1 to 86400; anything else (or
/// nothing) is the default.
std::chrono::seconds printTimeoutOf(const char* text);

}  // namespace kv::worksheet
