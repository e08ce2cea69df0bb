#pragma once
/// Loans' projected cash flows under scenarios, in and out as JSON: a pool's by scenario and period, or each
/// loan's, in columns of cents.

#include "cashflow_terms.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::api {

/// A scenario as a request gives it, checked and made into its rates, or the first term it refuses.
struct ScenarioRun {
  kvcalc::CashFlowScenario scenario;
  loan::ScenarioRates rates;
  std::optional<loan::AssumptionError> error;
};

/// {"cpr": "6", "cdr": ["1", "2"], "severity": "35", "lag": 6, "fee": "0.25"} as a ScenarioRun.
ScenarioRun scenarioOf(const nlohmann::ordered_json& scenario);

/// The scenarios of a JSON array, each as scenarioOf() reads it; nothing when the text is not a JSON array.
std::optional<std::vector<ScenarioRun>> scenarioRunsOf(std::string_view scenariosJson);

/// {"loans": [loan objects], "scenarios": [{"cpr": "6", "cdr": ["1", "2"], ...}], "level": "pool" | "loan"} into
/// {"scenarios": [{"startBalance": cents, "loans": n, "columns": {...}} | {"error": {...}}], "loanErrors": [...]},
/// or an error object for a request that is none. Throws only what allocation throws.
std::string cashFlowsJson(std::string_view requestJson);

/// {"columns": {...}, "price": "99.5"}: a pool's rows as cashFlowsJson gives them, into their weighted average
/// life, yield and totals.
std::string cashFlowSummaryJson(std::string_view requestJson);

}  // namespace kv::api
