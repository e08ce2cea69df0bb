// Engine costs: the level payment, whole calls in process and through the module entry, and a plain
// 128-bit baseline of the same payment and period arithmetic to measure the whole call against.
#include "dispatch.hpp"
#include "level_payment.hpp"
#include "loader/module_loader.hpp"
#include "request_layout.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using namespace kv;
using namespace kv::engine;
namespace rq = kv::engine::request;
using Record = std::array<unsigned char, rq::kSize>;

struct Step {
  std::int64_t rate, months, amort;
  char basis;
};

Record loanRecord(char code, char type = ' ', char flag = ' ') {
  Record r{};
  writeChar(r, rq::requestCode, code);
  writeText(r, TextField{rq::termMonths.info}, "360");
  writeText(r, TextField{rq::balloonMonths.info}, "000");
  writeText(r, rq::planCode, "03");
  writeChar(r, rq::loanType, type);
  writeChar(r, rq::adjustableFlag, flag);
  write(r, rq::noteRate, rq::Rate::fromUnits(10500));
  write(r, rq::loanAmount, rq::Money::fromUnits(10000000));
  write(r, rq::payment, rq::Money{});
  return r;  // insuranceBasis binary zero: the default premium basis "F"
}

Record adjustableRecord(char code) {
  Record r = loanRecord(code, ' ', 'X');
  write(r, rq::noteRate, rq::Rate::fromUnits(7000));
  write(r, rq::altRate, rq::Rate::fromUnits(10000));
  write(r, rq::altMonths, rq::Months::fromUnits(12));
  write(r, rq::armRateIncreaseCap, rq::Rate::fromUnits(2000));
  write(r, rq::armMaxRate, rq::Rate::fromUnits(12000));
  write(r, rq::armRateFrequency, rq::Months::fromUnits(12));
  write(r, rq::armFirstPaymentChange, rq::Months::fromUnits(13));
  write(r, rq::armPaymentFrequency, rq::Months::fromUnits(12));
  return r;
}

Record buydownRecord() {
  Record r = loanRecord('B', 'C');
  const Step steps[] = {{8500, 12, 360, 'O'}, {9500, 12, 360, 'O'}, {10500, 336, 360, 'O'}};
  for (std::size_t k = 0; k < 3; ++k) {
    write(r, rq::stepRows.at(k + 1, rq::step_row::rate), rq::Rate::fromUnits(steps[k].rate));
    write(r, rq::stepRows.at(k + 1, rq::step_row::rateMonths), rq::Months::fromUnits(steps[k].months));
    write(r, rq::stepRows.at(k + 1, rq::step_row::amortMonths), rq::Months::fromUnits(steps[k].amort));
    writeChar(r, rq::stepRows.at(k + 1, rq::step_row::basis), steps[k].basis);
  }
  return r;
}

Record graduatedRecord() {
  Record r = loanRecord('B', '1');
  write(r, rq::noteRate, rq::Rate::fromUnits(10000));
  return r;
}

enum LoanKind { kFixed1, kFixedB, kBiweekly, kAdjustable, kBuydown, kGraduated, kFixedA, kAdjustableA };

Record recordFor(std::int64_t kind) {
  switch (kind) {
    case kFixed1: return loanRecord('1');
    case kFixedB: return loanRecord('B');
    case kBiweekly: return loanRecord('B', 'B');
    case kAdjustable: return adjustableRecord('B');
    case kBuydown: return buydownRecord();
    case kGraduated: return graduatedRecord();
    case kFixedA: return loanRecord('A');
    default: return adjustableRecord('A');
  }
}

void argNames(benchmark::internal::Benchmark* b) {
  b->ArgName("loan");
  for (int k = kFixed1; k <= kAdjustableA; ++k) b->Arg(k);
}

void levelPayment360(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(levelPayment(rq::Rate::fromUnits(10500), rq::Term::fromUnits(360), rq::Money::fromUnits(10000000)));
}
BENCHMARK(levelPayment360);

// The arithmetic of a 360-period "B" call with premiums, in plain 128-bit integers and nothing else.
void baseline128(benchmark::State& state) {
  __extension__ typedef __int128 I;
  for (auto _ : state) {
    const I rate = 10500, amount = 10000000, insurance = 2500;
    const I i10 = rate * 100000 / 12;
    const I i = (i10 + 5) / 10;
    const I v = I(1000000000000000000LL) / (1000000000 + i);
    I w = v;
    for (int k = 1; k < 360; ++k) w = (w * v / 100000000 + 5) / 10;
    const I d = 1000000000 - w;
    const I f = (i * 10000000000LL / d + 5) / 10;
    const I payment = (amount * f / 1000000 + 5) / 10;
    I balance = amount, totalPaid = 0, totalInsurance = 0;
    std::array<long long, 5 * 360> rows{};
    for (int k = 0; k < 360 && balance > 0; ++k) {
      const I premium = (balance * insurance + 6000000) / 12000000;
      const I interest = (balance * rate * 1000000000000LL / 12 + 50000000000000000LL) / 100000000000000000LL;
      const I principal = payment - interest;
      balance -= principal;
      totalPaid += payment;
      totalInsurance += premium;
      rows[static_cast<std::size_t>(5 * k)] = static_cast<long long>(principal);
      rows[static_cast<std::size_t>(5 * k + 1)] = static_cast<long long>(interest);
      rows[static_cast<std::size_t>(5 * k + 2)] = static_cast<long long>(premium);
      rows[static_cast<std::size_t>(5 * k + 3)] = static_cast<long long>(balance);
      rows[static_cast<std::size_t>(5 * k + 4)] = static_cast<long long>(payment);
    }
    benchmark::DoNotOptimize(rows);
    benchmark::DoNotOptimize(totalPaid);
    benchmark::DoNotOptimize(totalInsurance);
  }
}
BENCHMARK(baseline128);

void callInProcess(benchmark::State& state) {
  NoServices none;
  const Record sent = recordFor(state.range(0));
  for (auto _ : state) {
    Record r = sent;
    runRequest(r, none);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(callInProcess)->Apply(argNames);

// The module loaded once and its entry called as another program would call it.
void callModuleEntry(benchmark::State& state) {
  const auto module = loader::Module::load("KORVALD1", {KV_BIN_DIR});
  if (!module) {
    state.SkipWithError(module.error().c_str());
    return;
  }
  const Record sent = recordFor(state.range(0));
  for (auto _ : state) {
    Record r = sent;
    module.call(r.data());
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(callModuleEntry)->Apply(argNames);

// Loaded for the call and closed after it, as the program does for each computation.
void callLoadedPerCall(benchmark::State& state) {
  const Record sent = recordFor(kFixedB);
  for (auto _ : state) {
    const auto module = loader::Module::load("KORVALD1", {KV_BIN_DIR});
    if (!module) {
      state.SkipWithError(module.error().c_str());
      return;
    }
    Record r = sent;
    module.call(r.data());
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(callLoadedPerCall);

}  // namespace

BENCHMARK_MAIN();
