#include "settings.hpp"

#include <cstdlib>

namespace kv::worksheet {

Settings Settings::fromEnvironment() {
  Settings s;
  if (const char* t = std::getenv("KORVALD_TITLE")) s.title = t;
  s.title.resize(40, ' ');
  if (const char* p = std::getenv("KORVALD_PRINTER")) s.printer = p;
  if (const char* p = std::getenv("KORVALD_PAPER")) s.paper = p;
  s.escapeDelay = escapeDelayOf(std::getenv("KORVALD_ESC_DELAY"));
  return s;
}

std::chrono::milliseconds escapeDelayOf(const char* text) {
  constexpr std::chrono::milliseconds kDefault{1000};
  constexpr long kLongest = 60000;  // a minute: beyond that an Esc would seem to hang the keyboard
  if (text == nullptr || *text == '\0') return kDefault;
  long ms = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return kDefault;
    ms = ms * 10 + (*c - '0');
    if (ms > kLongest) return kDefault;
  }
  return std::chrono::milliseconds(ms);
}

}  // namespace kv::worksheet
