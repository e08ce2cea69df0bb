#include "single_loan.hpp"

#include "exit_status.hpp"
#include "command_line_loan.hpp"

#include "documents/csv_writer.hpp"

#include "loan_file_writer.hpp"

#include "file_replace.hpp"
#include "documents/report_paper.hpp"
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
  const worksheet::Settings settings = worksheet::Settings::fromEnvironment();
  auto checked = checkedLoan(values, settings.title, err);
  if (const int* status = std::get_if<int>(&checked)) return *status;
  LoanSheet& loan = *std::get<std::unique_ptr<LoanSheet>>(checked);
  // saved as the worksheet saves it once its checks passed, through the same code, with the terms the worksheet
  // has no screen for beside its own
  if (!options.saveLoan.empty()) {
    if (const std::error_code error = worksheet::replaceFileOrWhy(options.saveLoan, loanFileBytesOf(loan))) {
      err << "kvcalc: --save-loan: " << writeFailure(options.saveLoan, error) << '\n';
      return kExitFailure;
    }
  }
  const auto computed = computedLoan(loan, err);
  if (const int* status = std::get_if<int>(&computed)) return *status;
  const loan::Results& figures = std::get<loan::Results>(computed);
  const ReportTime when = options.reportTime.value_or(clockNow());
  const bool chart = !options.chartFile.empty();
  const bool paper = chart || options.format == Format::Pdf;
  if (paper && !documents::paperFromSetting(settings.paper)) {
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
