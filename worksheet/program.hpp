#pragma once
/// What every part of the program works with: the screens, the worksheet, the help file, the settings.

#include "settings.hpp"
#include "worksheet.hpp"

#include "screen/screen_service.hpp"
#include "services/keyed_file.hpp"

#include <filesystem>
#include <string>

namespace kv::worksheet {

struct Program {
  screen::ScreenService& screens;
  Worksheet& sheet;
  services::KeyedFile& helpFile;
  Settings settings;
};

}  // namespace kv::worksheet
