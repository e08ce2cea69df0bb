// Minimal stand-in until the help window lands: records the page asked for and shows nothing.
#include "help.hpp"

namespace kv::worksheet {

void showHelpPage(Program& program, char screenCode, int fieldOrPage) {
  program.sheet.help.screenCode = screenCode;
  program.sheet.help.page = fieldOrPage;
}

}  // namespace kv::worksheet
