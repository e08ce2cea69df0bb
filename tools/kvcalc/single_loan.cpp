#include "single_loan.hpp"

#include "exit_status.hpp"
#include "loan_run.hpp"

#include <ostream>

namespace kv::kvcalc {

int runSingleLoan(const OptionValues& values, const SingleOptions& options, std::ostream& out, std::ostream& err) {
  const Checked<LoanInput> input = parseLoanInput(values, LoanFileNames::AnyPath);
  if (!input) {
    err << "kvcalc: " << input.error().line() << '\n';
    return kExitBadInput;
  }
  const worksheet::Settings settings = worksheet::Settings::fromEnvironment();
  Checked<std::unique_ptr<LoanSheet>> sheet = buildLoanSheet(input.value(), settings.title);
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
  std::optional<Checked<LoanResult>> computed;
  try {
    computed.emplace(computeLoan(loan, *modules));
  } catch (const ModuleError& e) {
    err << "kvcalc: " << e.what() << '\n';
    return kExitFailure;
  }
  const Checked<LoanResult>& result = *computed;
  if (!result) {
    err << "kvcalc: " << result.error().line() << '\n';
    return kExitBadInput;
  }

  for (const std::string& w : result.value().warnings) err << "kvcalc: warning: " << w << '\n';
  const LoanFigures figures = figuresOf(loan, result.value());
  switch (options.format) {
    case Format::Table: out << tableOutput(loan, result.value(), figures); break;
    case Format::Csv: out << csvOutput(figures); break;
    case Format::Json: out << jsonOutput(loan, result.value(), figures); break;
    case Format::Report: out << reportOutput(loan, settings, options.reportTime.value_or(clockNow())); break;
  }
  out.flush();
  if (!out) {
    err << "kvcalc: the output could not be written\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace kv::kvcalc
