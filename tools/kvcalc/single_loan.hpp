#pragma once
/// One loan from the command line to standard output.

#include "loan_options.hpp"
#include "output.hpp"

#include <iosfwd>
#include <optional>

namespace kv::kvcalc {

struct SingleOptions {
  Format format = Format::Table;
  std::optional<ReportTime> reportTime;  ///< instead of the clock, for the report
};

/// Computes the loan the values describe and writes it in the chosen format; returns the exit status.
int runSingleLoan(const OptionValues& values, const SingleOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kv::kvcalc
