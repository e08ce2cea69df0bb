// Engine costs as a caller sees them: every loan kind through KORVALD1 loaded by name, with the real
// services and factor file beside it, the record placed at several offsets past a 4,096-byte boundary.
// A plain 128-bit loop of the fixed loan's payment and schedule is the floor to measure against, and the
// summary at the end gives each kind's cost as a multiple of the fixed loan's request "B".
#include "baseline.hpp"
#include "loan_kinds.hpp"
#include "placed_record.hpp"

#include "loader/module_loader.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using kv::bench::kPage;
using kv::bench::LoanKind;
using kv::bench::PlacedRecord;
using kv::bench::Record;
namespace rq = kv::bench::rq;

constexpr std::size_t kOffsets[] = {0, 8, 64, 2048};

const kv::loader::Module& engineModule() {
  static const kv::loader::Module module = kv::loader::Module::load("KORVALD1", {KV_BIN_DIR});
  return module;
}

// The record as sent is copied in before every call, as a caller sends a fresh request. The copy's
// source sits half a page away from its target, so the copy itself never runs into 4K aliasing.
void copyOnly(benchmark::State& state, const Record& sent, std::size_t offset) {
  PlacedRecord source((offset + kPage / 2) % kPage), target(offset);
  std::memcpy(source.data(), sent.data(), sent.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), sent.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
}

void throughModule(benchmark::State& state, const Record& sent, std::size_t offset) {
  const auto& module = engineModule();
  PlacedRecord source((offset + kPage / 2) % kPage), target(offset);
  std::memcpy(source.data(), sent.data(), sent.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), sent.size());
    module.call(target.data());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
}

// Loaded for the call and closed after it, as the program does for each computation.
void loadedPerCall(benchmark::State& state, const Record& sent) {
  for (auto _ : state) {
    const auto module = kv::loader::Module::load("KORVALD1", {KV_BIN_DIR});
    if (!module) {
      state.SkipWithError(module.error().c_str());
      return;
    }
    Record r = sent;
    module.call(r.data());
    benchmark::DoNotOptimize(r);
  }
}

void baseline128(benchmark::State& state) {
  kv::bench::Baseline128 out;
  for (auto _ : state) {
    kv::bench::baseline128(out);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}

void baseline64(benchmark::State& state) {
  kv::bench::Baseline64 out;
  for (auto _ : state) {
    kv::bench::baseline64(out);
    benchmark::DoNotOptimize(out);
    benchmark::ClobberMemory();
  }
}

// The periods a computed record's schedule runs: the sum of its payment stream's counts.
std::int64_t periodsOf(const Record& r) {
  const kv::ConstBytes bytes(r);
  const std::int64_t groups = read(bytes, rq::streamCount).units();
  std::int64_t periods = 0;
  for (std::size_t k = 1; k <= rq::paymentStream.count && static_cast<std::int64_t>(k) <= groups; ++k)
    periods += read(bytes, rq::paymentStream.at(k, rq::stream_row::count)).units();
  return periods;
}

// Before anything is timed: every kind computes a payment, and the same bytes at every offset. A kind
// whose payment comes back zero would time a failed look-up rather than the loan. Each kind's periods are kept.
bool everyKindComputes(const std::vector<LoanKind>& kinds, std::map<std::string, std::int64_t>& periods) {
  const auto& module = engineModule();
  if (!module) {
    std::fprintf(stderr, "engine_bench: %s\n", module.error().c_str());
    return false;
  }
  bool ok = true;
  for (const LoanKind& kind : kinds) {
    Record first{};
    for (std::size_t offset : kOffsets) {
      PlacedRecord place(offset);
      std::memcpy(place.data(), kind.record.data(), kind.record.size());
      module.call(place.data());
      Record result;
      std::memcpy(result.data(), place.data(), result.size());
      if (offset == kOffsets[0]) {
        first = result;
      } else if (result != first) {
        std::fprintf(stderr, "engine_bench: %.*s computes other bytes at offset %zu than at offset 0\n",
                     static_cast<int>(kind.name.size()), kind.name.data(), offset);
        ok = false;
      }
    }
    periods[std::string(kind.name)] = periodsOf(first);
    if (read(kv::ConstBytes(first), rq::payment).isZero()) {
      std::fprintf(stderr,
                   "engine_bench: %.*s computes a zero payment (is there a readable KORVALD.002 in the current "
                   "directory or beside KORVALD2.so?)\n",
                   static_cast<int>(kind.name.size()), kind.name.data());
      ok = false;
    }
  }
  return ok;
}

// The loops measured against must be the fixed loan itself: their payment, principal, interest and balance are the
// engine's in every row but the last (where the engine settles the few cents the naive loop leaves); their premium
// is each month's, which the engine levels over the year. A loop that paid the loan off early would time a handful
// of periods and make every multiple of it meaningless.
template <class Loop>
bool baselineIsTheLoan(const char* name, const Loop& loop, const Record& engine) {
  namespace sr = rq::schedule_row;
  const kv::ConstBytes bytes(engine);
  for (std::size_t k = 1; k < rq::schedule.count; ++k) {
    const long long* row = &loop.rows[5 * (k - 1)];
    const bool last = k + 1 > loop.rows.size() / 5 || loop.rows[5 * k + 4] == 0;
    if (last) return true;
    const long long engineRow[] = {
        read(bytes, rq::schedule.at(k, sr::principal)).units(), read(bytes, rq::schedule.at(k, sr::interest)).units(),
        read(bytes, rq::schedule.at(k, sr::insurance)).units(), read(bytes, rq::schedule.at(k, sr::balance)).units(),
        read(bytes, rq::schedule.at(k, sr::payment)).units()};
    if (row[0] != engineRow[0] || row[1] != engineRow[1] || row[3] != engineRow[3] || row[4] != engineRow[4]) {
      std::fprintf(stderr,
                   "engine_bench: %s is not the fixed loan: period %zu is %lld %lld %lld %lld %lld, the engine's "
                   "%lld %lld %lld %lld %lld\n",
                   name, k, row[0], row[1], row[2], row[3], row[4], engineRow[0], engineRow[1], engineRow[2],
                   engineRow[3], engineRow[4]);
      return false;
    }
  }
  return true;
}

bool baselinesAreTheLoan(const Record& sent) {
  Record engine = sent;
  engineModule().call(engine.data());
  static kv::bench::Baseline64 narrow;
  static kv::bench::Baseline128 wide;
  kv::bench::baseline64(narrow);
  kv::bench::baseline128(wide);
  const bool narrowOk = baselineIsTheLoan("baseline64", narrow, engine);
  return baselineIsTheLoan("baseline128", wide, engine) && narrowOk;
}

struct Place {
  std::string kind;
  std::size_t offset;
};

/// The console output as usual, and each engine run's time kept for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // in colour on a terminal only, so that a saved run reads as plain text
  SummaryReporter(std::map<std::string, Place> places, std::map<std::string, std::int64_t> periods)
      : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular), places_(std::move(places)),
        periods_(std::move(periods)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      // with repetitions, the median stands for the kind; without, the one run
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = run.run_name.function_name;
      const double micros = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMicrosecond) /
                            benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (name == "baseline128") baseline_ = micros;
      if (name == "baseline64") baseline64_ = micros;
      const auto place = places_.find(name);
      if (place == places_.end()) continue;
      if (median || !times_.contains({place->second.kind, place->second.offset})) {
        times_[{place->second.kind, place->second.offset}] = micros;
      }
      if (std::find(order_.begin(), order_.end(), place->second.kind) == order_.end()) {
        order_.push_back(place->second.kind);
      }
    }
  }

  /// One line a kind: its time at each offset and the multiple of "B" (the fixed loan) at that offset; then the
  /// periods it runs and its least time a period as a multiple of fixed-B's least time a period.
  void printSummary() const {
    if (order_.empty()) return;
    std::printf("\nmicroseconds a call through KORVALD1, and the multiple of fixed-B at the same offset\n");
    std::printf("%-22s", "kind \\ offset");
    for (std::size_t offset : kOffsets) std::printf("%20zu", offset);
    std::printf("%9s%14s\n", "periods", "a period (x)");
    for (const std::string& kind : order_) {
      std::printf("%-22s", kind.c_str());
      for (std::size_t offset : kOffsets) {
        const auto t = times_.find({kind, offset});
        const auto b = times_.find({"fixed-B", offset});
        if (t == times_.end()) {
          std::printf("%20s", "-");
        } else if (b == times_.end()) {
          std::printf("%11.1f        ", t->second);
        } else {
          std::printf("%11.1f (%5.2fx)", t->second, t->second / b->second);
        }
      }
      const auto periods = periods_.find(kind);
      const auto bPeriods = periods_.find("fixed-B");
      const double least = leastTime(kind), bLeast = leastTime("fixed-B");
      if (periods != periods_.end() && bPeriods != periods_.end() && periods->second > 0 && least > 0 && bLeast > 0)
        std::printf("%9lld%14.2f", static_cast<long long>(periods->second),
                    (least / static_cast<double>(periods->second)) / (bLeast / static_cast<double>(bPeriods->second)));
      std::printf("\n");
    }
    if (baseline_ > 0) std::printf("%-22s%11.1f\n", "baseline128", baseline_);
    const auto b = times_.find({"fixed-B", 0});
    if (baseline64_ > 0 && b != times_.end())
      std::printf("%-22s%11.1f  (fixed-B at offset 0: %.2fx)\n", "baseline64", baseline64_, b->second / baseline64_);
  }

 private:
  double leastTime(const std::string& kind) const {
    double least = 0;
    for (std::size_t offset : kOffsets) {
      const auto t = times_.find({kind, offset});
      if (t != times_.end() && (least == 0 || t->second < least)) least = t->second;
    }
    return least;
  }

  std::map<std::string, Place> places_;
  std::map<std::string, std::int64_t> periods_;
  std::map<std::pair<std::string, std::size_t>, double> times_;
  std::vector<std::string> order_;
  double baseline_ = 0, baseline64_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  static const std::vector<LoanKind> kinds = kv::bench::loanKinds();
  std::map<std::string, std::int64_t> periods;
  if (!everyKindComputes(kinds, periods) || !baselinesAreTheLoan(kinds.front().record)) return 1;

  std::map<std::string, Place> places;
  benchmark::RegisterBenchmark("baseline128", baseline128)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("baseline64", baseline64)->Unit(benchmark::kMicrosecond);
  for (std::size_t offset : kOffsets) {
    const std::string name = "copy-record/offset:" + std::to_string(offset);
    benchmark::RegisterBenchmark(name.c_str(), copyOnly, kinds.front().record, offset)->Unit(benchmark::kMicrosecond);
    places[name] = {"copy-record", offset};
  }
  for (const LoanKind& kind : kinds) {
    for (std::size_t offset : kOffsets) {
      const std::string name = "KORVALD1/" + std::string(kind.name) + "/offset:" + std::to_string(offset);
      benchmark::RegisterBenchmark(name.c_str(), throughModule, kind.record, offset)->Unit(benchmark::kMicrosecond);
      places[name] = {std::string(kind.name), offset};
    }
  }
  benchmark::RegisterBenchmark("KORVALD1-loaded-per-call/fixed-B", loadedPerCall, kinds.front().record)
      ->Unit(benchmark::kMicrosecond);

  SummaryReporter reporter(places, periods);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printSummary();
  benchmark::Shutdown();
  return 0;
}
