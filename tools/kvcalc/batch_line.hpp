#pragma once
/// One line of a batch file: its columns as the header names them, and the loan's result line.

#include "batch.hpp"
#include "engine_modules.hpp"
#include "input_error.hpp"
#include "loan_input.hpp"
#include "loan_options.hpp"
#include "loan_run.hpp"
#include "loan_sheet.hpp"

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::kvcalc {

/// The header: the loan option of each column, in order.
using BatchColumns = std::vector<const LoanOption*>;

/// The first line of `in`: column names that are loan option names, each at most once.
Checked<BatchColumns> readBatchHeader(std::istream& in);

/// One loan line read into the option values it gives, or why it cannot be read.
struct BatchLine {
  int line = 0;
  OptionValues values;
  std::optional<std::string> error;
};

BatchLine readBatchLine(int number, std::string_view text, const BatchColumns& columns);

/// One cell of a batch line into the values of its column's option: empty leaves the option out, a repeated
/// option's values are separated by ";", a flag is yes or no (or 1, true, x / 0, false); a flag's other words
/// are the error.
std::optional<InputError> addBatchCell(const LoanOption& option, const std::string& cell, OptionValues& values);

/// A loan line read as far as its loan input, which any thread may do ahead of the one that computes it.
struct ParsedLoan {
  int line = 0;
  LoanInput input;
  std::optional<std::string> error;  ///< why the line is no loan
};

/// `apr`: every line asks for the annual percentage rate.
ParsedLoan parseBatchLoan(int number, std::string_view text, const BatchColumns& columns, bool apr);

/// A line's result as it is written, and its error (cut to a readable length) when it failed.
struct BatchLineResult {
  std::string text;  ///< the CSV line with its line end, or the JSON object (without indent)
  std::optional<std::string> error;
  std::vector<std::string> warnings;  ///< the engine's console lines for this loan
};

/// A computed loan's figures as its batch line gives them (amounts in cents, the rate in thousandths).
struct BatchFigures {
  bool aprAsked = false;
  std::int64_t payment = 0, totalInterest = 0, totalPaid = 0, annualPercentageRate = 0, oddDays = 0;
  int finalPeriod = 0;
  std::vector<std::string> warnings;
};

BatchFigures batchFiguresOf(const LoanSheet& loan, const LoanResult& result);

/// Computes batch lines one after another on one thread: the engine loaded once, and one request cleared for
/// every line instead of built anew.
class BatchLoans {
 public:
  BatchLoans(EngineModules modules, BatchFormat format) : modules_(std::move(modules)), format_(format) {}

  /// Throws ModuleError when a module a line needs cannot be loaded.
  BatchLineResult compute(ParsedLoan parsed);

 private:
  std::optional<std::string> computeLoan(ParsedLoan& parsed, BatchFigures& figures);

  EngineModules modules_;
  BatchFormat format_;
  LoanSheet loan_;
};

/// The CSV results' header line, with its line end.
inline constexpr std::string_view kBatchCsvHeader = "line,payment,total-interest,final-period,apr,odd-days,error\n";

}  // namespace kv::kvcalc
