// Any file contents: the reader takes only one well-formed record, and any record copied into a worksheet stays in
// its fields and prints as plain 80-column lines.

#include "loan_file.hpp"
#include "loan_file_io.hpp"
#include "report.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using Record = std::array<unsigned char, kv::worksheet::kLoanFileSize>;

std::filesystem::path scratchFile() {
  return std::filesystem::temp_directory_path() / ("kv-loan-file-fuzz-" + std::to_string(::getpid()) + ".KV$");
}

void readBack(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path path = scratchFile();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return;
  const bool written = std::fwrite(data, 1, size, f) == size;
  std::fclose(f);
  Record record;
  record.fill(0x5A);
  const Record untouched = record;
  const auto read = written ? kv::worksheet::readLoanFile(path, record) : kv::worksheet::LoanFileRead::NotFound;
  std::remove(path.c_str());  // nothing is left behind when the run ends
  switch (read) {
    case kv::worksheet::LoanFileRead::Ok: {
      // the record, then (from version 2.00 on) tagged fields that encode back to the very bytes read
      if (size < record.size() || std::memcmp(record.data(), data, record.size()) != 0) std::abort();
      kv::worksheet::LoanFile file;
      if (kv::worksheet::parseLoanFile({data, size}, &file).kind != kv::worksheet::LoanFileFault::Kind::None) {
        std::abort();
      }
      const std::string bytes = kv::worksheet::loanFileBytes(file);
      if (!file.fields.empty() && (bytes.size() != size || std::memcmp(bytes.data(), data, size) != 0)) std::abort();
      if (size == record.size() && !kv::worksheet::isWellFormedLoanFile(record)) std::abort();
      kv::worksheet::Worksheet sheet;
      kv::worksheet::applyLoanFile(sheet, file);
      break;
    }
    case kv::worksheet::LoanFileRead::InvalidData:
    case kv::worksheet::LoanFileRead::NotFound:
    case kv::worksheet::LoanFileRead::NotRegular:
    case kv::worksheet::LoanFileRead::Unreadable:
      if (record != untouched) std::abort();
      break;
  }
}

// Every byte of the three blocks lands in its own field and comes back from there.
void copyIn(const std::uint8_t* data, std::size_t size) {
  Record record{};
  std::memcpy(record.data(), data, std::min(size, record.size()));
  kv::worksheet::Worksheet sheet;
  kv::worksheet::applyLoanFileRecord(sheet, record);
  const Record back = kv::worksheet::loanFileRecord(sheet);
  const std::pair<std::size_t, std::size_t> blocks[] = {{4, 217}, {227, 371}, {381, 472}};
  for (const auto& [from, to] : blocks) {
    if (!std::equal(record.begin() + static_cast<std::ptrdiff_t>(from),
                    record.begin() + static_cast<std::ptrdiff_t>(to),
                    back.begin() + static_cast<std::ptrdiff_t>(from))) {
      std::abort();
    }
  }
  for (int n = 1; n <= sheet.entry.fieldCount(); ++n) {
    if (kv::screen::showStored(sheet.entry.formOf(n), sheet.entry.field(n), 40).size() != 40) std::abort();
  }
  // whatever the texts hold, the printer gets only printable characters and its own control bytes
  const std::string report = kv::worksheet::reportBytes(sheet, kv::worksheet::Settings{}, "01/02/03", "04:05:06");
  for (std::size_t i = 2; i < report.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(report[i]);
    if ((c < 0x20 || c >= 0x7F) && c != '\r' && c != '\n' && c != '\f') std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  readBack(data, size);
  copyIn(data, size);
  return 0;
}
