// kvcalc's batch mode: loans per second for 360-period fixed-rate loans with the annual percentage rate
// (request "A"), the whole way from the CSV text through the engine module to the result lines.
#include "batch.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <thread>

namespace {

using namespace kv::kvcalc;

// Rates on the eighth-percent grid, so that the search starts from a different rate on every line.
std::string fixedLoans(int count, bool apr) {
  std::ostringstream csv;
  csv << "amount,rate,term,apr,prepaid-finance-charge,loan-date,first-payment\n";
  for (int i = 0; i < count; ++i) {
    const int eighths = 48 + i % 64;  // 6.000 % to 13.875 %
    csv << 50000 + 1000 * (i % 200) << ',' << eighths / 8 << '.' << (eighths % 8) * 125 << ",360,"
        << (apr ? "yes,1500,010190,021490" : "no,,,") << '\n';
  }
  return csv.str();
}

class Discard : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void batch(benchmark::State& state, bool apr) {
  constexpr int kLoans = 2000;
  const std::string csv = fixedLoans(kLoans, apr);
  BatchOptions options;
  options.jobs = static_cast<unsigned>(state.range(0));
  options.apr = apr;
  Discard discard;
  std::ostream out(&discard), err(&discard);
  for (auto _ : state) {
    std::istringstream in(csv);
    const int status = runBatch(in, "bench", options, out, err);
    if (status != 0) state.SkipWithError("the batch failed");
  }
  state.SetItemsProcessed(state.iterations() * kLoans);
  state.counters["loans/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kLoans), benchmark::Counter::kIsRate);
}

void threadCounts(benchmark::internal::Benchmark* b) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int jobs = 1; jobs < cores; jobs *= 2) b->Arg(jobs);
  b->Arg(cores);
}

void BM_BatchFixed360Apr(benchmark::State& state) { batch(state, true); }
void BM_BatchFixed360(benchmark::State& state) { batch(state, false); }

BENCHMARK(BM_BatchFixed360Apr)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BatchFixed360)->Apply(threadCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // the engine is loaded by name from the build, as the tool loads it from beside itself
  setenv("KORVALD_MODULE_PATH", KV_BIN_DIR, 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
