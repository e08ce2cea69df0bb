#pragma once
/// A loan's terms as the engine is sent them: today's adjustable rates as step rows, the mortgage insurance
/// cut where the loan-to-value ratio ends it. A loan that uses neither goes as it is, byte for byte.

#include "loan/capped_rates.hpp"
#include "loan/insurance_end.hpp"
#include "loan/settlement.hpp"
#include "loan/terms.hpp"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kv::loan {

struct EngineTerms {
  LoanTerms terms;                           ///< as sent
  std::vector<RatePeriod> ratePath;          ///< with capped rates: the projected path
  std::optional<InsuranceEnd> insuranceEnd;  ///< with a property value
  std::vector<std::string> warnings;         ///< a loan above the property's value
};

/// The capped rates checked and made step rows; with a property value, the loan's scheduled balances (one
/// engine call through `engine`, without extras) end the premium. Refused with the term and the reason.
std::variant<EngineTerms, TermRefusal> engineTermsOf(const LoanTerms& loan, const EngineEntry& engine);

}  // namespace kv::loan
