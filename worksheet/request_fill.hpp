#pragma once
/// The engine request filled from the worksheet's entry data and the term sets its loan type uses.

#include "computation.hpp"
#include "program.hpp"

#include "loan/term_error.hpp"
#include "loan/terms.hpp"

#include <optional>

namespace kv::worksheet {

/// Each term set the loan uses, its screen shown once more when it is incomplete.
void ensureTermSetsComplete(Program& program);

/// The term the first incomplete set lacks, in the order `ensureTermSetsComplete` shows their screens, for a
/// computation that shows none: nothing when it would show no term set's screen (caps aside, which are shown again
/// while `checkCappedRatesOfSheet` refuses them).
std::optional<loan::TermError> incompleteTermSet(const Worksheet& sheet);

/// The request filled from the worksheet, showing a term set's screen once more when it is incomplete.
void fillRequest(Program& program);

/// The same copy without the term screens: term, balloon, plan code, loan type, flag, rate, amount, payment, then
/// the term sets the type uses, and the dates and charge when KVA001D holds any, into `sheet.request`. The
/// premium's fields are put back to binary zero, as the initialisation leaves them, and KVA001D's premium is
/// written over them when it is not the default one, so that a loan with the default premium is sent as it
/// always was, whatever premium an earlier computation sent; every other field keeps what it holds.
void fillRequest(Worksheet& sheet);
/// The same with the terms as they go to the engine (today's terms turned into the engine's own).
void fillRequest(Worksheet& sheet, const loan::LoanTerms& terms);

/// The request codes of a computation: "A" (the schedule of "B" and the annual percentage rate) for a loan
/// with a first payment date, whether its payment is computed or kept; otherwise "B" and "2".
SettlementCodes settlementCodes(const Worksheet& sheet);

}  // namespace kv::worksheet
