#pragma once
/// The checks of a loan's entry data, made before anything is computed, and of its calculation types.

#include "loan/term_error.hpp"
#include "loan/terms.hpp"

#include <optional>

namespace kv::loan {

/// The longest term a loan may have, in months.
inline constexpr std::int64_t kLongestTerm = 360;

/// The first entry term refused, in the order term, balloon, note rate, amount; the payment is not checked.
std::optional<TermError> checkEntry(const LoanTerms& loan);

/// The calculation types refused as a combination.
std::optional<TermError> checkCombination(const CalculationTypes& types);

}  // namespace kv::loan
