// kvcalc's writers on random valid loans of every kind: the text table, CSV, JSON, the printed report, the PDF
// and the chart. The report is whole pages (it starts the printer anew, every page ends in a form feed, no line
// is wider than 80 columns or a page longer than 66 lines); the JSON reads back; the PDF is a PDF (a few of them
// read by pdfinfo, which must count their pages); the chart is a whole SVG or PNG.
//
// Input: byte 0 the format, byte 1 the kind, then the loan's amount, rate, term and more from the bytes after.

#include "scratch_folder.hpp"

#include "command_line.hpp"
#include "single_loan.hpp"
#include "resident_modules.hpp"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kv::kvcalc;

void check(bool ok) {
  if (!ok) std::abort();
}

const fs::path& folder() { return kv::fuzzing::scratchFolder("kv-documents-fuzz"); }

// The bytes as a stream of small numbers, zero once they run out.
class Draw {
 public:
  Draw(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  unsigned byte() { return i_ < size_ ? data_[i_++] : 0u; }
  unsigned below(unsigned n) { return (byte() | byte() << 8) % n; }

 private:
  const std::uint8_t* data_;
  std::size_t size_, i_ = 0;
};

std::string money(unsigned cents) {
  return std::to_string(cents / 100) + "." + std::to_string(100 + cents % 100).substr(1);
}
std::string rate(unsigned thousandths) {
  return std::to_string(thousandths / 1000) + "." + std::to_string(1000 + thousandths % 1000).substr(1);
}

// clang-format off
constexpr std::array<const char*, 12> kTypes{"fixed", "biweekly", "gem", "buydown", "equal", "adjustable",
                                             "interest-only", "step", "gpm1", "gpm3", "gpm5", "biweekly+adjustable"};
// clang-format on

std::vector<std::string> loanArgs(Draw& d) {
  const std::string type = kTypes[d.below(kTypes.size())];
  const unsigned term = 12 + d.below(349);
  const std::string r = rate(1000 + d.below(17000));
  std::vector<std::string> a{"--amount",      money(100000 + d.below(50000) * 997),
                             "--rate",        r,
                             "--term",        std::to_string(term),
                             "--type",        type,
                             "--description", "FUZZ " + type};
  if (type == "step" || type == "buydown") {
    a.insert(a.end(), {"--step", rate(1000 + d.below(9000)) + ":12:" + std::to_string(term) + ":O", "--step",
                       r + ":" + std::to_string(term - 12 > 0 ? term - 12 : 1) + ":" + std::to_string(term) + ":R"});
  }
  if (type.find("adjustable") != std::string::npos) {
    a.insert(a.end(), {"--index", rate(1000 + d.below(8000)), "--margin", rate(500 + d.below(3000)),
                       "--rate-increase-cap", "2", "--first-rate-change", "12", "--rate-change-frequency", "12",
                       "--first-payment-change", "12", "--payment-change-frequency", "12"});
  }
  if (type == "equal") a.insert(a.end(), {"--qualifying-rate", rate(1000 + d.below(12000))});
  if (d.byte() % 3 == 0)
    a.insert(a.end(), {"--extra", money(100 + d.below(50000)) + "@" + std::to_string(1 + d.below(term)) + "-"});
  if (d.byte() % 3 == 0) a.insert(a.end(), {"--loan-date", "010190", "--first-payment", "031590"});
  if (d.byte() % 2 == 0) a.insert(a.end(), {"--apr"});
  return a;
}

std::string contentsOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void checkReport(const std::string& bytes) {
  check(bytes.rfind("\x1b"
                    "E",
                    0) == 0 &&
        !bytes.empty() && bytes.back() == '\f');
  std::size_t lineStart = 2, lines = 0;
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    if (bytes[i] == '\f') {
      check(lines <= 66);
      lines = 0;
      lineStart = i + 1;
    } else if (bytes[i] == '\n') {
      check(i - lineStart <= 81);  // 80 columns and the CR
      ++lines;
      lineStart = i + 1;
    }
  }
}

int pdfPages(const fs::path& pdf) {
  const std::string command = "pdfinfo '" + pdf.string() + "' 2>/dev/null";
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return -1;
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
  if (::pclose(p) != 0) return -1;
  const std::size_t at = out.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 6);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("KORVALD_MODULE_PATH", KV_BIN_DIR, 1);
  keepModulesLoaded(KV_BIN_DIR);
  (void)folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 64) return -1;
  static unsigned runs = 0;
  ++runs;
  Draw d(data, size);
  const unsigned format = d.byte() % 7;
  std::vector<std::string> args = loanArgs(d);
  const fs::path chart = folder() / (format == 6 ? "chart.png" : "chart.svg");
  static constexpr std::array<const char*, 5> kFormats{"table", "csv", "json", "report", "pdf"};
  if (format < 5) args.insert(args.end(), {"--format", kFormats[format]});
  else args.insert(args.end(), {"--chart", chart.string()});
  const Checked<CommandLine> parsed = parseCommandLine(args, false);
  check(static_cast<bool>(parsed));
  SingleOptions options = parsed.value().single;
  options.reportTime = ReportTime{"01/04/27", "12:00:00"};  // the command line's are left to its caller
  std::ostringstream out, err;
  const int status = runSingleLoan(parsed.value().values, options, out, err);
  if (status != 0) {
    // a loan the engine refuses (a rate with no graduated factors, a payment too small) says so in one line
    check(status == 2 && !err.str().empty() && out.str().empty());
    return 0;
  }
  const std::string text = out.str();
  switch (format) {
    case 2:
      check(!nlohmann::json::parse(text, nullptr, false).is_discarded());
      break;
    case 3:
      checkReport(text);
      break;
    case 4: {
      check(text.rfind("%PDF-", 0) == 0 && text.find("%%EOF") != std::string::npos);
      if (runs % 64 == 1) {
        const fs::path pdf = folder() / "report.pdf";
        std::ofstream(pdf, std::ios::binary) << text;
        check(pdfPages(pdf) >= 2);  // the summary, the chart, the schedule
      }
      break;
    }
    case 5:
      check(contentsOf(chart).find("</svg>") != std::string::npos);
      break;
    case 6:
      check(contentsOf(chart).rfind("\x89PNG", 0) == 0);
      break;
    default:
      check(!text.empty());
  }
  return 0;
}
