// Minimal stand-ins for what other parts of the program provide; they go when the real ones land.
#include "help.hpp"
#include "report.hpp"
#include "term_screens.hpp"

namespace kv::worksheet {

void showHelpPage(Program&, char, int) {}

void ensureVariableTermsComplete(Program&) {}
void ensureEqualTermsComplete(Program&) {}
void ensureAdjustableTermsComplete(Program&) {}

void printReport(Program&) {}

}  // namespace kv::worksheet
