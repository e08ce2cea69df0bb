#include "loan_sheet.hpp"

#include "loan_terms.hpp"

namespace kv::kvcalc {

namespace {

namespace ws = worksheet;
namespace box = loan::box;
namespace kva001 = worksheet::screens::kva001;

// The worksheet as the program holds such a loan: the term sets the types use, the others as a fresh worksheet
// has them.
void fillSheet(ws::Worksheet& sheet, const loan::LoanTerms& terms, const std::string& title) {
  screen::ScreenControl& e = sheet.entry;
  e.setField(kva001::kTitle, title);
  e.setUnits(kva001::kVersion, ws::kVersionHundredths);
  ws::putEntry(e, terms);
  e.setField(kva001::kKeyLegend, "F5=FILE");
  if (loan::usesVariableTerms(terms.types)) ws::putStepRows(sheet.variableTerms, terms.steps);
  if (terms.types.ticked(box::kEqual)) ws::putEqualTerms(sheet.equalTerms, terms.equal);
  if (terms.types.ticked(box::kAdjustable)) ws::putAdjustableTerms(sheet.adjustableTerms, terms.adjustable);
  ws::putLoanDates(sheet.dates, terms.dates);
  // on the sheet as F7 holds them, so that a save keeps them
  ws::putExtraPayments(sheet.extraPayments, terms.extras);
}

}  // namespace

Checked<std::unique_ptr<LoanSheet>> buildLoanSheet(const loan::GivenLoan& loan, const std::string& title) {
  auto built = std::make_unique<LoanSheet>();
  built->input = loan;
  if (auto e = putOnSheet(*built, title)) return *e;
  return Checked<std::unique_ptr<LoanSheet>>(std::move(built));
}

std::optional<InputError> putOnSheet(LoanSheet& loanSheet, const std::string& title) {
  if (auto e = checkLoan(loanSheet)) return e;
  fillSheet(loanSheet.sheet, loanSheet.terms(), title);
  return std::nullopt;
}

std::optional<InputError> checkLoan(LoanSheet& loanSheet) { return loan::checkGivenLoan(loanSheet.input); }

}  // namespace kv::kvcalc
