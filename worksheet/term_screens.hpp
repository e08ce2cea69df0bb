#pragma once
/// The supplementary term screens KVA001A, KVA001B and KVA001J, and the dates screen KVA001D.

#include "loan_terms.hpp"
#include "program.hpp"

#include "loan/loan_dates.hpp"

#include "decimal/decimal.hpp"
#include "screen/keys.hpp"

#include <optional>

namespace kv::worksheet {

using loan::checkLoanDates;
using loan::LoanDates;
using loan::LoanDatesFault;

/// After the entry checks passed (Enter on the last box, F3 or F4): shows the screens the ticked boxes call
/// for, and clears the term sets they do not.
void showDueTermScreens(Program& program, screen::KeyCode key);

/// At computation: shows a term set's screen once more when the set is incomplete. Each tests its own
/// loan type first (variable terms for "C", "S", "J"; EQUAL terms for "E"; adjustable terms when the
/// Adjustable Rate box is ticked), so calling one for another type does nothing.
void ensureVariableTermsComplete(Program& program);
void ensureEqualTermsComplete(Program& program);
void ensureAdjustableTermsComplete(Program& program);

/// The completeness tests themselves.
bool variableTermsComplete(const Worksheet& sheet);
bool equalTermsComplete(const Worksheet& sheet);
bool adjustableTermsComplete(const Worksheet& sheet);

/// Whether computation shows the set's screen once more: its loan type uses it and it is incomplete (the
/// adjustable terms without caps; caps are shown again while `checkCappedRatesOfSheet` refuses them).
bool variableTermsDue(const Worksheet& sheet);
bool equalTermsDue(const Worksheet& sheet);
bool adjustableTermsDue(const Worksheet& sheet);

/// The cleared states of the three term sets.
void clearVariableTerms(Worksheet& sheet);
void clearAdjustableTerms(Worksheet& sheet);
void clearEqualTerms(Worksheet& sheet);
/// KVA001D's dates and charge cleared: no dates and no charge.
void clearLoanDates(Worksheet& sheet);
/// KVA001D's premium cleared to the default: basis F, 0.2500 % a year for 360 months.
void clearPremium(Worksheet& sheet);

/// A refused term screen: the help page to show and the field the cursor goes back to.
struct TermError {
  int page;
  int field;
  friend constexpr bool operator==(const TermError&, const TermError&) = default;
};

/// The checks of each screen; the first failure, or nothing when the screen passes.
std::optional<TermError> checkVariableTerms(const Worksheet& sheet);
std::optional<TermError> checkAdjustableTerms(const Worksheet& sheet);
std::optional<TermError> checkEqualTerms(const Worksheet& sheet);

/// The help pages of KVA001D's refusals, after its fields' own pages 1 to 28 (screen code "D").
inline constexpr int kFirstPaymentTooEarlyPage = 29;
inline constexpr int kChargeTooLargePage = 30;
inline constexpr int kPremiumWithoutMonthsPage = 31;
inline constexpr int kNoPremiumRowPage = 32;

/// KVA001D's checks: each date a day of the calendar, the first payment not before the loan date, the charge
/// less than Loan Amount; with a premium basis, no rate without its months and at least one row with months.
std::optional<TermError> checkLoanDatesScreen(const Worksheet& sheet);

/// KVA001X, the caps and index path (F6 on KVA001B), until it is left; its index and margin are KVA001B's.
void showCappedRates(Program& program, bool cursorOnFirst);

/// F8 on the entry screen: KVA001O, the property and escrow, until it is left.
void showPropertyAndEscrow(Program& program);

/// F6 on the entry screen: KVA001D until it is left (End, or its checks pass).
void showLoanDates(Program& program, bool cursorOnFirst);

/// At computation: dates or a charge the checks refuse (retrieved, or a Loan Amount lowered since) are
/// reported on KVA001D, which is shown until they pass or it is left; false when they still fail.
bool ensureLoanDatesValid(Program& program);

/// The help pages of the two refusals below.
inline constexpr int kRateTermsPastTermPage = 49;        // screen code "A"
inline constexpr int kFirstRateChangePastTermPage = 16;  // screen code "B"

/// The variable terms' rate terms, added row by row down to the end of the table, must not pass Term in
/// months; the refusal puts the cursor on the rate term where the sum first passes it.
std::optional<TermError> checkRateTermsWithinTerm(const Worksheet& sheet);

/// The first rate change must come within the term: Term in months, or its bi-weekly payments (26 a year,
/// at most kMaxPeriods) for a bi-weekly loan.
std::optional<TermError> checkFirstRateChangeWithinTerm(const Worksheet& sheet);

/// The last period of the term as the adjustable-rate terms count it.
std::int64_t adjustableTermPeriods(const Worksheet& sheet);

/// KVA001B's defaults after its checks: the maximum rate from index plus margin, then the projected rate.
void applyAdjustableDefaults(Worksheet& sheet);

/// A rate to the nearest eighth of a percent (.062 down, .063 up); a carry past 99.875 is lost.
UDecimal<2, 3> eighthPercentRounded(UDecimal<2, 3> rate);

/// Shows one term screen until it is left (End, or its checks pass); `cursorOnFirst` puts the cursor on
/// field 1, otherwise it starts on the screen's current field.
void showVariableTerms(Program& program, bool cursorOnFirst);
void showAdjustableTerms(Program& program, bool cursorOnFirst);
void showEqualTerms(Program& program, bool cursorOnFirst);

}  // namespace kv::worksheet
