// kvcalc's parsing of what a user gives it, through kvcalc's own code up to the worksheet's checks (the engine has
// targets of its own). An input beginning with "b" is a batch file, header first; any other is a command line,
// one argument a line. Nothing may throw, a line read is never longer than the longest, a kept line has a cell for
// every column and writes back as it was split, and a loan the worksheet's checks take has the terms they require.

#include "batch_line.hpp"
#include "command_line.hpp"
#include "csv.hpp"
#include "loan_file_reader.hpp"
#include "loan_file_writer.hpp"
#include "loan_sheet.hpp"

#include "screens/kva001.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace e = kv::worksheet::screens::kva001;

// A folder holding a saved loan, the working folder while an input is parsed, so that --loan LOAN1 and a batch cell
// LOAN1 find a file to change (libFuzzer's own paths are relative to the folder it was started in).
fs::path loanFolder;

void makeLoanFolder() {
  const fs::path dir = fs::temp_directory_path() / ("kv-kvcalc-line-fuzz-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  loanFolder = dir;
  std::string record(483, ' ');
  record.replace(0, 4, std::string("\x64\0\0\0", 4));
  record.replace(44, 5, "00100");
  record.replace(169, 29, std::string("360") + "084" + "10500" + "010000000" + "000000000");
  record.replace(198 + 10, 1, "X");  // step rate
  record.replace(227, 24, "08000012360O10500348360R");
  for (std::size_t k = 2; k < 12; ++k) record.replace(227 + 12 * k, 12, "00000000000 ");
  record.replace(411, 61, std::string(61, '0'));
  std::ofstream(dir / "LOAN1.KV$", std::ios::binary) << record;
  std::atexit([] {
    std::error_code ignored;
    fs::remove_all(loanFolder, ignored);
  });
}

void checkSheet(const kv::loan::GivenLoan& input) {
  kv::kvcalc::LoanSheet loan;
  loan.input = input;
  if (kv::kvcalc::checkLoan(loan)) return;
  const kv::worksheet::Worksheet sheet = kv::kvcalc::loanWorksheet(loan.terms(), "FUZZ");
  const auto& entry = sheet.entry;
  const std::int64_t term = entry.units(e::kTerm), balloon = entry.units(e::kBalloon);
  if (term < 1 || term > 360 || balloon < 0 || balloon > term) std::abort();
  if (entry.units(e::kRate) <= 0 || entry.units(e::kAmount) <= 0) std::abort();
  // an extra payment is paid from a period on, and a range it is given ends after it starts
  for (const kv::loan::ExtraPayment& x : input.terms.extras) {
    if (x.amount.units() <= 0 || x.amount.units() > entry.units(e::kAmount) || x.first < 1 || x.every < 0) std::abort();
    if (x.last != 0 && x.last < x.first) std::abort();
  }
}

void batchFile(const std::string& text) {
  std::istringstream in(text);
  kv::kvcalc::BatchLineReader lines(in);
  const auto header = kv::kvcalc::readBatchHeader(lines);
  if (!header) return;
  std::string line;
  for (int number = 2;; ++number) {
    const auto read = lines.next(line);
    if (read == kv::kvcalc::BatchLineReader::Read::End) break;
    if (read != kv::kvcalc::BatchLineReader::Read::Line) continue;
    if (line.size() > kv::kvcalc::kMostBatchLineBytes) std::abort();
    const kv::kvcalc::ParsedLoan parsed = kv::kvcalc::parseBatchLoan(number, line, header.value(), false, true);
    if (parsed.cells.size() != header.value().columns.size()) std::abort();
    const auto cells = kv::kvcalc::splitCsvLine(line, header.value().separator);
    if (cells && cells->size() <= parsed.cells.size()) {
      // the cells as --keep-inputs writes them read back as they were
      std::string written;
      for (std::size_t c = 0; c < cells->size(); ++c) written += (c > 0 ? "," : "") + kv::kvcalc::csvField((*cells)[c]);
      if (kv::kvcalc::splitCsvLine(written) != cells) std::abort();
    }
    if (parsed.error) {
      if (parsed.error->empty()) std::abort();
      continue;
    }
    checkSheet(parsed.input);
  }
}

void commandLine(const std::string& text) {
  std::vector<std::string> args;
  std::istringstream in(text);
  for (std::string arg; std::getline(in, arg) && args.size() < 64;) args.push_back(arg);
  const auto parsed = kv::kvcalc::parseCommandLine(args, false);
  if (!parsed) {
    if (kv::kvcalc::errorLine(parsed.error()).empty()) std::abort();
    return;
  }
  const kv::kvcalc::CommandLine& c = parsed.value();
  if (c.action != kv::kvcalc::CommandLine::Action::Run || !c.batchFile.empty()) return;
  const auto input = kv::kvcalc::parseLoanInput(c.values, kv::kvcalc::LoanFileNames::AnyPath);
  if (input) checkSheet(input.value());
  else if (input.error().line().empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  makeLoanFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fs::path started = fs::current_path();
  fs::current_path(loanFolder);
  try {
    if (!text.empty() && text[0] == 'b') batchFile(text.substr(1));
    else commandLine(text);
  } catch (...) {
    fs::current_path(started);  // where the crash's input is kept
    std::abort();
  }
  fs::current_path(started);
  return 0;
}
