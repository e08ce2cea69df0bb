#include "settings.hpp"

#include "printer.hpp"

#include <cstdlib>
#include <optional>

namespace kv::worksheet {

Settings Settings::fromEnvironment() {
  Settings s;
  if (const char* t = std::getenv("KORVALD_TITLE")) s.title = t;
  s.title.resize(40, ' ');
  if (const char* p = std::getenv("KORVALD_PRINTER")) s.printer = p;
  if (const char* p = std::getenv("KORVALD_PAPER")) s.paper = p;
  s.escapeDelay = escapeDelayOf(std::getenv("KORVALD_ESC_DELAY"));
  s.printTimeout = printTimeoutOf(std::getenv("KORVALD_PRINT_TIMEOUT"));
  return s;
}

namespace {

// Whole decimal digits from `lowest` to `highest`, else nothing.
std::optional<long> wholeNumberOf(const char* text, long lowest, long highest) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  long n = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return std::nullopt;
    n = n * 10 + (*c - '0');
    if (n > highest) return std::nullopt;
  }
  if (n < lowest) return std::nullopt;
  return n;
}

}  // namespace

std::chrono::milliseconds escapeDelayOf(const char* text) {
  constexpr long kLongest = 60000;  // a minute: beyond that an Esc would seem to hang the keyboard
  return std::chrono::milliseconds(wholeNumberOf(text, 0, kLongest).value_or(1000));
}

std::chrono::seconds printTimeoutOf(const char* text) {
  constexpr long kLongest = 86400;  // a day: a print that takes longer is one that hangs
  return std::chrono::seconds(wholeNumberOf(text, 1, kLongest).value_or(kDefaultPrintTimeout.count()));
}

}  // namespace kv::worksheet
