#pragma once
/// Help pages from the help file, in the window KVA001C; also how input errors are reported.

#include "program.hpp"

namespace kv::worksheet {

/// Shows the help page for `screenCode` ("1", "A", "B", "J", "N" or "X") and `fieldOrPage` (the current
/// field number, or the general page for "X") until END; the help context is set to it.
void showHelpPage(Program& program, char screenCode, int fieldOrPage);

}  // namespace kv::worksheet
