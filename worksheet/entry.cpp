/*
 * Moves the cursor on Enter and holds back computation until the entry fields, and then the
 * combination of boxes, are accepted. The loan model finds the faulty term, which is mapped to a
 * screen field so that the help page and the cursor point at the same place.
 */
#include "entry.hpp"

#include "help.hpp"
#include "loan_terms.hpp"
#include "loan_types.hpp"
#include "term_screens.hpp"

#include "loan/entry_checks.hpp"

namespace kv::worksheet {

namespace {

namespace e = screens::kva001;

constexpr int kHelpPageRefusedCombination = 2;

}  // namespace

// Box numbers run across two columns, so adding 2 stays in the same column. Fields outside the
// handled ranges also give 0.
int nextEntryField(int field) {
  if (field >= e::kDescription1 && field <= e::kPayment) return field + 1;
  if (field == e::boxField(box::kStepRate)) return e::boxField(box::kGem);  // bottom left to top right
  if (field >= e::kFirstBox && field <= e::kLastBox - 2) return field + 2;  // down the same column
  return 0;
}

std::optional<int> firstEntryError(const Worksheet& sheet) {
  if (const auto error = loan::checkEntry(loanTermsOf(sheet))) return fieldOf(error->term).field;
  return std::nullopt;
}

bool validateEntry(Program& program) {
  const std::optional<int> error = firstEntryError(program.sheet);
  if (!error) return true;
  program.sheet.entry.currentField = *error;
  showHelpPage(program, '1', *error);
  program.sheet.entry.setCursorMark(*error);
  return false;
}

bool acceptCombination(Program& program) {
  if (isAcceptedCombination(program.sheet)) return true;
  showHelpPage(program, 'X', kHelpPageRefusedCombination);
  // A refused selection is not kept in part: all the boxes must be ticked afresh.
  for (int k = 1; k <= box::kCount; ++k) program.sheet.entry.setField(e::boxField(k), " ");
  return false;
}

void enterOnEntryScreen(Program& program) {
  screen::ScreenControl& c = program.sheet.entry;
  if (c.currentField == e::kLastBox) {
    if (validateEntry(program) && acceptCombination(program)) showDueTermScreens(program, screen::key::kEnter);
    return;
  }
  if (const int next = nextEntryField(c.currentField); next != 0) c.currentField = next;
}

}  // namespace kv::worksheet
