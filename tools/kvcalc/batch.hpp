#pragma once
/// Many loans from one CSV file, computed on every core, one result line per loan in the input's order.

#include "input_error.hpp"
#include "loan_options.hpp"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kv::kvcalc {

enum class BatchFormat { Csv, Json };

struct BatchOptions {
  unsigned jobs = 0;      ///< worker threads; 0 means one per core
  bool apr = false;       ///< every line asks for the annual percentage rate
  BatchFormat format = BatchFormat::Csv;
  bool progress = false;  ///< draw a progress bar on the error stream
};

/// One loan line of a batch file: its line number and its option values, or why it cannot be read.
struct BatchLine {
  int line = 0;
  OptionValues values;
  std::optional<std::string> error;
};

/// The header names the columns (loan option names); every further non-blank line is one loan.
/// A malformed header is the error; a malformed loan line keeps its error for its own result.
Checked<std::vector<BatchLine>> readBatch(std::istream& in);

struct BatchResult {
  int line = 0;
  std::optional<std::string> error;
  bool aprAsked = false;
  std::int64_t payment = 0, totalInterest = 0, annualPercentageRate = 0, oddDays = 0;
  int finalPeriod = 0;
  std::vector<std::string> warnings;  ///< the engine's console lines for this loan
};

/// Computes every line on `jobs` threads; each thread loads the engine once. Nothing when the engine cannot
/// be loaded (`error` then names it).
std::optional<std::vector<BatchResult>> computeBatch(const std::vector<BatchLine>& lines, const BatchOptions& options,
                                                     std::ostream& err, std::string& error);

/// The results as CSV lines (header first) or as one JSON array.
void writeBatchResults(const std::vector<BatchResult>& results, BatchFormat format, std::ostream& out);

/// readBatch, computeBatch and writeBatchResults, with each failed line on `err` as "FILE line N: ...";
/// returns the exit status.
int runBatch(std::istream& in, const std::string& fileName, const BatchOptions& options, std::ostream& out,
             std::ostream& err);

}  // namespace kv::kvcalc
