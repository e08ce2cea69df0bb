// Payment and whole-call costs: in process and through the loaded module.
#include "dispatch.hpp"
#include "level_payment.hpp"
#include "loader/module_loader.hpp"
#include "request_layout.hpp"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using namespace kv;
using namespace kv::engine;
namespace rq = kv::engine::request;

std::array<unsigned char, rq::kSize> loanRecord(char code) {
  std::array<unsigned char, rq::kSize> r{};
  writeChar(r, rq::requestCode, code);
  writeText(r, TextField{rq::termMonths.info}, "360");
  writeText(r, TextField{rq::balloonMonths.info}, "000");
  writeText(r, rq::planCode, "03");
  writeChar(r, rq::loanType, ' ');
  writeChar(r, rq::adjustableFlag, ' ');
  write(r, rq::noteRate, rq::Rate::fromUnits(10500));
  write(r, rq::loanAmount, rq::Money::fromUnits(10000000));
  write(r, rq::payment, rq::Money{});
  return r;
}

void levelPayment360(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(levelPayment(rq::Rate::fromUnits(10500), rq::Term::fromUnits(360), rq::Money::fromUnits(10000000)));
}
BENCHMARK(levelPayment360);

void callInProcess(benchmark::State& state) {
  const char code = static_cast<char>(state.range(0));
  NoServices none;
  for (auto _ : state) {
    auto r = loanRecord(code);
    runRequest(r, none);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(callInProcess)->Arg('1')->Arg('B');

void callThroughModule(benchmark::State& state) {
  const char code = static_cast<char>(state.range(0));
  for (auto _ : state) {
    // loaded for each call and closed after it, as the program does
    const auto module = loader::Module::load("KORVALD1", {KV_BIN_DIR});
    if (!module) {
      state.SkipWithError(module.error().c_str());
      return;
    }
    auto r = loanRecord(code);
    module.call(r.data());
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(callThroughModule)->Arg('1')->Arg('B');

}  // namespace

BENCHMARK_MAIN();
