#pragma once
/// The program's command line: --help and --version answer on standard output; no other argument is taken.

#include <span>
#include <string>

namespace kv::worksheet {

enum class ArgumentsAction {
  Run,     ///< no arguments: the worksheet starts
  Answer,  ///< `text` goes to standard output, exit status 0, the screen is never touched
  Refuse,  ///< `text` goes to standard error, exit status 2
};

struct ArgumentsOutcome {
  ArgumentsAction action = ArgumentsAction::Run;
  std::string text;
};

/// What the arguments after the program's name ask for.
ArgumentsOutcome readArguments(std::span<const char* const> arguments);

}  // namespace kv::worksheet
