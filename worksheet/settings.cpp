/*
 * Builds the settings from three environment variables; unset printer and paper stay empty, while
 * the title becomes exactly 40 characters, cut or padded.
 */
#include "settings.hpp"

#include <cstdlib>

namespace kv::worksheet {

Settings Settings::fromEnvironment() {
  Settings s;
  if (const char* t = std::getenv("KORVALD_TITLE")) s.title = t;
  s.title.resize(40, ' ');
  if (const char* p = std::getenv("KORVALD_PRINTER")) s.printer = p;
  if (const char* p = std::getenv("KORVALD_PAPER")) s.paper = p;
  return s;
}

}  // namespace kv::worksheet
