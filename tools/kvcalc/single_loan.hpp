#pragma once
/// One loan from the command line to standard output.

#include "loan_options.hpp"
#include "output.hpp"

#include <iosfwd>
#include <optional>
#include <string>

namespace kv::kvcalc {

struct SingleOptions {
  Format format = Format::Table;
  std::optional<ReportTime> reportTime;  ///< instead of the clock, for the report
  std::string outputFile;                ///< --output: the output goes there instead of to standard output
  std::string chartFile;                 ///< --chart: the chart page alone goes there, nothing to standard output
  std::string saveLoan;                  ///< --save-loan: the loan file the loan is saved to, as F5 saves it
  bool summary = false;                  ///< --summary: the table without the schedule rows
};

/// Computes the loan the values describe and writes it in the chosen format; returns the exit status.
int runSingleLoan(const OptionValues& values, const SingleOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kv::kvcalc
