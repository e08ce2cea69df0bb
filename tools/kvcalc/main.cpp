// kvcalc: the engine's figures from the command line, one loan or a batch file of them.
#include "batch.hpp"
#include "exit_status.hpp"
#include "single_loan.hpp"

#include "services/file_access.hpp"

#include <CLI/CLI.hpp>
#include <ext/stdio_filebuf.h>

#include <unistd.h>

#include <iostream>
#include <map>
#include <vector>

namespace {

using namespace kv::kvcalc;

constexpr const char* kFooter =
    R"(Amounts are decimals with a point (100000, 100000.00 or 100,000.00), rates are percent (10.5 or 10.500),
dates are MMDDYY. The schedule carries the premium the program sends (basis F, 0.2500 % a year for 360
periods) unless --insurance says otherwise; the annual percentage rate includes it. Every figure is computed by the engine KORVALD1, loaded from KORVALD_MODULE_PATH or
beside this program; the report's title is KORVALD_TITLE, the paper of the PDF and the chart
KORVALD_PAPER (A4 or letter, the default).

Batch files: the first line names the columns with the loan option names above (without the dashes, in
any order, e.g. amount,rate,term,type,step,apr); every further line is one loan, an empty cell leaving
its option out. A repeated option (type, step, description) holds its values separated by ";", a flag
(apr, use-calculated) holds yes or no, and loan names a file NAME.KV$ in the current directory. The
result lines come in the input's order: line,payment,total-interest,final-period,apr,odd-days,error.

Exit status: 0 done; 1 the engine could not be loaded, its factor file is missing or damaged, or the output
not written; 2 an option, a loan file or a batch line was refused (one line on standard error names it; the
other batch lines are still computed).
)";

bool isClockText(const std::string& s, char separator) {
  if (s.size() != 8 || s[2] != separator || s[5] != separator) return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

int run(int argc, char** argv) {
  CLI::App app{"kvcalc: exact loan figures from the KOR/VALD engine, for one loan or a batch of them"};
  app.footer(kFooter);
  app.get_formatter()->column_width(40);

  std::map<std::string, std::string> single;
  std::map<std::string, std::vector<std::string>> repeated;
  std::map<std::string, bool> flags;
  // an option of one value given twice is refused after parsing, in kvcalc's own words
  std::vector<CLI::Option*> singleValued;
  for (const LoanOption& o : kLoanOptions) {
    const std::string name(o.name);
    const std::string flag = "--" + name;
    switch (o.arity) {
      case Arity::One:
        singleValued.push_back(
            app.add_option(flag, single[name], std::string(o.help))->type_name(std::string(o.valueName)));
        break;
      case Arity::Many:
        app.add_option(flag, repeated[name], std::string(o.help) + " (may be repeated)")
            ->type_name(std::string(o.valueName))
            ->expected(1)
            ->allow_extra_args(false)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        break;
      case Arity::Flag:
        app.add_flag(flag, flags[name], std::string(o.help));
        break;
    }
  }

  std::string format = "table";
  std::string batchFile;
  unsigned jobs = 0;
  std::string reportDate, reportTime;
  std::string outputFile, chartFile, saveLoan;
  bool summaryOnly = false;
  app.add_flag("--summary", summaryOnly,
               "print the borrower's summary alone: annual percentage rate, finance charge, amount financed, "
               "total of payments, the payment schedule and the payoff date");
  singleValued.push_back(
      app.add_option("--format", format,
                     "output: table (default), csv (the schedule), json (inputs, results, stream, "
                     "schedule), report (the printed report's bytes) or pdf (the report with a chart "
                     "page, never to a terminal); with --batch csv or json")
          ->check(CLI::IsMember({"table", "csv", "json", "report", "pdf"})));
  singleValued.push_back(
      app.add_option("--output", outputFile, "with --format pdf: the file the PDF replaces")->type_name("FILE.pdf"));
  singleValued.push_back(
      app.add_option("--chart", chartFile,
                     "write the chart page alone to this file, SVG or PNG by its ending, and nothing "
                     "to standard output")
          ->type_name("FILE.svg|FILE.png"));
  singleValued.push_back(app.add_option("--save-loan", saveLoan,
                                        "also save the loan as a loan file the program retrieves (F5), "
                                        "version 2.00 when it has dates or a prepaid finance charge")
                             ->type_name("FILE.KV$"));
  singleValued.push_back(app.add_option("--batch", batchFile,
                                        "compute one loan per line of a CSV file (- for standard input) on every core")
                             ->type_name("FILE.csv"));
  singleValued.push_back(app.add_option("--jobs", jobs, "with --batch: the number of threads (default one per core)")
                             ->check(CLI::Range(1u, 1024u)));
  singleValued.push_back(
      app.add_option("--report-date", reportDate, "with --format report or pdf: the date shown instead of today's")
          ->type_name("MM/DD/YY"));
  singleValued.push_back(
      app.add_option("--report-time", reportTime, "with --format report or pdf: the time shown instead of now")
          ->type_name("hh:mm:ss"));
  for (CLI::Option* option : singleValued) option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "kvcalc: " << e.what() << '\n';
    return kExitBadInput;
  }
  for (const CLI::Option* option : singleValued) {
    if (option->count() > 1) {
      std::cerr << "kvcalc: " << option->get_name() << ": given twice\n";
      return kExitBadInput;
    }
  }

  OptionValues values;
  for (const LoanOption& o : kLoanOptions) {
    const std::string name(o.name);
    if (app.count("--" + name) == 0) continue;
    switch (o.arity) {
      case Arity::One:
        values[name].push_back(single[name]);
        break;
      case Arity::Many:
        values[name] = repeated[name];
        break;
      case Arity::Flag:
        values[name].emplace_back();
        break;
    }
  }

  if (!batchFile.empty()) {
    for (const auto& [name, given] : values) {
      if (name == "apr") continue;
      std::cerr << "kvcalc: --" << name << ": cannot be given with --batch (put it in a column of the file)\n";
      return kExitBadInput;
    }
    for (const char* option : {"--report-date", "--report-time"}) {
      if (app.count(option) > 0) {
        std::cerr << "kvcalc: " << option << ": only with --format report, not with --batch\n";
        return kExitBadInput;
      }
    }
    for (const char* option : {"--output", "--chart", "--save-loan", "--summary"}) {
      if (app.count(option) > 0) {
        std::cerr << "kvcalc: " << option << ": not with --batch\n";
        return kExitBadInput;
      }
    }
    if (format != "csv" && format != "json" && app.count("--format") > 0) {
      std::cerr << "kvcalc: --format: with --batch only csv or json\n";
      return kExitBadInput;
    }
    BatchOptions options;
    options.jobs = jobs;
    options.apr = values.count("apr") > 0;
    options.format = format == "json" ? BatchFormat::Json : BatchFormat::Csv;
    options.progress = isatty(STDERR_FILENO) == 1;
    if (batchFile == "-") return runBatch(std::cin, "standard input", options, std::cout, std::cerr);
    const int fd = kv::services::openRegularFile(batchFile);
    if (fd < 0) {
      std::cerr << "kvcalc: --batch: " << batchFile << " cannot be read\n";
      return kExitBadInput;
    }
    __gnu_cxx::stdio_filebuf<char> file(fd, std::ios::in | std::ios::binary);  // closes fd
    std::istream in(&file);
    return runBatch(in, batchFile, options, std::cout, std::cerr);
  }

  if (app.count("--jobs") > 0) {
    std::cerr << "kvcalc: --jobs: only with --batch\n";
    return kExitBadInput;
  }
  SingleOptions options;
  options.format = format == "csv"      ? Format::Csv
                   : format == "json"   ? Format::Json
                   : format == "report" ? Format::Report
                                        : Format::Table;
  if (format == "pdf") options.format = Format::Pdf;
  if (summaryOnly) {
    if (app.count("--format") > 0 || app.count("--chart") > 0) {
      std::cerr << "kvcalc: --summary: not with " << (app.count("--format") > 0 ? "--format" : "--chart") << "\n";
      return kExitBadInput;
    }
    options.format = Format::Summary;
  }
  const bool printed = options.format == Format::Report || options.format == Format::Pdf;
  if (!printed && (app.count("--report-date") > 0 || app.count("--report-time") > 0)) {
    std::cerr << "kvcalc: " << (app.count("--report-date") > 0 ? "--report-date" : "--report-time")
              << ": only with --format report or pdf\n";
    return kExitBadInput;
  }
  if (app.count("--output") > 0 && options.format != Format::Pdf) {
    std::cerr << "kvcalc: --output: only with --format pdf\n";
    return kExitBadInput;
  }
  if (options.format == Format::Pdf && outputFile.empty() && isatty(STDOUT_FILENO) == 1) {
    std::cerr << "kvcalc: --format pdf: a PDF is not written to a terminal; give --output FILE.pdf\n";
    return kExitBadInput;
  }
  if (app.count("--chart") > 0) {
    if (app.count("--format") > 0 || app.count("--output") > 0) {
      std::cerr << "kvcalc: --chart: not with " << (app.count("--format") > 0 ? "--format" : "--output") << "\n";
      return kExitBadInput;
    }
    if (!isChartFileName(chartFile)) {
      std::cerr << "kvcalc: --chart: '" << chartFile << "' must end in .svg or .png\n";
      return kExitBadInput;
    }
  }
  options.outputFile = outputFile;
  options.chartFile = chartFile;
  options.saveLoan = saveLoan;
  if (!reportDate.empty() && !isClockText(reportDate, '/')) {
    std::cerr << "kvcalc: --report-date: '" << reportDate << "' is not MM/DD/YY\n";
    return kExitBadInput;
  }
  if (!reportTime.empty() && !isClockText(reportTime, ':')) {
    std::cerr << "kvcalc: --report-time: '" << reportTime << "' is not hh:mm:ss\n";
    return kExitBadInput;
  }
  if (!reportDate.empty() || !reportTime.empty()) {
    ReportTime now = clockNow();
    if (!reportDate.empty()) now.date = reportDate;
    if (!reportTime.empty()) now.time = reportTime;
    options.reportTime = now;
  }
  return runSingleLoan(values, options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  // output to a file past the size limit fails as an unwritten output rather than killing the tool
  kv::services::ignoreFileSizeSignal();
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "kvcalc: " << e.what() << '\n';
    return kExitFailure;
  }
}
