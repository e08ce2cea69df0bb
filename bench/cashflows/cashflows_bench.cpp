// One loan's projected cash flows against the engine's schedule they follow: a 360-month fixed loan through
// KORVALD1 (the schedule, as kvcalc computes it), then its projection under a scenario of every assumption.
#include "cashflow_terms.hpp"
#include "loan_file_reader.hpp"
#include "loan_run.hpp"

#include "loan/results.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace kv::kvcalc;

struct Computed {
  std::unique_ptr<LoanSheet> sheet;
  kv::loan::Results result;
};

// Points KORVALD_MODULE_PATH at the build's own binaries before the load; the final 1 makes setenv
// replace a value inherited from the shell. A failed load aborts the process, since no benchmark
// here can run without the engine.
EngineModules modules() {
  setenv("KORVALD_MODULE_PATH", KV_BIN_DIR, 1);
  std::string error;
  std::optional<EngineModules> m = EngineModules::load(error);
  if (!m) std::abort();
  return std::move(*m);
}

// Builds the loan from option text through parseLoanInput, the way a user's options arrive, so
// only the amount varies: 7.5 percent over 360 months is fixed here.
std::unique_ptr<LoanSheet> sheetOf(const char* amount) {
  OptionValues values{{"amount", {amount}}, {"rate", {"7.5"}}, {"term", {"360"}}};
  Checked<kv::loan::GivenLoan> input = parseLoanInput(values, LoanFileNames::AnyPath);
  Checked<std::unique_ptr<LoanSheet>> sheet = buildLoanSheet(input.value(), "");
  return std::move(sheet.value());
}

// Expands five assumptions into rates for kProjectionPeriods once, so callers can keep that work
// out of their timed loops. A true result from scenarioRates means failure and aborts.
kv::loan::ScenarioRates everyAssumption() {
  CashFlowScenario s;
  for (const auto& [term, text] :
       {std::pair{"psa", "150"}, {"cdr", "1"}, {"severity", "35"}, {"lag", "6"}, {"fee", "0.25"}})
    setScenarioTerm(term, text, s);
  kv::loan::ScenarioRates rates;
  if (kv::loan::scenarioRates(s.scenario, kProjectionPeriods, rates)) std::abort();
  return rates;
}

// Google Benchmark times only the loop over state, so loading the engine and building the sheet
// are not counted, here and in the benchmarks below.
void BM_EngineSchedule(benchmark::State& state) {
  EngineModules m = modules();
  std::unique_ptr<LoanSheet> loan = sheetOf("100000");
  for (auto _ : state) {
    Checked<kv::loan::Results> r = computeLoan(*loan, m);
    benchmark::DoNotOptimize(r);
  }
}

// KORVALD1 alone on the loan's filled request: the engine's schedule the projection is held against
void BM_EngineCall(benchmark::State& state) {
  EngineModules m = modules();
  std::unique_ptr<LoanSheet> loan = sheetOf("100000");
  // Run for its side effect: it leaves the filled request in the loan's record, which the next
  // line takes as a local for the engine to work on.
  computeLoan(*loan, m).value();
  auto request = loan->record.request;
  for (auto _ : state) {
    m.callEngine(request.data());
    benchmark::DoNotOptimize(request);
  }
}

// The schedule and the rates are ready before the loop, which leaves projectLoan alone to be
// timed.
void BM_Projection(benchmark::State& state) {
  EngineModules m = modules();
  std::unique_ptr<LoanSheet> loan = sheetOf("100000");
  const kv::loan::Results result = computeLoan(*loan, m).value();
  const kv::loan::ScenarioRates rates = everyAssumption();
  for (auto _ : state) {
    Checked<std::vector<kv::loan::CashFlowRow>> rows = projectLoan(*loan, result, rates);
    benchmark::DoNotOptimize(rows);
  }
}

void BM_ReadSchedule(benchmark::State& state) {
  EngineModules m = modules();
  std::unique_ptr<LoanSheet> loan = sheetOf("100000");
  const kv::loan::Results result = computeLoan(*loan, m).value();
  for (auto _ : state) {
    auto periods = scheduleOf(result);
    benchmark::DoNotOptimize(periods);
  }
}

void BM_ProjectionOfTheReadSchedule(benchmark::State& state) {
  EngineModules m = modules();
  std::unique_ptr<LoanSheet> loan = sheetOf("100000");
  const kv::loan::Results result = computeLoan(*loan, m).value();
  const auto periods = scheduleOf(result);
  const kv::loan::ScenarioRates rates = everyAssumption();
  for (auto _ : state) {
    // The balance is in cents and must agree with the amount given to sheetOf: 100000 dollars
    // times 100 is 10000000.
    auto rows = kv::loan::projectCashFlows(periods, 10000000, rates);
    benchmark::DoNotOptimize(rows);
  }
}

void BM_ProjectionAtNoPrepayment(benchmark::State& state) {
  EngineModules m = modules();
  std::unique_ptr<LoanSheet> loan = sheetOf("100000");
  const kv::loan::Results result = computeLoan(*loan, m).value();
  kv::loan::ScenarioRates rates;
  // A default Scenario, with no term set, gives the rates to compare with BM_Projection's five
  // assumptions.
  kv::loan::scenarioRates(kv::loan::Scenario{}, kProjectionPeriods, rates);
  for (auto _ : state) {
    Checked<std::vector<kv::loan::CashFlowRow>> rows = projectLoan(*loan, result, rates);
    benchmark::DoNotOptimize(rows);
  }
}

void BM_ScenarioRates(benchmark::State& state) {
  CashFlowScenario s;
  setScenarioTerm("psa", "150", s);
  setScenarioTerm("cdr", "1", s);
  for (auto _ : state) {
    // Declared inside the loop so that each iteration fills a fresh object; its construction is
    // part of the measured time.
    kv::loan::ScenarioRates rates;
    benchmark::DoNotOptimize(kv::loan::scenarioRates(s.scenario, kProjectionPeriods, rates));
  }
}

}  // namespace

BENCHMARK(BM_EngineSchedule);
BENCHMARK(BM_EngineCall);
BENCHMARK(BM_Projection);
BENCHMARK(BM_ProjectionAtNoPrepayment);
BENCHMARK(BM_ReadSchedule);
BENCHMARK(BM_ProjectionOfTheReadSchedule);
BENCHMARK(BM_ScenarioRates);
BENCHMARK_MAIN();
