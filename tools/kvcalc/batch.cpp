#include "batch.hpp"

#include "csv.hpp"
#include "decimal_text.hpp"
#include "exit_status.hpp"
#include "loan_run.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <istream>
#include <mutex>
#include <ostream>
#include <thread>

namespace kv::kvcalc {

namespace {

struct Column {
  const LoanOption* option = nullptr;
};

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::optional<bool> flagValue(const std::string& cell) {
  const std::string v = lowered(cell);
  if (v == "1" || v == "yes" || v == "true" || v == "x") return true;
  if (v == "0" || v == "no" || v == "false") return false;
  return std::nullopt;
}

std::vector<std::string> splitList(const std::string& cell) {
  std::vector<std::string> items;
  std::size_t from = 0;
  while (true) {
    const std::size_t semi = cell.find(';', from);
    items.push_back(cell.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
    if (semi == std::string::npos) break;
    from = semi + 1;
  }
  return items;
}

BatchLine lineOf(int number, const std::vector<std::string>& cells, const std::vector<Column>& columns) {
  BatchLine line;
  line.line = number;
  if (cells.size() > columns.size()) {
    line.error = std::to_string(cells.size()) + " fields, the header names " + std::to_string(columns.size());
    return line;
  }
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const std::string& cell = cells[c];
    if (cell.empty()) continue;
    const LoanOption& option = *columns[c].option;
    const std::string name(option.name);
    switch (option.arity) {
      case Arity::Flag: {
        const auto set = flagValue(cell);
        if (!set) {
          line.error = "--" + name + ": '" + cell + "' is neither yes nor no";
          return line;
        }
        if (*set) line.values[name].emplace_back();
        break;
      }
      case Arity::Many: line.values[name] = splitList(cell); break;
      case Arity::One: line.values[name].push_back(cell); break;
    }
  }
  return line;
}

class ProgressBar {
 public:
  ProgressBar(std::ostream& err, std::size_t total) : err_(err), total_(total) {}
  void draw(std::size_t done) {
    constexpr std::size_t kWidth = 40;
    const std::size_t filled = total_ == 0 ? kWidth : done * kWidth / total_;
    err_ << "\rkvcalc [" << std::string(filled, '#') << std::string(kWidth - filled, '-') << "] " << done << '/'
         << total_ << std::flush;
  }
  void clear() { err_ << '\r' << std::string(80, ' ') << '\r' << std::flush; }

 private:
  std::ostream& err_;
  std::size_t total_;
};

// A bad cell is quoted in its error; a huge one must not make a huge result line.
constexpr std::size_t kErrorLength = 200;

std::string cut(std::string error) {
  if (error.size() <= kErrorLength) return error;
  std::size_t end = kErrorLength;
  // never in the middle of a UTF-8 character
  while (end > 0 && (static_cast<unsigned char>(error[end]) & 0xC0) == 0x80) --end;
  error.resize(end);
  return error;
}

BatchResult computeLine(const BatchLine& line, bool apr, EngineModules& modules) {
  BatchResult r;
  r.line = line.line;
  if (line.error) {
    r.error = *line.error;
    return r;
  }
  OptionValues values = line.values;
  if (apr && values.find("apr") == values.end()) values["apr"].emplace_back();
  const Checked<LoanInput> input = parseLoanInput(values, LoanFileNames::NameOnly);
  if (!input) {
    r.error = input.error().line();
    return r;
  }
  Checked<std::unique_ptr<LoanSheet>> sheet = buildLoanSheet(input.value(), std::string());
  if (!sheet) {
    r.error = sheet.error().line();
    return r;
  }
  LoanSheet& loan = *sheet.value();
  const Checked<LoanResult> result = computeLoan(loan, modules);
  if (!result) {
    r.error = result.error().line();
    return r;
  }
  namespace rq = engine::request;
  const ConstBytes request(loan.sheet.request);
  r.aprAsked = input.value().apr.asked;
  r.payment = read(request, rq::payment).units();
  r.totalInterest = read(request, rq::totalPaid).units() - loan.sheet.entry.units(worksheet::screens::kva001::kAmount);
  r.finalPeriod = result.value().finalPeriod;
  r.annualPercentageRate = read(request, rq::annualPercentageRate).units();
  r.oddDays = result.value().oddDays.value_or(0);
  r.warnings = result.value().warnings;
  return r;
}

}  // namespace

Checked<std::vector<BatchLine>> readBatch(std::istream& in) {
  std::string text;
  if (!std::getline(in, text)) return InputError{"line 1", "no header line"};
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a spreadsheet's byte order mark
  if (!text.empty() && text.back() == '\r') text.pop_back();
  const auto header = splitCsvLine(text);
  if (!header) return InputError{"line 1", "the header is not a comma-separated line"};
  std::vector<Column> columns;
  for (std::string name : *header) {
    if (name.rfind("--", 0) == 0) name.erase(0, 2);
    const LoanOption* option = findLoanOption(name);
    if (option == nullptr) return InputError{"line 1", "'" + name + "' is not a loan option name"};
    if (std::any_of(columns.begin(), columns.end(), [&](const Column& c) { return c.option == option; })) {
      return InputError{"line 1", "the column '" + name + "' is named twice"};
    }
    columns.push_back(Column{option});
  }

  std::vector<BatchLine> lines;
  for (int number = 2; std::getline(in, text); ++number) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.find_first_not_of(" \t") == std::string::npos) continue;
    const auto cells = splitCsvLine(text);
    if (!cells) {
      BatchLine bad;
      bad.line = number;
      bad.error = "not a comma-separated line (a quote is not closed)";
      lines.push_back(std::move(bad));
      continue;
    }
    lines.push_back(lineOf(number, *cells, columns));
  }
  if (in.bad()) return InputError{"", "cannot be read"};
  return lines;
}

std::optional<std::vector<BatchResult>> computeBatch(const std::vector<BatchLine>& lines, const BatchOptions& options,
                                                     std::ostream& err, std::string& error) {
  std::vector<BatchResult> results(lines.size());
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned jobs = static_cast<unsigned>(
      std::min<std::size_t>(options.jobs == 0 ? cores : options.jobs, std::max<std::size_t>(lines.size(), 1)));
  std::atomic<std::size_t> next{0}, done{0};
  std::atomic<bool> failed{false};
  std::mutex errorLock;

  const auto work = [&] {
    std::string loadError;
    std::optional<EngineModules> modules = EngineModules::load(loadError);
    if (!modules) {
      const std::lock_guard lock(errorLock);
      failed = true;
      error = loadError;
      return;
    }
    for (std::size_t i = next++; i < lines.size() && !failed; i = next++) {
      try {
        results[i] = computeLine(lines[i], options.apr, *modules);
        if (results[i].error) results[i].error = cut(*results[i].error);
      } catch (const ModuleError& e) {
        const std::lock_guard lock(errorLock);
        failed = true;
        error = e.what();
      }
      ++done;
    }
  };
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < jobs; ++t) workers.emplace_back(work);

  if (options.progress) {
    ProgressBar bar(err, lines.size());
    while (done < lines.size() && !failed) {
      bar.draw(done);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (std::thread& w : workers) w.join();
    bar.clear();
  } else {
    for (std::thread& w : workers) w.join();
  }
  if (failed) return std::nullopt;
  return results;
}

void writeBatchResults(const std::vector<BatchResult>& results, BatchFormat format, std::ostream& out) {
  if (format == BatchFormat::Json) {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const BatchResult& r : results) {
      nlohmann::ordered_json j;
      j["line"] = r.line;
      if (r.error) {
        j["error"] = *r.error;
      } else {
        j["payment"] = formatMoney(r.payment);
        j["totalInterest"] = formatMoney(r.totalInterest);
        j["finalPeriod"] = r.finalPeriod;
        if (r.aprAsked) {
          j["annualPercentageRate"] = formatRate(r.annualPercentageRate);
          j["oddDays"] = r.oddDays;
        }
        j["warnings"] = r.warnings;
      }
      all.push_back(std::move(j));
    }
    // a cell quoted in an error may hold bytes that are not UTF-8
    out << all.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return;
  }
  out << "line,payment,total-interest,final-period,apr,odd-days,error\n";
  for (const BatchResult& r : results) {
    out << r.line << ',';
    if (r.error) {
      out << ",,,,," << csvField(*r.error) << '\n';
      continue;
    }
    out << formatMoney(r.payment) << ',' << formatMoney(r.totalInterest) << ',' << r.finalPeriod << ',';
    if (r.aprAsked) out << formatRate(r.annualPercentageRate) << ',' << r.oddDays;
    else out << ',';
    out << ",\n";
  }
}

int runBatch(std::istream& in, const std::string& fileName, const BatchOptions& options, std::ostream& out,
             std::ostream& err) {
  const Checked<std::vector<BatchLine>> lines = readBatch(in);
  if (!lines) {
    const InputError& e = lines.error();
    err << "kvcalc: " << fileName << (e.where.empty() ? "" : " " + e.where) << ": " << e.what << '\n';
    return kExitBadInput;
  }
  std::string error;
  const auto results = computeBatch(lines.value(), options, err, error);
  if (!results) {
    err << "kvcalc: " << error << '\n';
    return kExitFailure;
  }
  bool anyFailed = false;
  for (const BatchResult& r : *results) {
    for (const std::string& w : r.warnings) err << "kvcalc: line " << r.line << ": warning: " << w << '\n';
    if (!r.error) continue;
    anyFailed = true;
    err << "kvcalc: " << fileName << " line " << r.line << ": " << *r.error << '\n';
  }
  writeBatchResults(*results, options.format, out);
  out.flush();
  if (!out) {
    err << "kvcalc: the output could not be written\n";
    return kExitFailure;
  }
  return anyFailed ? kExitBadInput : kExitOk;
}

}  // namespace kv::kvcalc
