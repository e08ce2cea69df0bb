#pragma once
/// Many loans from one CSV file, computed on every core, one result line per loan in the input's order.

#include <cstddef>
#include <iosfwd>
#include <string>

namespace kv::kvcalc {

enum class BatchFormat { Csv, Json };

struct BatchOptions {
  unsigned jobs = 0;  ///< worker threads; 0 means one per core
  bool apr = false;   ///< every line asks for the annual percentage rate
  BatchFormat format = BatchFormat::Csv;
  bool progress = false;  ///< draw a progress bar on the error stream
};

/// The loan lines read ahead of the last one written, at most: memory stays bounded by the jobs, not the file.
std::size_t batchWindow(unsigned jobs);

/// The header names the columns (loan option names); every further non-blank line is one loan, computed on
/// `options.jobs` threads (each loads the engine once) and written as soon as the lines before it are: CSV
/// lines (header first) or one JSON array. A malformed header is the error; each failed line is its own
/// result and is named on `err` as "FILE line N: ...". Returns the exit status.
int runBatch(std::istream& in, const std::string& fileName, const BatchOptions& options, std::ostream& out,
             std::ostream& err);

}  // namespace kv::kvcalc
