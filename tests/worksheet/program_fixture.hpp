#pragma once
// The program on the virtual terminal: the real main loop driven by scripted keys, over a help file
// whose every line names its own key, so a test sees which page is shown.

#include "driver.hpp"
#include "help.hpp"
#include "help_record.hpp"
#include "initialisation.hpp"
#include "screens/kva001.hpp"
#include "screens/kva001c.hpp"

#include "screen/virtual_terminal.hpp"
#include "services/keyed_file_writer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kv::worksheet::testing {

/// A directory removed when the test process ends.
class ProgramTempDir {
 public:
  ProgramTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kv-program-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ProgramTempDir(const ProgramTempDir&) = delete;
  ProgramTempDir& operator=(const ProgramTempDir&) = delete;
  ~ProgramTempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline constexpr std::string_view kTestScreenCodes = "1ABCDJLNOPRX";
inline constexpr int kTestPages = 53;
/// The one line the test help file leaves out, to show what a missing line looks like.
inline constexpr int kGapPage = 7, kGapLine = 5;
inline constexpr char kGapCode = '1';

/// "PAGE 006 1 LINE 3" for line 3 of page 6 of screen "1".
inline std::string testHelpText(int page, char code, int line) {
  std::string p = std::to_string(page);
  p.insert(0, 3 - p.size(), '0');
  return "PAGE " + p + " " + code + " LINE " + std::to_string(line);
}

/// Pages 1 to 48 of every screen code, built once per test process.
inline const std::filesystem::path& testHelpFile() {
  static const ProgramTempDir dir;
  static const std::filesystem::path path = [] {
    namespace hr = help_record;
    services::KeyedFileWriter writer(kHelpFileLayout);
    for (const char code : kTestScreenCodes) {
      for (int page = 1; page <= kTestPages; ++page) {
        for (int line = 1; line <= hr::kLinesPerPage; ++line) {
          if (code == kGapCode && page == kGapPage && line == kGapLine) continue;
          const hr::Key key = hr::keyOf(page, code, line);
          std::string record(key.begin(), key.end());
          record += testHelpText(page, code, line);
          record.resize(hr::kSize, ' ');
          writer.add(ConstBytes{reinterpret_cast<const unsigned char*>(record.data()), record.size()});
        }
      }
    }
    const std::filesystem::path p = dir.path() / "KORVALD.001";
    EXPECT_EQ(writer.write(p), services::FileStatus::Ok);
    return p;
  }();
  return path;
}

inline Settings testSettings() {
  Settings s;
  s.title = "FIRST TEST SAVINGS AND LOAN";
  s.title.resize(40, ' ');
  return s;
}

/// What the entry screen gets typed with; an empty text leaves the field as it is.
struct EntryInput {
  std::string_view term = "360";
  std::string_view balloon = "";
  std::string_view rate = "10.5";
  std::string_view amount = "100000";
  std::string_view payment = "";
  std::vector<int> boxes = {};  // in the fixed box order 1..12
};

/// Keys from the title screen through the entry screen, ending with the cursor on the last box.
inline std::string entryKeys(const EntryInput& in) {
  std::string keys = "x<Tab><Tab><Tab>";
  for (std::string_view v : {in.term, in.balloon, in.rate, in.amount, in.payment}) {
    keys += v;
    keys += "<Tab>";
  }
  // the cursor order of the boxes: the left column, then the right one
  constexpr int kOrder[] = {1, 3, 5, 7, 9, 11, 2, 4, 6, 8, 10, 12};
  for (const int k : kOrder) {
    for (const int b : in.boxes) {
      if (b == k) keys += "x";
    }
    if (k != 12) keys += "<Tab>";
  }
  return keys;
}

class ProgramFixture : public ::testing::Test {
 protected:
  /// A fresh terminal and program; the keys are all typed before it starts.
  ProgramEnd run(std::string_view keys, const std::filesystem::path& helpFile = testHelpFile()) {
    vt = std::make_unique<screen::VirtualTerminal>();
    vt->type(keys);
    driver = std::make_unique<Driver>(*vt, settings, helpFile);
    return driver->run();
  }

  Worksheet& sheet() { return driver->sheet(); }

  /// "006 1" while the help window shows page 6 of screen "1"; empty when no help window is up.
  std::string helpPage() const {
    if (vt->textAt(8, 35, 11) != "HELP SCREEN") return {};
    return vt->textAt(10, 16, 5);
  }

  std::string messageLine() const { return vt->textAt(screen::kMessageRow, 1, screen::kCols); }

  std::string shownIn(const screen::ScreenDef& def, int field) const {
    const screen::ScreenField& f = screen::fieldOf(def, field);
    return vt->textAt(f.row, f.col, f.width);
  }

  bool cursorIn(const screen::ScreenDef& def, int field) const {
    const screen::ScreenField& f = screen::fieldOf(def, field);
    return vt->cursorVisible() && vt->cursorRow() == f.row && vt->cursorCol() >= f.col &&
           vt->cursorCol() < f.col + f.width;
  }

  /// The entry screen is up (and no window over it).
  bool onEntryScreen() const {
    return vt->textAt(4, 4, 21) == "Description/Comments:" && vt->textAt(7, 10, 15) == "Term in months:";
  }

  Settings settings = testSettings();
  std::unique_ptr<screen::VirtualTerminal> vt;
  std::unique_ptr<Driver> driver;
};

/// The program's parts without the main loop: a screen service, an initialised worksheet, the help file.
class ProgramParts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(helpFile.open(testHelpFile(), kHelpFileLayout), services::FileStatus::Ok);
    initialiseWorksheet(sheet, program.settings);
  }

  std::string helpPage() const {
    if (vt.textAt(8, 35, 11) != "HELP SCREEN") return {};
    return vt.textAt(10, 16, 5);
  }

  bool cursorIn(const screen::ScreenDef& def, int field) const {
    const screen::ScreenField& f = screen::fieldOf(def, field);
    return vt.cursorVisible() && vt.cursorRow() == f.row && vt.cursorCol() >= f.col && vt.cursorCol() < f.col + f.width;
  }

  /// Ticks exactly these boxes.
  void tick(const std::vector<int>& boxes) {
    for (int k = 1; k <= box::kCount; ++k) sheet.entry.setField(screens::kva001::boxField(k), " ");
    for (const int k : boxes) sheet.entry.setField(screens::kva001::boxField(k), "X");
  }

  screen::VirtualTerminal vt;
  screen::ScreenService screens{vt, kExitKeys};
  Worksheet sheet;
  services::KeyedFile helpFile;
  Program program{screens, sheet, helpFile, testSettings()};
};

}  // namespace kv::worksheet::testing
