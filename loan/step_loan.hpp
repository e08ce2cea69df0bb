#pragma once
/// A rate path as the engine's step rows: the first row amortizes over the whole term, every later row recasts
/// the balance over the periods left, the same recast as the adjustable projection's payment change. An
/// interest-only stretch first makes the loan interest only then step.

#include "loan/capped_rates.hpp"
#include "loan/terms.hpp"

#include <variant>
#include <vector>

namespace kv::loan {

/// The step rows of `path` (its first period at the note rate). The engine counts its step rows apart from the
/// payment stream, so a premium's change inside a step needs no row. Refused when more than twelve rows are needed.
std::variant<StepRows, TermRefusal> stepRowsOf(const std::vector<RatePeriod>& path, int interestOnlyMonths,
                                               int termMonths);

/// The loan as the engine runs it: the step rate type (and interest only with an interest-only stretch), the
/// adjustable type left, the rows of the path.
std::variant<LoanTerms, TermRefusal> asStepLoan(const LoanTerms& loan, const std::vector<RatePeriod>& path,
                                                int interestOnlyMonths);

}  // namespace kv::loan
