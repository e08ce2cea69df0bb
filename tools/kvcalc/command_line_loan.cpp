/*
 * Turns option values into a loan sheet, then computes that sheet with freshly loaded engine
 * modules. Each step returns a variant: the result for the next step, or an int once the refusal
 * has been written to `err`. A caller tests for the int and stops there.
 */
#include "command_line_loan.hpp"

#include "exit_status.hpp"
#include "loan_file_reader.hpp"
#include "loan_run.hpp"

#include <ostream>

namespace kv::kvcalc {

std::variant<std::unique_ptr<LoanSheet>, int> checkedLoan(const OptionValues& values, const std::string& title,
                                                          std::ostream& err) {
  const Checked<loan::GivenLoan> input = parseLoanInput(values, LoanFileNames::AnyPath);
  if (!input) {
    err << "kvcalc: " << input.error().line() << '\n';
    return kExitBadInput;
  }
  Checked<std::unique_ptr<LoanSheet>> sheet = buildLoanSheet(input.value(), title);
  if (!sheet) {
    err << "kvcalc: " << sheet.error().line() << '\n';
    return kExitBadInput;
  }
  return std::move(sheet.value());
}

std::variant<loan::Results, int> computedLoan(LoanSheet& loan, std::ostream& err) {
  std::string loadError;
  std::optional<EngineModules> modules = EngineModules::load(loadError);
  if (!modules) {
    err << "kvcalc: " << loadError << '\n';
    return kExitFailure;
  }
  // Declared outside the try so the result outlives it. A ModuleError ends with kExitFailure, a
  // refusal carried in the result with kExitBadInput; other exceptions pass through.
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
  return std::move(computed->value());
}

}  // namespace kv::kvcalc
