// kvcalc's batch runner on any file: its header, lines of any cells, blank and overlong lines, in CSV or JSON,
// with the rate asked or not and the inputs kept or not, on one job and on several. Whatever the lines, the
// results are one a loan line in the input's order, the same bytes on every number of jobs, and JSON that reads
// back as an array of as many.
//
// Input: byte 0 the options (format, --apr, --keep-inputs, jobs), the rest the batch file.

#include "batch.hpp"
#include "resident_modules.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using namespace kv::kvcalc;

void check(bool ok) {
  if (!ok) std::abort();
}

std::string run(std::string_view file, BatchOptions options, int& status) {
  std::istringstream in{std::string(file)};
  std::ostringstream out, err;
  status = runBatch(in, "fuzz.csv", options, out, err);
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("KORVALD_MODULE_PATH", KV_BIN_DIR, 1);
  keepModulesLoaded(KV_BIN_DIR);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 4096) return -1;
  BatchOptions options;
  options.format = (data[0] & 1) != 0 ? BatchFormat::Json : BatchFormat::Csv;
  options.apr = (data[0] & 2) != 0;
  options.keepInputs = (data[0] & 4) != 0;
  const std::string_view file(reinterpret_cast<const char*>(data + 1), size - 1);
  options.jobs = 1;
  int one = 0;
  const std::string alone = run(file, options, one);
  options.jobs = 2 + (data[0] >> 3) % 3;
  int many = 0;
  const std::string together = run(file, options, many);
  check(alone == together && one == many);
  check(one == 0 || one == 1 || one == 2);
  if (options.format == BatchFormat::Json && !alone.empty()) {
    const nlohmann::json results = nlohmann::json::parse(alone, nullptr, false);
    check(results.is_array());
    long previous = 0;
    for (const auto& r : results) {
      check(r.is_object() && r.contains("line") && r["line"].is_number_integer());
      check(r["line"].get<long>() > previous);  // in the input's order
      previous = r["line"].get<long>();
    }
  }
  return 0;
}
