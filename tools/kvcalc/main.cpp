// kvcalc: the engine's figures from the command line, one loan or a batch file of them.
#include "batch.hpp"
#include "cashflow_run.hpp"
#include "command_line.hpp"
#include "exit_status.hpp"
#include "single_loan.hpp"

#include "services/file_access.hpp"

#include <ext/stdio_filebuf.h>

#include <unistd.h>

#include <algorithm>
#include <iostream>

namespace {

using namespace kv::kvcalc;

// A batch read through a buffer of its own, standard input as a named file: the stream's own reads of standard
// input go a character at a time.
int runBatchFile(const CommandLine& c) {
  BatchOptions options = c.batch;
  options.progress = isatty(STDERR_FILENO) == 1;
  const bool standardInput = c.batchFile == "-";
  const int fd = standardInput ? dup(STDIN_FILENO) : kv::services::openRegularFile(c.batchFile);
  if (fd < 0) {
    std::cerr << "kvcalc: --batch: " << c.batchFile << " cannot be read\n";
    return kExitBadInput;
  }
  constexpr std::size_t kBuffer = 1 << 16;
  __gnu_cxx::stdio_filebuf<char> file(fd, std::ios::in | std::ios::binary, kBuffer);  // closes fd
  std::istream in(&file);
  return runBatch(in, standardInput ? "standard input" : c.batchFile, options, std::cout, std::cerr);
}

int run(int argc, char** argv) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  const Checked<CommandLine> parsed = parseCommandLine(args, isatty(STDOUT_FILENO) == 1);
  if (!parsed) {
    std::cerr << "kvcalc: " << errorLine(parsed.error()) << '\n';
    return kExitBadInput;
  }
  const CommandLine& c = parsed.value();
  switch (c.action) {
    case CommandLine::Action::Usage:
      std::cerr << usageText();
      return kExitBadInput;
    case CommandLine::Action::Help:
      std::cout << helpText();
      return kExitOk;
    case CommandLine::Action::Run:
      break;
  }
  if (!c.batchFile.empty()) return runBatchFile(c);
  if (c.cashflows) return runSingleCashFlows(c.values, *c.cashflows, c.single.format, std::cout, std::cerr);
  SingleOptions options = c.single;
  if (!c.reportDate.empty() || !c.reportTime.empty()) {
    ReportTime now = clockNow();
    if (!c.reportDate.empty()) now.date = c.reportDate;
    if (!c.reportTime.empty()) now.time = c.reportTime;
    options.reportTime = now;
  }
  return runSingleLoan(c.values, options, std::cout, std::cerr);
}

}  // namespace

// Anything derived from std::exception that run lets out ends as one line on standard error and
// kExitFailure, while refused input comes back as run's own return value.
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
