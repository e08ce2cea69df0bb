/*
 * Fetches a page of help text from the keyed help file and shows it in a window over the current
 * work. A screen code and a field or page number select the page, which is read completely before
 * the window appears. The code is also left in the shared worksheet, where the main loop later
 * sets its own again.
 */
#include "help.hpp"

#include "help_record.hpp"
#include "screens/kva001.hpp"
#include "screens/kva001c.hpp"

namespace kv::worksheet {

int helpPageNumber(char screenCode, int fieldOrPage) {
  // Only the entry screen's code is mapped: its three description fields share one page, while
  // under other codes the same numbers stand for other fields or pages.
  if (screenCode == '1' &&
      (fieldOrPage == screens::kva001::kDescription2 || fieldOrPage == screens::kva001::kDescription3)) {
    return screens::kva001::kDescription1;
  }
  return fieldOrPage;
}

std::array<std::string, 8> readHelpPage(services::KeyedFile& helpFile, char screenCode, int page) {
  std::array<std::string, 8> lines;
  for (int line = 1; line <= help_record::kLinesPerPage; ++line) {
    // cleared before each read, so that a missing line never shows the text of the line read before it
    std::array<unsigned char, help_record::kSize> record{};
    record.fill(' ');
    const help_record::Key key = help_record::keyOf(page, screenCode, line);
    // The result is not looked at: a record that is not found leaves the blanks in place and gives
    // an empty line.
    helpFile.read(key, record);
    const ConstBytes stored = bytesOf(ConstBytes(record), help_record::lineText.info);
    std::string text(stored.size(), ' ');
    for (std::size_t i = 0; i < stored.size(); ++i) {
      const unsigned char c = stored[i];
      // the file is outside input: only printable characters reach the terminal
      text[i] = (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : ' ';
    }
    lines[static_cast<std::size_t>(line - 1)] = std::move(text);
  }
  return lines;
}

void showHelpPage(Program& program, char screenCode, int fieldOrPage) {
  const int page = helpPageNumber(screenCode, fieldOrPage);
  program.sheet.help.screenCode = screenCode;
  if (screenCode == 'X') program.sheet.help.page = page;

  screen::ScreenControl window(screens::kKva001c);
  const auto lines = readHelpPage(program.helpFile, screenCode, page);
  for (int n = 1; n <= screens::kva001c::kLines; ++n) {
    // Window lines count from 1 and the array from 0, so kLines must not exceed the array's 8
    // entries.
    window.setField(screens::kva001c::lineField(n), lines[static_cast<std::size_t>(n - 1)]);
  }
  // Only End leaves the page; after another key the same window is shown again.
  while (program.screens.show(screens::kKva001c, window) != screen::key::kEnd) {
  }
}

}  // namespace kv::worksheet
