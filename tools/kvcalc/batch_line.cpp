/*
 * Reads batch lines, turns each into a loan, computes it and writes its result as CSV or JSON
 * text. readBatchHeader fixes the separator and the option behind each column; parseBatchLoan then
 * makes a ParsedLoan holding either an input or an error, without using a BatchLoans object, so
 * another thread may do it ahead. BatchLoans::compute takes that ParsedLoan through the engine.
 * Each BatchLoans reuses one loan sheet, one set of modules and one cash flow buffer from line to
 * line, so it serves one thread at a time. A line's error is carried as text into its own result.
 */
#include "batch_line.hpp"

#include "csv.hpp"
#include "loan_options.hpp"
#include "loan_run.hpp"
#include "loan/suggest.hpp"

#include "loan/disclosure.hpp"
#include "loan/message_length.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

namespace kv::kvcalc {

namespace {

std::string lowered(std::string s) {
  // tolower is undefined for negative values, hence the unsigned char parameter.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// A spreadsheet set to a language whose decimal mark is a comma writes 10,5 and 250000,50 (with points between
// thousands, 250.000,50): in a file it separated by semicolons such a figure is read with its comma as the point. A
// rate has two whole digits, so its one comma is its decimal mark; an amount has two decimals, so a comma before
// one or two last digits is, and one before three is a thousands comma as anywhere else. Nothing else is read
// otherwise than in a comma-separated file.
std::string rateWithDecimalComma(std::string figure) {
  // "10,5" becomes "10.5"; a figure with two commas, or with a comma and a point, is returned as
  // it came.
  if (std::count(figure.begin(), figure.end(), ',') == 1 && figure.find('.') == std::string::npos)
    figure[figure.find(',')] = '.';
  return figure;
}

std::string amountWithDecimalComma(std::string figure) {
  const std::size_t comma = figure.rfind(',');
  // Two or more commas can only stand between thousands, so the figure is left alone.
  if (comma == std::string::npos || figure.find(',') != comma) return figure;
  const std::size_t decimals = figure.size() - comma - 1;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // "250000,50" has two digits after its comma and goes on; "250,000" has three and is returned
  // unchanged.
  if (decimals < 1 || decimals > 2 ||
      !std::all_of(figure.begin() + static_cast<std::ptrdiff_t>(comma) + 1, figure.end(), digit))
    return figure;
  // points before the comma stand between thousands, or the figure is left to be refused as it is
  std::string whole = figure.substr(0, comma);
  if (whole.find('.') != std::string::npos) {
    // `group` counts the characters since the last point. The first group may have one to three,
    // each later one must have three: "250.000,50" becomes "250000.50", while "1.25,50" is
    // returned unchanged.
    std::size_t group = 0;
    bool first = true;
    for (char c : whole) {
      if (c != '.') {
        ++group;
        continue;
      }
      if (group == 0 || group > 3 || (!first && group != 3)) return figure;
      first = false;
      group = 0;
    }
    // The loop checks a group when it meets the point after it, so the last group is checked here.
    if (group != 3) return figure;
    whole.erase(std::remove(whole.begin(), whole.end(), '.'), whole.end());
  }
  return whole + "." + figure.substr(comma + 1);
}

// Each item of a cell (";" between them) with its figure, the part before `end`, read by `read`.
std::string withDecimalComma(const std::string& cell, char end, std::string (*read)(std::string)) {
  std::string out;
  bool first = true;
  for (const std::string& item : loan::listItems(cell)) {
    if (!first) out += ';';
    first = false;
    // Only the figure before `end` is rewritten: "10,5:12" with ':' becomes "10.5:12". Without
    // `end` in the item, the whole item is the figure.
    const std::size_t cut = item.find(end);
    out += read(item.substr(0, cut)) + (cut == std::string::npos ? std::string() : item.substr(cut));
  }
  return out;
}

std::string decimalCommaCell(const LoanOption& option, const std::string& cell) {
  if (cell.find(',') == std::string::npos) return cell;
  // The option's value name tells which reading of the comma applies; options of other kinds keep
  // their cell untouched.
  const std::string_view value = option.valueName;
  if (value == "PERCENT") return rateWithDecimalComma(cell);
  if (value == "AMOUNT") return amountWithDecimalComma(cell);
  if (value.rfind("RATE:", 0) == 0) return withDecimalComma(cell, ':', rateWithDecimalComma);
  if (value.rfind("AMOUNT@", 0) == 0) return withDecimalComma(cell, '@', amountWithDecimalComma);
  return cell;
}

BatchLine lineOf(int number, const std::vector<std::string>& cells, const BatchColumns& columns, bool decimalComma) {
  BatchLine line;
  line.line = number;
  // Fewer cells than columns is allowed and leaves the remaining options unset; more is an error,
  // as the extra cells have no option to go to.
  if (cells.size() > columns.size()) {
    line.error = std::to_string(cells.size()) + " fields, the header names " + std::to_string(columns.size());
    return line;
  }
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const std::string cell = decimalComma ? decimalCommaCell(*columns[c], cells[c]) : cells[c];
    if (auto e = loan::addTextValue(*columns[c], cell, line.values)) {
      line.error = e->line();
      return line;
    }
  }
  return line;
}

// A bad cell is quoted in its error; a huge one must not make a huge result line.
std::string cut(std::string error) { return loan::cutMessage(std::move(error)); }

}  // namespace

// Reads one line through a buffer of fixed size, so a line's length cannot drive up memory. `text`
// is assigned only when Line is returned; after any other outcome it still holds what it held
// before.
BatchLineReader::Read BatchLineReader::next(std::string& text) {
  in_.getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  const auto count = static_cast<std::size_t>(in_.gcount());
  if (in_.bad()) return Read::Failed;
  bytesRead_ += count;
  // getline sets the fail bit without the end-of-file bit when the buffer is full.
  if (in_.fail() && !in_.eof()) {
    // the buffer filled before the line's end: the rest of it is passed over unkept
    in_.clear();
    // The clear above has to come first: ignore takes nothing from a stream in a failed state. If
    // it runs into the end of the input, the following call returns End.
    in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    bytesRead_ += static_cast<std::uint64_t>(in_.gcount());
    return in_.bad() ? Read::Failed : Read::TooLong;
  }
  if (in_.fail()) return Read::End;
  // gcount includes the newline taken from the stream, but a last line ended by the end of the
  // file has none to subtract.
  std::size_t length = in_.eof() ? count : count - 1;  // without the line end taken
  if (length > 0 && buffer_[length - 1] == '\r') --length;
  // Tested after the line end is removed, so a line of exactly the limit passes with either kind
  // of line end.
  if (length > kMostBatchLineBytes) return Read::TooLong;
  text.assign(buffer_.data(), length);
  return Read::Line;
}

std::string tooLongLine() {
  return "longer than " + std::to_string(kMostBatchLineBytes) + " bytes, the longest line a batch file may have";
}

Checked<BatchHeader> readBatchHeader(BatchLineReader& in) {
  std::string text;
  switch (in.next(text)) {
    case BatchLineReader::Read::Line:
      break;
    case BatchLineReader::Read::TooLong:
      return InputError{"line 1", tooLongLine()};
    case BatchLineReader::Read::End:
    case BatchLineReader::Read::Failed:
      return InputError{"line 1", "no header line"};
  }
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a spreadsheet's byte order mark
  // The separator chosen here holds for every later line, and a semicolon also turns on the
  // decimal comma reading in readBatchLine. A header with both commas and semicolons keeps the
  // default separator.
  BatchHeader header;
  // a spreadsheet set to a language whose decimal point is a comma separates by semicolons
  if (text.find('\t') != std::string::npos) header.separator = '\t';
  else if (text.find(';') != std::string::npos && text.find(',') == std::string::npos) header.separator = ';';
  const auto names = splitCsvLine(text, header.separator);
  if (!names) return InputError{"line 1", "the header is not a comma-separated line"};
  for (std::string name : *names) {
    const std::size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (name.rfind("--", 0) == 0) name.erase(0, 2);
    // Lower case serves the lookup only; `names` keeps the spelling of the file for messages and
    // kept columns.
    const std::string option = lowered(name);
    const LoanOption* found = findLoanOption(option);
    if (found == nullptr) {
      return InputError{"line 1", "'" + name + "' is not a loan option name" + didYouMean(option, loan::termNames())};
    }
    // The options found are compared, not the spellings, so names differing only in case or a
    // leading "--" count as the same column.
    if (std::find(header.columns.begin(), header.columns.end(), found) != header.columns.end()) {
      return InputError{"line 1", "the column '" + name + "' is named twice"};
    }
    // Both lists grow together, so one index serves a column's option, its name and its cell in
    // every line.
    header.columns.push_back(found);
    header.names.push_back(name);
  }
  return header;
}

BatchLine readBatchLine(int number, std::string_view text, const BatchHeader& header) {
  auto cells = splitCsvLine(text, header.separator);
  if (!cells) {
    BatchLine bad;
    bad.line = number;
    bad.error = std::string("not a ") +
                (header.separator == ','   ? "comma"
                 : header.separator == ';' ? "semicolon"
                                           : "tab") +
                "-separated line (a quote is not closed)";
    return bad;
  }
  // lineOf reads the cells by reference, so they are moved into the line only after it. They are
  // kept for a line with an error too, so that its result can still show its input.
  BatchLine line = lineOf(number, *cells, header.columns, header.separator == ';');
  line.cells = std::move(*cells);
  return line;
}

BatchFigures batchFiguresOf(const LoanSheet& loan, const loan::Results& result) {
  BatchFigures figures;
  figures.aprAsked = loan.terms().aprAsked;
  figures.payment = result.payment;
  figures.totalPaid = result.totalPaid;
  figures.totalInterest = result.totalInterest;
  // as the disclosure gives it: the payment stream's sum, payments and premiums, and the extra payments
  figures.totalOfPayments = result.disclosure.totalOfPayments;
  // Interest without the extra payments less interest with them: 200 against 150 saves 50. Without
  // extras it stays unset, which is written as an empty CSV field or no JSON key, not as zero.
  if (result.hasExtras) figures.interestSaved = result.withoutExtra.totalInterest - figures.totalInterest;
  figures.finalPeriod = result.finalPeriod;
  figures.annualPercentageRate = result.annualPercentageRate;
  figures.oddDays = result.oddDays.value_or(0);
  figures.warnings = result.warnings;
  return figures;
}

ParsedLoan parseBatchLoan(int number, std::string_view text, const BatchHeader& header, bool apr, bool keepInputs) {
  BatchLine line = readBatchLine(number, text, header);
  ParsedLoan parsed;
  parsed.line = number;
  if (keepInputs) {
    parsed.cells = std::move(line.cells);
    // Short lines are filled up with empty cells, overlong ones cut, and a line that could not be
    // split gets only empty ones. Each CSV result thus has as many leading fields as the header.
    parsed.cells.resize(header.columns.size());
  }
  if (line.error) {
    parsed.error = std::move(line.error);
    return parsed;
  }
  // An empty value asks for the rate on every line; a value the line brought itself is left as it
  // is.
  if (apr && line.values.find("apr") == line.values.end()) line.values["apr"].emplace_back();
  Checked<loan::GivenLoan> input = parseLoanInput(line.values, LoanFileNames::NameOnly);
  if (!input) parsed.error = input.error().line();
  else parsed.input = std::move(input.value());
  return parsed;
}

ParsedLoan unreadBatchLoan(int number, std::string error, const BatchHeader& header, bool keepInputs) {
  ParsedLoan parsed;
  parsed.line = number;
  parsed.error = std::move(error);
  // No text was kept to split, so empty cells hold the kept columns' places.
  if (keepInputs) parsed.cells.resize(header.columns.size());
  return parsed;
}

std::string keptColumnName(const std::string& name) {
  const std::string option = lowered(name);
  for (std::string_view rest = kBatchResultColumns; !rest.empty();) {
    // For the last name find gives npos, which min turns into the rest's size; the second min then
    // empties `rest` and ends the loop.
    const std::size_t comma = std::min(rest.find(','), rest.size());
    // An input column called "APR" becomes "input-APR", so that the CSV header does not name a
    // result column twice. JSON needs no such prefix, since the inputs sit in an object of their
    // own.
    if (rest.substr(0, comma) == option) return "input-" + name;
    rest.remove_prefix(std::min(comma + 1, rest.size()));
  }
  return name;
}

std::string batchCsvHeader(const std::vector<std::string>* keptColumns) {
  std::string header;
  // The null test comes first in the condition, so without kept columns the list is never touched
  // and only the result columns are written.
  for (std::size_t c = 0; keptColumns != nullptr && c < keptColumns->size(); ++c) {
    header += csvField(keptColumnName((*keptColumns)[c])) + ',';
  }
  return header + std::string(kBatchResultColumns) + '\n';
}

// Returns the error text, or nothing on success. It moves the input out of `parsed`, which
// therefore cannot be computed again, and leaves the loan in `loan_`, where callers read its
// amount afterwards. `figures` is filled before the schedule and cash flow steps, so an error from
// those still comes with the computation's warnings.
std::optional<std::string> BatchLoans::computeLoan(ParsedLoan& parsed, BatchFigures& figures,
                                                   std::vector<loan::ScheduledPeriod>* schedule) {
  if (parsed.error) return parsed.error;
  // a line writes no report: only the request and the mark the settlement uses start afresh
  loan_.record.request = {};
  loan_.record.piMark = ' ';
  // This replaces the whole input, so the schedule flag has to be set after it.
  loan_.input = std::move(parsed.input);
  // a line's summary reads no schedule rows; its schedule or cash flows do
  loan_.input.scheduleRows = schedule != nullptr || cashFlowRates_ != nullptr;
  if (auto e = checkLoan(loan_)) return e->line();
  const Checked<loan::Results> result = kvcalc::computeLoan(loan_, modules_);
  if (!result) return result.error().line();
  figures = batchFiguresOf(loan_, result.value());
  if (schedule != nullptr) {
    if (auto refused = cashFlowRefusal(loan_.terms())) return refused->line();
    *schedule = kvcalc::scheduleOf(result.value());
  }
  if (cashFlowRates_ != nullptr) {
    Checked<std::vector<loan::CashFlowRow>> rows = projectLoan(loan_, result.value(), *cashFlowRates_);
    if (!rows) return rows.error().line();
    // Replaced only by a successful projection; compute() moves the rows out, and only when there
    // is no error.
    cashFlows_ = std::move(rows.value());
  }
  return std::nullopt;
}

// For callers that bring cells already split. The decimal comma reading is off here, so commas in
// the figures are passed on as they stand.
std::optional<std::string> BatchLoans::parsedLine(int number, const std::vector<std::string>& cells,
                                                  const BatchColumns& columns, ParsedLoan& parsed) {
  BatchLine line = lineOf(number, cells, columns, false);
  if (line.error) return cut(*line.error);
  Checked<loan::GivenLoan> input = parseLoanInput(line.values, LoanFileNames::NameOnly);
  if (!input) return cut(input.error().line());
  parsed.line = number;
  parsed.input = std::move(input.value());
  return std::nullopt;
}

std::optional<std::string> BatchLoans::figuresOf(int number, const std::vector<std::string>& cells,
                                                 const BatchColumns& columns, BatchFigures& figures) {
  ParsedLoan parsed;
  if (auto error = parsedLine(number, cells, columns, parsed)) return error;
  // parsedLine shortens its own errors; those of computeLoan are shortened by each caller.
  if (const auto error = computeLoan(parsed, figures)) return cut(*error);
  return std::nullopt;
}

std::optional<std::string> BatchLoans::scheduleOf(int number, const std::vector<std::string>& cells,
                                                  const BatchColumns& columns,
                                                  std::vector<loan::ScheduledPeriod>& schedule, std::int64_t& amount) {
  ParsedLoan parsed;
  if (auto error = parsedLine(number, cells, columns, parsed)) return error;
  BatchFigures figures;
  // Passing the schedule is what makes computeLoan ask for schedule rows and apply the cash flow
  // refusal.
  if (const auto error = computeLoan(parsed, figures, &schedule)) return cut(*error);
  // `loan_` holds this line's loan from the call above; `amount` is set on success only.
  amount = loan_.terms().loanAmount.units();
  return std::nullopt;
}

// Only the input is moved out of `parsed` on the way, so its cells are still there for the output
// below.
BatchLineResult BatchLoans::compute(ParsedLoan parsed) {
  const int number = parsed.line;
  BatchFigures f;
  BatchLineResult r;
  if (const auto error = computeLoan(parsed, f)) r.error = cut(*error);
  r.warnings = f.warnings;
  // With projection rates the line gets no text: its rows and amount go to the caller, which sums
  // them into a pool. A failed line passes on neither, only its error and warnings.
  if (cashFlowRates_ != nullptr) {
    if (!r.error) {
      r.cashFlows = std::move(cashFlows_);
      r.amount = loan_.terms().loanAmount.units();
    }
    return r;
  }

  if (format_ == BatchFormat::Json) {
    nlohmann::ordered_json j;
    j["line"] = number;
    if (keptColumns_ != nullptr) {
      nlohmann::ordered_json inputs = nlohmann::ordered_json::object();
      // Both sizes bound the loop, so a line with fewer cells than kept columns shows just those
      // it has.
      for (std::size_t c = 0; c < keptColumns_->size() && c < parsed.cells.size(); ++c) {
        inputs[(*keptColumns_)[c]] = parsed.cells[c];
      }
      j["inputs"] = std::move(inputs);
    }
    if (r.error) {
      j["error"] = *r.error;
    } else {
      j["payment"] = formatMoney(f.payment);
      j["totalInterest"] = formatMoney(f.totalInterest);
      j["finalPeriod"] = f.finalPeriod;
      if (f.aprAsked) {
        j["annualPercentageRate"] = formatRate(f.annualPercentageRate);
        j["oddDays"] = f.oddDays;
      }
      j["warnings"] = f.warnings;
      j["totalPaid"] = formatMoney(f.totalPaid);
      j["totalOfPayments"] = formatMoney(f.totalOfPayments);
      if (f.interestSaved) j["interestSaved"] = formatMoney(*f.interestSaved);
    }
    // a cell quoted in an error may hold bytes that are not UTF-8
    r.text = j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return r;
  }
  std::string& out = r.text;
  // The kept cells come before the line number, in the order batchCsvHeader writes their names.
  for (const std::string& cell : parsed.cells) out += csvField(cell) + ',';
  out += std::to_string(number) + ',';
  if (r.error) {
    // One comma after the line number, five here and three after the error make nine, for the ten
    // result columns. The empty fields are payment to odd-days, and the three totals after the
    // error.
    out += ",,,,," + csvField(*r.error) + ",,,\n";
    return r;
  }
  out += formatMoney(f.payment) + ',' + formatMoney(f.totalInterest) + ',' + std::to_string(f.finalPeriod) + ',';
  // Either branch adds one comma, so the fields after it stay in their columns when no annual
  // percentage rate was asked for.
  if (f.aprAsked) out += formatRate(f.annualPercentageRate) + ',' + std::to_string(f.oddDays);
  else out += ',';
  // The first comma ends odd-days and the second ends the empty error field. Warnings have no CSV
  // column and reach the caller only in the result's list.
  out += ",," + formatMoney(f.totalPaid) + ',' + formatMoney(f.totalOfPayments) + ',';
  if (f.interestSaved) out += formatMoney(*f.interestSaved);
  out += '\n';
  return r;
}

}  // namespace kv::kvcalc
