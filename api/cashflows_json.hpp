#pragma once
/// Loans' projected cash flows under scenarios, in and out as JSON: a pool's by scenario and period, or each
/// loan's, in columns of cents.

#include <string>
#include <string_view>

namespace kv::api {

/// {"loans": [loan objects], "scenarios": [{"cpr": "6", "cdr": ["1", "2"], ...}], "level": "pool" | "loan"} into
/// {"scenarios": [{"startBalance": cents, "loans": n, "columns": {...}} | {"error": {...}}], "loanErrors": [...]},
/// or an error object for a request that is none. Throws only what allocation throws.
std::string cashFlowsJson(std::string_view requestJson);

/// {"columns": {...}, "price": "99.5"}: a pool's rows as cashFlowsJson gives them, into their weighted average
/// life, yield and totals.
std::string cashFlowSummaryJson(std::string_view requestJson);

}  // namespace kv::api
