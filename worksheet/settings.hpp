#pragma once
/// The installation's settings from the environment.

#include <string>

namespace kv::worksheet {

/// Installation settings, read once at start-up from the environment.
struct Settings {
  std::string title;    ///< KORVALD_TITLE, 40 characters (blank padded)
  std::string printer;  ///< KORVALD_PRINTER: a path, or "|command"; empty means KORVALD.PRN here
  std::string paper;    ///< KORVALD_PAPER: "A4" or "letter" (the default) for the PDF and the chart page
  static Settings fromEnvironment();
};

}  // namespace kv::worksheet
