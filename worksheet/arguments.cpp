/*
 * Decides from the command line whether the worksheet starts, an answer is given or the arguments
 * are refused. readArguments judges the first argument, then only whether a second one follows it,
 * and returns the action with its finished text. It prints nothing and does not end the program,
 * so its caller has to send the text to the stream that the action calls for.
 */
#include "arguments.hpp"

#include "worksheet.hpp"

#include <string_view>

namespace kv::worksheet {

namespace {

// The defaults, keys and variable names are written out by hand, so a change to one of them in the
// program needs its line changed here too.
constexpr std::string_view kUsage =
    "Usage: KORVALD [--help | --version]\n"
    "\n"
    "The KOR/VALD loan-amortization worksheet for an 80x25 text terminal: enter a loan, tick its\n"
    "calculation types, and see its payment and amortization schedule on the screen (F3) or print\n"
    "the report (F4). Every figure is an exact decimal. With no arguments the worksheet starts.\n"
    "\n"
    "Settings (environment variables):\n"
    "  KORVALD_TITLE        the 40-character title text on the entry screen (default blanks)\n"
    "  KORVALD_PRINTER      where F4 sends the report: a file or device path, or |command to pipe\n"
    "                       it to a command; a path ending in .pdf gets the report as a PDF with\n"
    "                       charts (default: the file KORVALD.PRN in the current directory)\n"
    "  KORVALD_PAPER        the paper of that PDF: A4 or letter (default letter)\n"
    "  KORVALD_MODULE_PATH  the directory to load the engine KORVALD1 from; its services KORVALD2\n"
    "                       and KORVALD3 come from beside it (default: the program's own directory)\n"
    "  KORVALD_ESC_DELAY    milliseconds an Esc waits for its digit or letter (default 1000)\n"
    "\n"
    "Keys (Esc and a digit or letter within the Esc delay, for terminals without the key):\n"
    "  F1 help (Esc 1)   F2 clear (Esc 2)   F3 compute and show (Esc 3)   F4 print (Esc 4)\n"
    "  F5 file (Esc 5)   F10 totals (Esc 0)   Enter next field\n"
    "  End leave a screen, end the program on the entry screen (Esc E)\n"
    "  Page Down (Esc D)   Page Up (Esc U)   Home (Esc H)   Ctrl-End last page (Esc L)\n"
    "  End, F2 and Ctrl-C ask first while the loan is not saved.\n"
    "\n"
    "Loan files NAME.KV$ and the report KORVALD.PRN are kept in the current directory.\n"
    "README.md at the top of the source tree describes the program, its files and kvcalc.\n";

std::string versionText() {
  const std::int64_t v = kVersionHundredths;
  // The version is a whole number of hundredths: 205 gives "2.05", where the zero is added because
  // 5 is a single digit, and 200 gives "2.00".
  const std::int64_t cents = v % 100;
  return "KORVALD " + std::to_string(v / 100) + "." + (cents < 10 ? "0" : "") + std::to_string(cents) + "\n";
}

// The argument is outside input: only printable characters are echoed.
std::string printable(std::string_view arg) {
  std::string shown;
  for (char c : arg) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
  return shown;
}

}  // namespace

ArgumentsOutcome readArguments(std::span<const char* const> arguments) {
  if (arguments.empty()) return {};
  // A string_view must not be made from a null pointer, so a null argument reads as an empty one,
  // which is then refused as not an option.
  const auto at = [&](std::size_t i) { return std::string_view(arguments[i] != nullptr ? arguments[i] : ""); };
  const std::string_view first = at(0);
  const bool help = first == "--help" || first == "-h";
  const bool version = first == "--version";
  if (!help && !version) {
    return {ArgumentsAction::Refuse,
            "KORVALD: '" + printable(first) + "' is not an option (KORVALD --help shows the usage)\n"};
  }
  if (arguments.size() > 1) {
    // `first` is echoed as it is because it can only be one of the three accepted spellings by
    // now; the second argument can be anything.
    return {ArgumentsAction::Refuse,
            "KORVALD: '" + printable(at(1)) + "' is not taken after " + std::string(first) + "\n"};
  }
  return {ArgumentsAction::Answer, help ? std::string(kUsage) : versionText()};
}

}  // namespace kv::worksheet
