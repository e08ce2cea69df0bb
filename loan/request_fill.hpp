#pragma once
/// The engine request filled from a loan's terms, as every front sends it.

#include "loan/terms.hpp"

#include "decimal/codec.hpp"

namespace kv::loan {

/// Term, balloon, plan code "03", loan type and flag, rate, amount and payment; then the term sets the type
/// uses, the dates and charge when there are any, and the insurance when the loan gives it. Every other field
/// keeps what it holds, so a repeated computation sends what the engine wrote back before.
void fillRequest(const LoanTerms& loan, Bytes request);

}  // namespace kv::loan
