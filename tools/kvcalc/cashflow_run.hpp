#pragma once
/// One loan's projected cash flows from the command line to standard output.

#include "cashflow_terms.hpp"
#include "loan_options.hpp"
#include "output.hpp"

#include <iosfwd>

namespace kv::kvcalc {

/// Computes the loan the values describe, projects its cash flows under the scenario and writes them as a table,
/// CSV or JSON; returns the exit status.
int runSingleCashFlows(const OptionValues& values, const CashFlowScenario& scenario, Format format, std::ostream& out,
                       std::ostream& err);

}  // namespace kv::kvcalc
