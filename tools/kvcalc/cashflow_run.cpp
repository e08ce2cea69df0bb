/*
 * Takes one loan's values and a scenario through steps that can each refuse: the assumptions
 * become rates, the values a loan, the loan its results, and those the projected rows. A refusal
 * returns an exit status before anything is written to `out`. The rows and their summary are then
 * written in the chosen format.
 */
#include "cashflow_run.hpp"

#include "exit_status.hpp"
#include "command_line_loan.hpp"

#include <ostream>

namespace kv::kvcalc {

int runSingleCashFlows(const OptionValues& values, const CashFlowScenario& scenario, Format format, std::ostream& out,
                       std::ostream& err) {
  // the scenario before the loan: a refused assumption costs no engine call
  loan::ScenarioRates rates;
  if (auto e = loan::scenarioRates(scenario.scenario, kProjectionPeriods, rates)) {
    err << "kvcalc: --" << e->term << ": " << e->message << '\n';
    return kExitBadInput;
  }
  auto checked = checkedLoan(values, "", err);
  if (const int* status = std::get_if<int>(&checked)) return *status;
  LoanSheet& loan = *std::get<std::unique_ptr<LoanSheet>>(checked);
  const auto computed = computedLoan(loan, err);
  if (const int* status = std::get_if<int>(&computed)) return *status;
  const Checked<std::vector<loan::CashFlowRow>> rows = projectLoan(loan, std::get<loan::Results>(computed), rates);
  if (!rows) {
    err << "kvcalc: " << rows.error().line() << '\n';
    return kExitBadInput;
  }
  const CashFlowSummary summary = summaryOf(rows.value(), loan.terms().loanAmount.units(), scenario.price);
  switch (format) {
    case Format::Csv:
      out << cashFlowCsv(rows.value());
      break;
    case Format::Json:
      out << cashFlowJson(scenario, summary, rows.value());
      break;
    // Formats without a case here, Report and Pdf among them, come out as the table.
    default:
      out << cashFlowTable(scenario, summary, rows.value());
      break;
  }
  // Flushed before the test, so that bytes still buffered when a write fails also change the exit
  // status.
  out.flush();
  if (!out) {
    err << "kvcalc: the output could not be written\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace kv::kvcalc
