#pragma once
/// What every part of the program works with: the screens, the worksheet, the help file, the settings.

#include "worksheet.hpp"

#include "screen/screen_service.hpp"
#include "services/keyed_file.hpp"

#include <filesystem>
#include <string>

namespace kv::worksheet {

/// Installation settings, read once at start-up from the environment.
struct Settings {
  std::string title;    ///< KORVALD_TITLE, 40 characters (blank padded)
  std::string printer;  ///< KORVALD_PRINTER: a path, or "|command"; empty means KORVALD.PRN here
  std::string paper;    ///< KORVALD_PAPER: "A4" or "letter" (the default) for the PDF and the chart page
  static Settings fromEnvironment();
};

struct Program {
  screen::ScreenService& screens;
  Worksheet& sheet;
  services::KeyedFile& helpFile;
  Settings settings;
};

}  // namespace kv::worksheet
