#pragma once
/// The cash-flow assumptions as text (kvcalc's options, the API's scenarios), a computed loan's projection and the
/// pool's figures an analyst reads.

#include "loan/input_error.hpp"
#include "loan/pool_cashflows.hpp"
#include "loan/results.hpp"
#include "loan/terms.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::loan {

/// A scenario and the price its yield is read at, as given.
struct CashFlowScenario {
  Scenario scenario;
  std::optional<PricePercent> price;
  std::vector<std::pair<std::string, std::string>> given;  ///< each term's text, in the order given
};

/// The terms of a scenario, each an option of kvcalc's (with --cashflows) and a name of the API's scenarios.
inline constexpr std::array<std::string_view, 7> kScenarioTerms{"cpr", "psa", "cdr", "severity", "lag", "fee", "price"};

/// One term's text into the scenario: cpr, cdr, severity and fee a percent 0 to 100 ("6", "6.25", six places
/// at most), psa a speed in percent of the standard ramp ("150"), each a value or a vector by period with
/// commas ("2,4,6": the last value carried on); lag a whole number of months; price a percent of the balance.
/// The error names the term.
std::optional<AssumptionError> setScenarioTerm(std::string_view term, std::string_view text, CashFlowScenario& into);

/// The periods every scenario's rates are made for: the longest schedule and the longest lag.
inline constexpr int kProjectionPeriods = 700 + kMostLag;

/// Why a loan's cash flows cannot be projected: a bi-weekly loan (the assumptions are monthly), naming --type.
std::optional<InputError> cashFlowRefusal(const LoanTerms& terms);

/// A computed loan's schedule as its projections follow it: read once for any number of scenarios.
std::vector<ScheduledPeriod> scheduleOf(const Results& result);

/// A computed loan's cash flows under the rates, or its cashFlowRefusal.
Checked<std::vector<CashFlowRow>> projectLoan(const LoanTerms& terms, const Results& result,
                                              const ScenarioRates& rates);

/// The pool's figures an analyst reads: its balance at the start, the weighted average life, the yield at the
/// scenario's price (or why there is none) and the totals.
struct CashFlowSummary {
  std::int64_t startBalance = 0;
  std::optional<std::int64_t> weightedAverageLife;  ///< years, hundredths
  std::optional<Yield> yield;
  std::optional<AssumptionError> yieldError;
  PoolTotals totals;
};

CashFlowSummary summaryOf(const std::vector<CashFlowRow>& rows, std::int64_t startBalance,
                          const std::optional<PricePercent>& price);

/// The rows' columns' names in their order, as the CSV header writes them.
inline constexpr std::array<std::string_view, 11> kCashFlowColumns{
    "period",   "scheduled-payment", "scheduled-principal",
    "interest", "prepaid",           "defaulted",
    "loss",     "recovery",          "fee",
    "balance",  "cash-flow"};

/// A row's figures in the order of kCashFlowColumns after the period.
std::array<std::int64_t, 10> figuresOf(const CashFlowRow& row);

}  // namespace kv::loan
