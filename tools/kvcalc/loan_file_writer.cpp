/*
 * Turns a checked loan into the bytes of a saved loan file. loanWorksheet fills a fresh worksheet
 * from the terms, and loanFileBytesOf makes a LoanFile of it and then appends the tagged fields
 * from termFieldsOf.
 */
#include "loan_file_writer.hpp"

#include "loan_file.hpp"
#include "loan_file_io.hpp"
#include "loan_file_terms.hpp"
#include "loan_terms.hpp"

namespace kv::kvcalc {

namespace ws = worksheet;
namespace box = loan::box;
namespace kva001 = worksheet::screens::kva001;

worksheet::Worksheet loanWorksheet(const loan::LoanTerms& terms, const std::string& title) {
  ws::Worksheet sheet;
  screen::ScreenControl& e = sheet.entry;
  e.setField(kva001::kTitle, title);
  e.setUnits(kva001::kVersion, ws::kVersionHundredths);
  ws::putEntry(e, terms);
  e.setField(kva001::kKeyLegend, "F5=FILE");
  // Variable, equal and adjustable terms go on the sheet only if the ticked types use them; dates
  // and extras are put there regardless.
  if (loan::usesVariableTerms(terms.types)) ws::putStepRows(sheet.variableTerms, terms.steps);
  if (terms.types.ticked(box::kEqual)) ws::putEqualTerms(sheet.equalTerms, terms.equal);
  if (terms.types.ticked(box::kAdjustable)) ws::putAdjustableTerms(sheet.adjustableTerms, terms.adjustable);
  ws::putLoanDates(sheet.dates, terms.dates);
  // on the sheet as F7 holds them, so that a save keeps them
  ws::putExtraPayments(sheet.extraPayments, terms.extras);
  return sheet;
}

std::string loanFileBytesOf(const LoanSheet& loan) {
  ws::LoanFile file = ws::loanFileOf(loanWorksheet(loan.terms(), loan.title));
  // Must come before loanFileBytes, which writes the fields the file holds by then.
  for (ws::LoanFileField& field : ws::termFieldsOf(loan.terms())) file.fields.push_back(std::move(field));
  return ws::loanFileBytes(file);
}

}  // namespace kv::kvcalc
