#include "single_loan.hpp"

#include "exit_status.hpp"
#include "loan_file_reader.hpp"
#include "loan_run.hpp"

#include "documents/csv_writer.hpp"

#include "file_replace.hpp"
#include "loan_file.hpp"
#include "loan_file_io.hpp"
#include "loan_file_terms.hpp"
#include "report_paper.hpp"
#include "services/file_access.hpp"

#include <ostream>
#include <system_error>

namespace kv::kvcalc {

namespace {

// Why a file was not written: what stands at the name, else the system's reason.
std::string writeFailure(const std::string& file, std::error_code error) {
  const std::string_view kind = services::kindName(services::fileKindOf(file));
  if (!kind.empty()) return file + " is " + std::string(kind) + ", not a regular file";
  return file + " could not be written (" + error.message() + ")";
}

// The output made whole in memory first: to its file through a scratch file renamed into place, so a failure
// leaves nothing half written there, or to standard output.
int writeOutput(const std::string& bytes, const std::string& file, std::string_view option, std::ostream& out,
                std::ostream& err) {
  if (file.empty()) {
    out << bytes;
    out.flush();
    if (out) return kExitOk;
    err << "kvcalc: the output could not be written\n";
    return kExitFailure;
  }
  if (const std::error_code error = worksheet::replaceFileOrWhy(file, bytes)) {
    err << "kvcalc: " << option << ": " << writeFailure(file, error) << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

int runSingleLoan(const OptionValues& values, const SingleOptions& options, std::ostream& out, std::ostream& err) {
  const Checked<loan::GivenLoan> input = parseLoanInput(values, LoanFileNames::AnyPath);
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
  // saved as the worksheet saves it once its checks passed, through the same code, with the terms the worksheet
  // has no screen for beside its own
  if (!options.saveLoan.empty()) {
    worksheet::LoanFile file = worksheet::loanFileOf(sheet.value()->sheet);
    for (worksheet::LoanFileField& field : worksheet::termFieldsOf(sheet.value()->terms())) {
      file.fields.push_back(std::move(field));
    }
    if (const std::error_code error = worksheet::replaceFileOrWhy(options.saveLoan, worksheet::loanFileBytes(file))) {
      err << "kvcalc: --save-loan: " << writeFailure(options.saveLoan, error) << '\n';
      return kExitFailure;
    }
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
  const Checked<loan::Results>& result = *computed;
  if (!result) {
    err << "kvcalc: " << result.error().line() << '\n';
    return kExitBadInput;
  }

  for (const std::string& w : result.value().warnings) err << "kvcalc: warning: " << w << '\n';
  const loan::Results& figures = result.value();
  const ReportTime when = options.reportTime.value_or(clockNow());
  const bool chart = !options.chartFile.empty();
  const bool paper = chart || options.format == Format::Pdf;
  if (paper && !worksheet::paperFromSetting(settings.paper)) {
    err << "kvcalc: KORVALD_PAPER: '" << settings.paper << "' is neither A4 nor letter\n";
    return kExitBadInput;
  }
  std::string failure;
  std::optional<std::string> bytes;
  if (chart) {
    bytes = chartOutput(loan, figures, settings, options.chartFile, failure);
  } else {
    switch (options.format) {
      case Format::Table:
        bytes = tableOutput(loan, figures, !options.summary);
        break;
      case Format::Csv:
        bytes = documents::scheduleCsv(figures);
        break;
      case Format::Json:
        bytes = jsonOutput(loan, figures);
        break;
      case Format::Report:
        bytes = reportOutput(loan, figures, settings, when);
        break;
      case Format::Pdf:
        bytes = pdfOutput(loan, figures, settings, when, failure);
        break;
    }
  }
  if (!bytes) {
    err << "kvcalc: " << failure << '\n';
    return kExitFailure;
  }
  return chart ? writeOutput(*bytes, options.chartFile, "--chart", out, err)
               : writeOutput(*bytes, options.outputFile, "--output", out, err);
}

}  // namespace kv::kvcalc
