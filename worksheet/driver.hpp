#pragma once
/// The program: start-up, the title screen, the main loop on the entry screen, and the end.

#include "program.hpp"

#include "screen/keys.hpp"
#include "screen/screen_service.hpp"
#include "screen/terminal.hpp"
#include "services/keyed_file.hpp"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace kv::worksheet {

/// Keys that end input on every screen; Enter always does.
// clang-format off
inline constexpr std::array kExitKeys{screen::key::kF1,  screen::key::kF2,     screen::key::kF3,
                                      screen::key::kF4,  screen::key::kF5,     screen::key::kF6,
                                      screen::key::kF10, screen::key::kPageUp, screen::key::kEnd,
                                      screen::key::kPageDown};
// clang-format on

inline constexpr std::string_view kHelpFileName = "KORVALD.001";

/// How the program ended.
enum class EndReason {
  EndKey,           ///< End on the entry screen
  HelpFileFailure,  ///< the help file could not be opened; one key ended the failure display
  InputClosed,      ///< the keyboard went away
  ModuleLoadError,  ///< the engine module could not be loaded
  Interrupted,      ///< Ctrl-C, confirmed where the loan was not saved
  Stopped,          ///< a hang-up, termination or quit signal; an unsaved loan went to a recovery file
};

/// What End, F2 and Ctrl-C say first when the loan was typed or changed since it was last saved or retrieved.
inline constexpr std::string_view kEndNotSaved = "LOAN NOT SAVED: PRESS END AGAIN TO LEAVE";
inline constexpr std::string_view kClearNotSaved = "LOAN NOT SAVED: PRESS F2 AGAIN TO CLEAR";
inline constexpr std::string_view kInterruptNotSaved = "LOAN NOT SAVED: PRESS CTRL-C AGAIN TO LEAVE";

struct ProgramEnd {
  EndReason reason = EndReason::EndKey;
  int exitStatus = 0;
  std::string message;  ///< for the console once the screen is given back; empty when there is none
};

/// The help file in the current directory, else the one beside the executable.
std::filesystem::path locateHelpFile();

/// The 80-character message line of the help file failure display.
std::string helpFileFailureLine(std::string_view status);

/// The program's parts over one terminal; the screen service's initialising call happens on construction.
class Driver {
 public:
  Driver(screen::Terminal& terminal, Settings settings, std::filesystem::path helpFile);
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  /// Start-up, the main loop and the end.
  ProgramEnd run();

  Worksheet& sheet() { return sheet_; }
  Program& program() { return program_; }

 private:
  void helpFileFailure(services::FileStatus status);
  void mainLoop();
  /// False when the key ends the program.
  bool dispatch(screen::KeyCode key);
  /// True when `pressed` may go ahead: nothing unsaved, or the same key again right after the warning.
  bool confirmed(screen::KeyCode pressed, std::string_view warning);
  ProgramEnd stopped(int signal);
  void finish();

  screen::ScreenService screens_;
  Worksheet sheet_;
  services::KeyedFile helpFile_;
  std::filesystem::path helpPath_;
  Program program_;
  screen::KeyCode warnedKey_ = 0;  // the key the last "LOAN NOT SAVED" warning was for
  std::uint64_t warnedAt_ = 0;     // the screens' inputs read when it was given
};

/// Runs the program on `terminal` with the help file at `helpFile`.
ProgramEnd runProgram(screen::Terminal& terminal, const Settings& settings, const std::filesystem::path& helpFile);

}  // namespace kv::worksheet
