#pragma once
/// Many loans from one CSV file, computed on every core, one result line per loan in the input's order.

#include "cashflow_terms.hpp"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kv::kvcalc {

enum class BatchFormat { Csv, Json };

struct BatchOptions {
  unsigned jobs = 0;  ///< worker threads; 0 means one per core
  bool apr = false;   ///< every line asks for the annual percentage rate
  BatchFormat format = BatchFormat::Csv;
  bool progress = false;                      ///< draw a progress bar on the error stream
  bool keepInputs = false;                    ///< each result begins with its input line's cells
  std::optional<CashFlowScenario> cashflows;  ///< the pool's projected cash flows instead of a line a loan
};

/// The longest batch line, in bytes without its line end: a longer one is refused as its own result (its cells
/// unread) and the lines after it go on, so that no line can take more memory than this on every job.
inline constexpr std::size_t kMostBatchLineBytes = 16384;

/// The result columns, in their order.
inline constexpr std::string_view kBatchResultColumns =
    "line,payment,total-interest,final-period,apr,odd-days,error,total-paid,total-of-payments,interest-saved";

/// The loan lines read ahead of the last one written, at most: memory stays bounded by the jobs, not the file.
std::size_t batchWindow(unsigned jobs);

/// The header names the columns (loan option names); every further non-blank line is one loan, computed on
/// `options.jobs` threads (each loads the engine once) and written as soon as the lines before it are: CSV
/// lines (header first) or one JSON array. A malformed header is the error; each failed line is its own
/// result and is named on `err` as "FILE line N: ...". Returns the exit status.
int runBatch(std::istream& in, const std::string& fileName, const BatchOptions& options, std::ostream& out,
             std::ostream& err);

}  // namespace kv::kvcalc
