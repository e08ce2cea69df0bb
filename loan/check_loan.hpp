#pragma once
/// A loan's checks in the worksheet's one order, every front's: the entry data, the dates and charge, the
/// combination of calculation types, then the term sets the types use (variable, EQUAL, adjustable-rate, the
/// index date last), the adjustable-rate defaults applied once they pass.

#include "loan/term_error.hpp"
#include "loan/terms.hpp"

#include <optional>

namespace kv::loan {

/// The first refusal, naming the term, the row and why; on none the defaults are in `loan`.
std::optional<TermError> checkLoan(LoanTerms& loan);

/// The refusal is of the entry data, the dates or the combination: it comes before the term sets' checks.
bool refusedBeforeTermSets(const TermError& error);

}  // namespace kv::loan
