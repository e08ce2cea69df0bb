#pragma once
/// The loan model read from the worksheet's screens and put on them: the screens hold what the user typed
/// in its stored forms, the model's checks and defaults run on the terms read from them.

#include "worksheet.hpp"

#include "loan/term_error.hpp"
#include "loan/results.hpp"
#include "loan/terms.hpp"

#include <optional>
#include <vector>

namespace kv::worksheet {

loan::CalculationTypes calculationTypesOf(const Worksheet& sheet);

/// The entry data, the calculation types, the three term sets and the dates as the screens hold them; the
/// annual percentage rate is asked for by a first payment date.
loan::LoanTerms loanTermsOf(const Worksheet& sheet);

/// The terms the request was last computed from, as the documents print them: the screens' terms with the
/// extra payments the computation was made with.
loan::LoanTerms computedTermsOf(const Worksheet& sheet);

/// The results of the last computation, read from the request once.
loan::Results computedResultsOf(const Worksheet& sheet);

loan::StepRows stepRowsOf(const screen::ScreenControl& variableTerms);
loan::AdjustableTerms adjustableTermsOf(const screen::ScreenControl& adjustableTerms);
loan::EqualTerms equalTermsOf(const screen::ScreenControl& equalTerms);
/// KVA001D's dates and charge as values.
loan::LoanDates loanDatesOf(const Worksheet& sheet);
/// KVA001D's premium as typed: "N" is no premium (basis blank), the rows those that hold a rate or months, in
/// their order; a basis never set (a worksheet no screen has shown) is the default premium.
loan::Insurance premiumOnScreen(const screen::ScreenControl& dates);
/// The premium a loan is sent with: nothing while KVA001D holds the default premium, so that such a loan goes
/// to the engine as it always did.
std::optional<loan::Insurance> premiumOf(const Worksheet& sheet);

/// The entry data and calculation types onto KVA001; the title, version and key legend are left alone.
void putEntry(screen::ScreenControl& entry, const loan::LoanTerms& loan);
void putStepRows(screen::ScreenControl& variableTerms, const loan::StepRows& steps);
void putAdjustableTerms(screen::ScreenControl& adjustableTerms, const loan::AdjustableTerms& adjustable);
void putEqualTerms(screen::ScreenControl& equalTerms, const loan::EqualTerms& equal);
void putLoanDates(screen::ScreenControl& dates, const loan::LoanDates& loanDates);
/// The premium onto KVA001D: its basis ("N" for none) and rows, the rows after them cleared; a basis without
/// rows shows the row the engine gives it.
void putPremium(screen::ScreenControl& dates, const loan::Insurance& insurance);
/// KVA001P's rows from the first, one an extra payment in its stored forms; the rows after them cleared.
void putExtraPayments(screen::ScreenControl& extraPayments, const std::vector<loan::ExtraPayment>& extras);

/// Where a term is on the screens: the screen's code ("1", "A", "B", "J" or "D") and the field; the worksheet's
/// map of the term table's terms to its fields.
struct TermField {
  char screenCode;
  int field;
};
TermField fieldOf(loan::Term term, int row = 0);

}  // namespace kv::worksheet
