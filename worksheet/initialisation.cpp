/*
 * Returns a worksheet to an empty loan: it resets the entry screen, clears the term sets and
 * earlier results, then records that state as the saved loan.
 */
#include "initialisation.hpp"

#include "loan_file.hpp"
#include "extra_screen.hpp"
#include "term_screens.hpp"
#include "todays_terms.hpp"

namespace kv::worksheet {

namespace {
namespace e = screens::kva001;
constexpr std::string_view kKeyLegend = "F5=FILE";
}  // namespace

void initialiseWorksheet(Worksheet& sheet, const Settings& settings) {
  screen::ScreenControl& c = sheet.entry;
  c.setCursorMark(e::kDescription1);
  sheet.request.fill(0);
  c.setField(e::kTitle, settings.title);
  for (int n = e::kDescription1; n <= e::kDescription3; ++n) c.setField(n, "");
  for (int n = e::kTerm; n <= e::kPayment; ++n) c.setUnits(n, 0);
  for (int k = 1; k <= box::kCount; ++k) c.setField(e::boxField(k), " ");
  c.setField(e::kKeyLegend, kKeyLegend);
  c.setUnits(e::kVersion, kVersionHundredths);
  sheet.variableTermsShown = ' ';
  sheet.adjustableTermsShown = ' ';
  sheet.equalTermsShown = ' ';
  sheet.datesShown = ' ';
  clearVariableTerms(sheet);
  clearAdjustableTerms(sheet);
  clearEqualTerms(sheet);
  clearLoanDates(sheet);
  clearPremium(sheet);
  clearExtraPayments(sheet);
  clearCappedRates(sheet);
  clearPropertyAndEscrow(sheet);
  sheet.todaysSummary.clear();
  sheet.estimate.reset();
  sheet.extraOutcome = ExtraOutcome{};
  // Comes last because it snapshots the loan file bytes of the sheet as it now stands; a later
  // change to anything the file holds would make hasUnsavedLoan report an unsaved loan before the
  // user typed one.
  markLoanSaved(sheet);
}

}  // namespace kv::worksheet
