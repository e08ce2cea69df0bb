// KORVALD: the loan worksheet. It takes no arguments.
#include "driver.hpp"

#include "screen/ncurses_terminal.hpp"

#include <cstdio>
#include <exception>

int main() {
  using namespace kv::worksheet;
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
