// Two builds' KORVALD1 in one process, their calls interleaved kind by kind, and the least time of each kind's
// batches: a machine whose speed drifts between runs moves both alike, so the ratio of old to new holds.
//   engine_ab OLD_BIN NEW_BIN [KIND...]     every kind when none is named
// The plain 128-bit loop of "B" (baseline.hpp) runs in the same rounds, and "B" of each build is given over it.
#include "baseline.hpp"
#include "loan_kinds.hpp"
#include "placed_record.hpp"

#include "loader/module_loader.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kOffset = 64;  // past a page boundary, as the benchmark's usual place
constexpr int kRounds = 400;
constexpr int kCallsPerBatch = 20;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: engine_ab OLD_BIN NEW_BIN [KIND...]\n");
    return 2;
  }
  const kv::loader::Module modules[2] = {kv::loader::Module::load("KORVALD1", {argv[1]}),
                                         kv::loader::Module::load("KORVALD1", {argv[2]})};
  for (const auto& module : modules) {
    if (!module) {
      std::fprintf(stderr, "engine_ab: %s\n", module.error().c_str());
      return 2;
    }
  }
  std::vector<kv::bench::LoanKind> kinds;
  for (const kv::bench::LoanKind& kind : kv::bench::loanKinds()) {
    bool named = argc == 3;
    for (int k = 3; k < argc; ++k) named |= kind.name == argv[k];
    if (named) kinds.push_back(kind);
  }
  if (kinds.empty()) {
    std::fprintf(stderr, "engine_ab: no such kind\n");
    return 2;
  }
  // the record sent is copied in before each call from half a page away, as the benchmark does
  const kv::bench::PlacedRecord source(kOffset + kv::bench::kPage / 2), target(kOffset);
  std::vector<double> best(2 * kinds.size(), 1e300);
  double baselineBest = 1e300;  // the plain loop of "B", timed in the same rounds
  kv::bench::Baseline128 baselineOut;
  for (int round = 0; round < kRounds; ++round) {
    {
      const auto start = std::chrono::steady_clock::now();
      for (int call = 0; call < kCallsPerBatch; ++call) {
        kv::bench::baseline128(baselineOut);
        asm volatile("" : : "r"(baselineOut.rows.data()) : "memory");  // kept, and formed again each call
      }
      const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
      baselineBest = std::min(baselineBest, took.count() / kCallsPerBatch);
    }
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      const auto& record = kinds[k].record;
      std::memcpy(source.data(), record.data(), record.size());
      for (std::size_t m = 0; m < 2; ++m) {
        const auto start = std::chrono::steady_clock::now();
        for (int call = 0; call < kCallsPerBatch; ++call) {
          std::memcpy(target.data(), source.data(), record.size());
          modules[m].call(target.data());
        }
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        best[2 * k + m] = std::min(best[2 * k + m], took.count() / kCallsPerBatch);
      }
    }
  }
  std::printf("%-22s %10s %10s %8s\n", "kind, us a call", "old", "new", "new/old");
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    std::printf("%-22.*s %10.2f %10.2f %8.3f\n", static_cast<int>(kinds[k].name.size()), kinds[k].name.data(),
                best[2 * k], best[2 * k + 1], best[2 * k + 1] / best[2 * k]);
  }
  std::printf("%-22s %10.2f us\n", "baseline128", baselineBest);
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (kinds[k].name != "fixed-B") continue;
    std::printf("%-22s %10.3f %10.3f\n", "fixed-B / baseline128", best[2 * k] / baselineBest,
                best[2 * k + 1] / baselineBest);
  }
  return 0;
}
