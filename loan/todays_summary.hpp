#pragma once
/// What the borrower's summary adds for today's terms: the rate path, the loan-to-value ratio and the period and
/// due date the mortgage insurance ends, the escrow and the estimated total monthly payment.

#include "loan/engine_terms.hpp"
#include "loan/terms.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace kv::loan {

/// The lines (at most kDisclosureWidth characters) for a loan computed from `sent`, whose payment in period 1 is
/// `payment` with the premium `firstPremium` (cents); none for a loan that uses none of these terms.
std::vector<std::string> todaysSummaryLines(const LoanTerms& loan, const EngineTerms& sent, std::int64_t payment,
                                            std::int64_t firstPremium);

}  // namespace kv::loan
