#pragma once
/// A loan's or a pool's projected cash flows as CSV, JSON and a table.

#include "loan/cashflow_terms.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kv::documents {

/// The rows as CSV, header first.
std::string cashFlowCsv(const std::vector<loan::CashFlowRow>& rows);

/// The summary as a JSON object: startBalance, weightedAverageLife (null without principal), yield (monthly and
/// bondEquivalent, or its error) when a price was given, and the totals; amounts as strings.
nlohmann::ordered_json cashFlowSummaryObject(const loan::CashFlowSummary& summary);

/// The scenario as given, the summary and the rows (amounts as strings) as one JSON object.
std::string cashFlowJson(const loan::CashFlowScenario& scenario, const loan::CashFlowSummary& summary,
                         const std::vector<loan::CashFlowRow>& rows);

/// The summary's lines, then the rows in columns.
std::string cashFlowTable(const loan::CashFlowScenario& scenario, const loan::CashFlowSummary& summary,
                          const std::vector<loan::CashFlowRow>& rows);

}  // namespace kv::documents
