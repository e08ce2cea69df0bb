#pragma once
/// kvcalc's command line read and checked before anything is computed: the loan options, what to write, and the
/// batch; every refusal in kvcalc's own words.

#include "batch.hpp"
#include "cashflow_terms.hpp"
#include "loan_options.hpp"
#include "single_loan.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::kvcalc {

struct CommandLine {
  enum class Action {
    Run,    ///< compute one loan or the batch
    Usage,  ///< no arguments: the short usage, exit 2
    Help,   ///< --help
  };
  Action action = Action::Run;
  OptionValues values;                        ///< the loan options given
  std::string batchFile;                      ///< empty: one loan from the options; "-" standard input
  BatchOptions batch;                         ///< with batchFile (its progress bar is the caller's to decide)
  SingleOptions single;                       ///< without batchFile (its reportTime is left to the caller)
  std::string reportDate, reportTime;         ///< as given, checked: "MM/DD/YY" and "hh:mm:ss", or empty
  std::optional<CashFlowScenario> cashflows;  ///< --cashflows: the assumptions (with --batch in `batch` too)
};

/// The arguments after the program's name; `outputIsTerminal`: standard output is a terminal, where no PDF goes.
Checked<CommandLine> parseCommandLine(const std::vector<std::string>& args, bool outputIsTerminal);

/// The --format a file's name ends in (".pdf", ".csv", ".json", ".txt" the table, ".prn" the report; in any case),
/// nothing for any other ending.
std::optional<std::string_view> formatOfFileName(std::string_view fileName);

/// An error of the command line as its one line after "kvcalc: ".
std::string errorLine(const InputError& error);

/// What kvcalc does, three examples and where the help is.
std::string usageText();

/// The options the help shows, group by group.
std::vector<std::string_view> helpOptionNames();

/// Every option by group, the input forms and the exit statuses, with examples at the end.
std::string helpText();

}  // namespace kv::kvcalc
