#include "cashflow_run.hpp"

#include "exit_status.hpp"
#include "loan_file_reader.hpp"
#include "loan_run.hpp"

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
  const Checked<loan::GivenLoan> input = parseLoanInput(values, LoanFileNames::AnyPath);
  if (!input) {
    err << "kvcalc: " << input.error().line() << '\n';
    return kExitBadInput;
  }
  Checked<std::unique_ptr<LoanSheet>> sheet = buildLoanSheet(input.value(), "");
  if (!sheet) {
    err << "kvcalc: " << sheet.error().line() << '\n';
    return kExitBadInput;
  }
  std::string loadError;
  std::optional<EngineModules> modules = EngineModules::load(loadError);
  if (!modules) {
    err << "kvcalc: " << loadError << '\n';
    return kExitFailure;
  }
  LoanSheet& loan = *sheet.value();
  std::optional<Checked<loan::Results>> computed;
  try {
    computed.emplace(computeLoan(loan, *modules));
  } catch (const ModuleError& e) {
    err << "kvcalc: " << e.what() << '\n';
    return kExitFailure;
  }
  if (!*computed) {
    err << "kvcalc: " << computed->error().line() << '\n';
    return kExitBadInput;
  }
  for (const std::string& w : computed->value().warnings) err << "kvcalc: warning: " << w << '\n';
  const Checked<std::vector<loan::CashFlowRow>> rows = projectLoan(loan, computed->value(), rates);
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
    default:
      out << cashFlowTable(scenario, summary, rows.value());
      break;
  }
  out.flush();
  if (!out) {
    err << "kvcalc: the output could not be written\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace kv::kvcalc
