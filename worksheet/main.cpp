// KORVALD: the loan worksheet. Without arguments it starts; --help and --version answer and end.
#include "arguments.hpp"
#include "driver.hpp"

#include "screen/ncurses_terminal.hpp"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  using namespace kv::worksheet;
  const ArgumentsOutcome asked =
      readArguments(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)));
  if (asked.action == ArgumentsAction::Answer) {
    std::fputs(asked.text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  if (asked.action == ArgumentsAction::Refuse) {
    std::fputs(asked.text.c_str(), stderr);
    return 2;
  }
  ProgramEnd end;
  try {
    const Settings settings = Settings::fromEnvironment();
    const std::filesystem::path helpFile = locateHelpFile();
    // the terminal is given back before anything is written to the console
    kv::screen::NcursesTerminal terminal;
    end = runProgram(terminal, settings, helpFile);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "KORVALD: %s\n", e.what());
    return 1;
  }
  if (!end.message.empty()) std::fprintf(stderr, "%s\n", end.message.c_str());
  return end.exitStatus;
}
