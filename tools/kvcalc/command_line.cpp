/*
 * Turns the program's arguments into a CommandLine, or into the first InputError found. The
 * options are registered with CLI11 from the loan and tool tables, and the parsed text lands in
 * maps keyed by option name. Given loan options are copied into `values`, the output format is
 * settled, and the cash-flow assumptions are read. Control then splits into a batch or a single
 * loan, each with its own check of which options go together. The checks ask the parsed app for
 * counts, since an empty string or the default format does not show whether an option was given.
 */
#include "command_line.hpp"

#include "output.hpp"
#include "loan_options.hpp"
#include "tool_options.hpp"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <map>

namespace kv::kvcalc {

namespace {

constexpr std::array<std::string_view, 5> kFormats{"table", "csv", "json", "report", "pdf"};
constexpr unsigned kMostJobs = 1024;

// Tests the shape alone: eight characters, the separator at positions 2 and 5, digits elsewhere.
// With '/', "12/31/99" passes and so does "99/99/99"; "1/31/99" fails on its length.
bool isClockText(const std::string& s, char separator) {
  if (s.size() != 8 || s[2] != separator || s[5] != separator) return false;
  for (std::size_t i : {0u, 1u, 3u, 4u, 6u, 7u})
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

std::vector<std::string_view> optionNames() {
  std::vector<std::string_view> names;
  for (const LoanOption& o : loan::termRows()) names.push_back(o.name);
  for (const ToolOption& o : kToolOptions) names.push_back(o.name);
  names.emplace_back("help");
  return names;
}

// Loan options are looked up first and answer by arity; a tool option takes a value when its table
// row names one. A name in neither table, such as "help", gives false.
bool takesValue(std::string_view name) {
  if (const LoanOption* o = findLoanOption(name)) return o->arity != Arity::Flag;
  const auto tool =
      std::find_if(kToolOptions.begin(), kToolOptions.end(), [&](const ToolOption& o) { return o.name == name; });
  return tool != kToolOptions.end() && !tool->valueName.empty();
}

// The first argument that names no option, read as the parser reads them (an option's value is not one), with
// the options nearest to it.
std::optional<InputError> unknownOption(const std::vector<std::string>& args) {
  const std::vector<std::string_view> names = optionNames();
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string& arg = args[k];
    // What follows a bare "--" is not an option, so the search ends there and the caller falls
    // back on the parser's own message.
    if (arg == "--") return std::nullopt;
    // Passes over plain words, a lone "-" (standard input for --batch) and -h, which is missing
    // from the names list because that holds long names.
    if (arg.size() < 2 || arg[0] != '-' || arg == "-h") continue;
    const bool isLong = arg[1] == '-';
    // Cuts the dashes and any "=value": in "--jobs=4" the '=' is at 6, so 6 - 2 = 4 characters
    // give "jobs". Without '=', find() returns npos and the count, still huge, takes the rest of
    // the argument.
    const std::string name = arg.substr(isLong ? 2 : 1, arg.find('=') - (isLong ? 2 : 1));
    if (isLong && std::find(names.begin(), names.end(), name) != names.end()) {
      // A value in the next argument is skipped, so that one starting with a dash is not reported
      // as an unknown option. With "=" the value is already inside this argument.
      if (arg.find('=') == std::string::npos && takesValue(name)) ++k;
      continue;
    }
    const std::string shown = isLong ? "--" + name : arg;
    const std::string near = didYouMean(name, names, "--");
    return InputError{"", "unknown option " + shown + (near.empty() ? " (kvcalc --help lists them)" : near)};
  }
  return std::nullopt;
}

// Checks that need the whole command line: options that go together and options that do not.
std::optional<InputError> checkBatch(const CommandLine& c, const CLI::App& app) {
  for (const auto& [name, given] : c.values) {
    // `apr` is let through because it applies to the whole batch; parseCommandLine turns it into
    // c.batch.apr.
    if (name == "apr") continue;
    return InputError{"--" + name, "cannot be given with --batch (put it in a column of the file)"};
  }
  for (const char* option : {"--report-date", "--report-time"}) {
    if (app.count(option) > 0) return InputError{option, "only with --format report, not with --batch"};
  }
  for (const char* option : {"--output", "--chart", "--summary", "--save-loan"}) {
    if (app.count(option) > 0) return InputError{option, "not with --batch"};
  }
  return std::nullopt;
}

// Expects c.single and the report date and time to be filled in already. `toTerminal` matters just
// for a PDF without an output file.
std::optional<InputError> checkSingle(const CommandLine& c, const CLI::App& app, bool toTerminal) {
  const SingleOptions& options = c.single;
  if (app.count("--jobs") > 0) return InputError{"--jobs", "only with --batch"};
  if (app.count("--keep-inputs") > 0) return InputError{"--keep-inputs", "only with --batch"};
  const bool printed = options.format == Format::Report || options.format == Format::Pdf;
  if (!printed && (app.count("--report-date") > 0 || app.count("--report-time") > 0)) {
    return InputError{app.count("--report-date") > 0 ? "--report-date" : "--report-time",
                      "only with --format report or pdf"};
  }
  if (options.format == Format::Pdf && options.outputFile.empty() && toTerminal) {
    return InputError{"--format pdf", "a PDF is not written to a terminal; give --output FILE.pdf"};
  }
  if (app.count("--chart") > 0) {
    if (app.count("--format") > 0 || app.count("--output") > 0) {
      return InputError{"--chart", std::string("not with ") + (app.count("--format") > 0 ? "--format" : "--output")};
    }
    if (!isChartFileName(options.chartFile)) {
      return InputError{"--chart", "'" + options.chartFile + "' must end in .svg or .png"};
    }
  }
  // The format may come from the output file's name: --summary with --output loan.txt passes as a
  // table, while loan.csv is refused here.
  if (options.summary && (options.format != Format::Table || app.count("--chart") > 0)) {
    return InputError{"--summary", "only with the table (no --format or --chart)"};
  }
  if (!c.reportDate.empty() && !isClockText(c.reportDate, '/')) {
    return InputError{"--report-date", "'" + c.reportDate + "' is not MM/DD/YY"};
  }
  if (!c.reportTime.empty() && !isClockText(c.reportTime, ':')) {
    return InputError{"--report-time", "'" + c.reportTime + "' is not hh:mm:ss"};
  }
  return std::nullopt;
}

// The assumptions only with --cashflows, and --cashflows only with the outputs it has.
std::optional<InputError> readCashFlows(const CLI::App& app, std::map<std::string, std::string>& tool, bool asked,
                                        const std::string& format, CommandLine& c) {
  // Filled locally and moved into `c` at the end, so that a refused command line leaves
  // c.cashflows unset. Terms that were not given keep the scenario's defaults.
  CashFlowScenario scenario;
  for (const std::string_view term : kScenarioTerms) {
    const std::string option = "--" + std::string(term);
    if (app.count(option) == 0) continue;
    if (!asked) return InputError{option, "only with --cashflows"};
    if (auto e = setScenarioTerm(term, tool[std::string(term)], scenario))
      return InputError{"--" + e->term, e->message};
  }
  if (!asked) return std::nullopt;
  if (format != "table" && format != "csv" && format != "json") {
    return InputError{"--format", "with --cashflows only table, csv or json"};
  }
  for (const char* option : {"--summary", "--output", "--chart", "--save-loan", "--report-date", "--report-time"}) {
    if (app.count(option) > 0) return InputError{option, "not with --cashflows"};
  }
  c.cashflows = std::move(scenario);
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> formatOfFileName(std::string_view fileName) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kEndings{
      {{".pdf", "pdf"}, {".csv", "csv"}, {".json", "json"}, {".txt", "table"}, {".prn", "report"}}};
  for (const auto& [ending, format] : kEndings) {
    // A name that is nothing but an ending, such as ".pdf", has no format.
    if (fileName.size() <= ending.size()) continue;
    const std::string_view end = fileName.substr(fileName.size() - ending.size());
    // Just the file name's side is lowered, so the endings in the table must be in lower case.
    // "LOAN.PDF" gives "pdf".
    if (std::equal(end.begin(), end.end(), ending.begin(), ending.end(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; })) {
      // The view refers to a string literal, so it stays valid after the local table is gone.
      return format;
    }
  }
  return std::nullopt;
}

std::string errorLine(const InputError& error) { return error.where.empty() ? error.what : error.line(); }

Checked<CommandLine> parseCommandLine(const std::vector<std::string>& args, bool outputIsTerminal) {
  CommandLine c;
  if (args.empty()) {
    c.action = CommandLine::Action::Usage;
    return c;
  }
  CLI::App app;
  // CLI11 keeps references to these maps' values until parsing is done. A std::map does not move
  // its elements when more are added, so registering further options leaves the earlier references
  // valid.
  std::map<std::string, std::string> single;
  std::map<std::string, std::vector<std::string>> repeated;
  std::map<std::string, bool> flags;
  // an option of one value given twice is refused after parsing, in kvcalc's own words
  std::vector<CLI::Option*> singleValued;
  for (const LoanOption& o : loan::termRows()) {
    const std::string name(o.name);
    const std::string flag = "--" + name;
    switch (o.arity) {
      case Arity::One:
        singleValued.push_back(app.add_option(flag, single[name])->type_name(std::string(o.valueName)));
        break;
      case Arity::Many:
        // Each occurrence takes exactly one value and the occurrences add up in order. Without
        // these limits a vector option could take the arguments after it as further values.
        app.add_option(flag, repeated[name])
            ->type_name(std::string(o.valueName))
            ->expected(1)
            ->allow_extra_args(false)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
        break;
      case Arity::Flag:
        app.add_flag(flag, flags[name]);
        break;
    }
  }
  std::map<std::string, std::string> tool;
  for (const ToolOption& o : kToolOptions) {
    const std::string name(o.name);
    if (o.valueName.empty()) app.add_flag("--" + name, flags[name]);
    else singleValued.push_back(app.add_option("--" + name, tool[name])->type_name(std::string(o.valueName)));
  }
  // CLI11's default policy throws on a repeated option. Taking the last value lets parsing finish,
  // so that the count check below can refuse it.
  for (CLI::Option* option : singleValued) option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

  try {
    // CLI11 expects a vector of arguments in reverse order, without the program name. The help and
    // extras exceptions derive from ParseError, so their handlers must come before its own.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    c.action = CommandLine::Action::Help;
    return c;
  } catch (const CLI::ExtrasError& e) {
    if (auto unknown = unknownOption(args)) return *unknown;
    return InputError{"", e.what()};
  } catch (const CLI::ParseError& e) {
    return InputError{"", e.what()};
  }
  for (const CLI::Option* option : singleValued) {
    if (option->count() > 1) return InputError{option->get_name(), "given twice"};
  }

  for (const LoanOption& o : loan::termRows()) {
    const std::string name(o.name);
    // An option that was not given gets no entry, so a key in `values` means the user wrote it.
    if (app.count("--" + name) == 0) continue;
    switch (o.arity) {
      case Arity::One:
        c.values[name].push_back(single[name]);
        break;
      case Arity::Many:
        c.values[name] = repeated[name];
        break;
      case Arity::Flag:
        // A flag is stored as a single empty string; its presence is what counts.
        c.values[name].emplace_back();
        break;
    }
  }

  std::string format = app.count("--format") > 0 ? tool["format"] : "table";
  // a file named without --format is written in the format its name ends in
  if (app.count("--output") > 0 && app.count("--format") == 0 && app.count("--batch") == 0 &&
      app.count("--cashflows") == 0) {
    // Batch and cash-flow runs do not get here: both refuse --output, and their own checks say so
    // rather than complain about the file's ending.
    const std::optional<std::string_view> named = formatOfFileName(tool["output"]);
    if (!named) {
      return InputError{
          "--output", "'" + tool["output"] + "' does not end in .pdf, .csv, .json, .txt or .prn; give --format for it"};
    }
    format = *named;
  }
  if (std::find(kFormats.begin(), kFormats.end(), format) == kFormats.end()) {
    const std::string near = didYouMean(format, {kFormats.begin(), kFormats.end()});
    return InputError{
        "--format", "'" + format + "' is not a format" + (near.empty() ? " (table, csv, json, report or pdf)" : near)};
  }
  // Runs before the batch branch because a scenario may go with either kind of run. The format is
  // known to be valid by now, and a batch without --format passes as "table".
  if (auto e = readCashFlows(app, tool, flags["cashflows"], format, c)) return *e;
  c.reportDate = tool["report-date"];
  c.reportTime = tool["report-time"];
  c.batchFile = tool["batch"];

  if (app.count("--batch") > 0) {
    if (c.batchFile.empty()) return InputError{"--batch", "names no file (- for standard input)"};
    if (auto e = checkBatch(c, app)) return *e;
    // Without --format the text is still "table" here, which is accepted and becomes CSV below. An
    // explicit --format table is refused.
    if (format != "csv" && format != "json" && app.count("--format") > 0) {
      return InputError{"--format", "with --batch only csv or json"};
    }
    if (app.count("--jobs") > 0) {
      const std::string& text = tool["jobs"];
      // Four digits are enough for 1024 and keep std::stoul from throwing or overflowing. Text
      // such as "-1" or "12x" becomes 0 and fails the range test, as "1025" does by its value.
      const bool digits = !text.empty() && text.size() <= 4 &&
                          std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
      const unsigned jobs = digits ? static_cast<unsigned>(std::stoul(text)) : 0;
      if (jobs < 1 || jobs > kMostJobs) {
        return InputError{"--jobs", "'" + text + "' is not a number of threads from 1 to " + std::to_string(kMostJobs)};
      }
      c.batch.jobs = jobs;
    }
    c.batch.apr = c.values.count("apr") > 0;
    c.batch.format = format == "json" ? BatchFormat::Json : BatchFormat::Csv;
    c.batch.keepInputs = flags["keep-inputs"];
    if (c.batch.keepInputs && c.cashflows) return InputError{"--keep-inputs", "not with --cashflows"};
    c.batch.cashflows = c.cashflows;
    return c;
  }

  SingleOptions& options = c.single;
  // Unknown names were refused above, so the last branch stands for "table".
  options.format = format == "csv"      ? Format::Csv
                   : format == "json"   ? Format::Json
                   : format == "report" ? Format::Report
                   : format == "pdf"    ? Format::Pdf
                                        : Format::Table;
  options.outputFile = tool["output"];
  options.chartFile = tool["chart"];
  options.summary = flags["summary"];
  options.saveLoan = tool["save-loan"];
  // Checked last because it reads the options just stored as well as the parser's counts.
  if (auto e = checkSingle(c, app, outputIsTerminal)) return *e;
  return c;
}

}  // namespace kv::kvcalc
