#pragma once
/// Help pages from the help file, in the window KVA001C; also how input errors are reported.

#include "program.hpp"

#include "services/keyed_file.hpp"

#include <array>
#include <string>

namespace kv::worksheet {

/// The help file KORVALD.001: 65-byte records keyed by their first five bytes.
inline constexpr services::KeyedLayout kHelpFileLayout{65, 5};

/// The page shown for `screenCode` and `fieldOrPage`: description lines 2 and 3 of the entry screen
/// share the page of line 1; every other code takes the number as it is.
int helpPageNumber(char screenCode, int fieldOrPage);

/// The eight 60-character lines of a page; a line the file lacks is blank.
std::array<std::string, 8> readHelpPage(services::KeyedFile& helpFile, char screenCode, int page);

/// Shows the help page for `screenCode` ("1", "A", "B", "D", "J", "N" or "X") and `fieldOrPage` (the current
/// field number, or the general page for "X") until END; the help context is set to it.
void showHelpPage(Program& program, char screenCode, int fieldOrPage);

}  // namespace kv::worksheet
