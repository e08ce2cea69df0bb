#include "single_loan.hpp"

#include "exit_status.hpp"
#include "loan_file_reader.hpp"
#include "loan_run.hpp"

#include "documents/csv_writer.hpp"

#include "file_replace.hpp"
#include "loan_file_io.hpp"
#include "report_paper.hpp"
#include "services/file_access.hpp"

#include <ostream>

namespace kv::kvcalc {

namespace {

// The PDF or the chart, made whole in memory first: to its file through a scratch file renamed into place,
// so a failure leaves nothing half written there, or (the PDF only) to standard output.
int writeFileOutput(const LoanSheet& loan, const loan::Results& figures, const worksheet::Settings& settings,
                    const SingleOptions& options, std::ostream& out, std::ostream& err) {
  if (!worksheet::paperFromSetting(settings.paper)) {
    err << "kvcalc: KORVALD_PAPER: '" << settings.paper << "' is neither A4 nor letter\n";
    return kExitBadInput;
  }
  std::string failure;
  const bool chart = !options.chartFile.empty();
  const std::optional<std::string> bytes =
      chart ? chartOutput(loan, figures, settings, options.chartFile, failure)
            : pdfOutput(loan, figures, settings, options.reportTime.value_or(clockNow()), failure);
  if (!bytes) {
    err << "kvcalc: " << failure << '\n';
    return kExitFailure;
  }
  const std::string& file = chart ? options.chartFile : options.outputFile;
  if (file.empty()) {
    out << *bytes;
    out.flush();
    if (out) return kExitOk;
    err << "kvcalc: the output could not be written\n";
    return kExitFailure;
  }
  if (!worksheet::replaceFile(file, *bytes)) {
    const std::string_view kind = services::kindName(services::fileKindOf(file));
    err << "kvcalc: " << (chart ? "--chart: " : "--output: ") << file
        << (kind.empty() ? std::string(" could not be written") : " is " + std::string(kind) + ", not a regular file")
        << '\n';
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
  // saved as the worksheet saves it once its checks passed: the same bytes, through the same code
  if (!options.saveLoan.empty() &&
      !worksheet::saveLoanFile(options.saveLoan, worksheet::loanFileOf(sheet.value()->sheet))) {
    err << "kvcalc: --save-loan: " << options.saveLoan << " could not be written\n";
    return kExitFailure;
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
  if (!options.chartFile.empty() || options.format == Format::Pdf)
    return writeFileOutput(loan, figures, settings, options, out, err);
  switch (options.format) {
    case Format::Table:
      out << tableOutput(loan, figures, !options.summary);
      break;
    case Format::Csv:
      out << documents::scheduleCsv(figures);
      break;
    case Format::Json:
      out << jsonOutput(loan, figures);
      break;
    case Format::Report:
      out << reportOutput(loan, figures, settings, options.reportTime.value_or(clockNow()));
      break;
    case Format::Pdf:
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
