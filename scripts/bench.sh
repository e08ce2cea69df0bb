#!/usr/bin/env bash
# Builds the benchmarks in both build types into their own folders, RelWithDebInfo as the README builds
# (build-bench-relwithdebinfo/, -O2) and Release as a packager builds (build-bench-release/, -O3), and runs
# the same benchmark program in each.
#   bash scripts/bench.sh                 the engine: every loan kind through KORVALD1, with the summary
#   bash scripts/bench.sh kvcalc          kvcalc's batch mode
#   bash scripts/bench.sh portfolio       korvald.dask.compute_portfolio on a LocalCluster against kvcalc --batch
#                                         (ARGS: --loans N --workers W --partition N --rounds N)
#   bash scripts/bench.sh cashflows       one loan's projected cash flows against the engine's schedule
#   bash scripts/bench.sh cashflow-grid   a scenario grid through korvald.cashflows.project on a LocalCluster
#                                         (ARGS: --loans N --scenarios N --workers W --partition N)
#   bash scripts/bench.sh cpu             CPU a loan of each way into libkorvald.so beside kvcalc --batch
#                                         (ARGS: --loans N --rounds N)
#   bash scripts/bench.sh many            korvald.compute_many's peak memory over many loans (ARGS: --loans N --jobs J)
#   bash scripts/bench.sh engine ARGS...  ARGS go to the benchmark program (e.g. --benchmark_filter=fixed)
set -euo pipefail
cd "$(dirname "$0")/.."
program=engine
if [ $# -gt 0 ] && [[ "$1" != -* ]]; then program=$1; shift; fi
case "$program" in
  engine | kvcalc | portfolio | cashflows | cashflow-grid | cpu | many) ;;
  *) echo "bench: no benchmark '$program' (engine, kvcalc, portfolio, cashflows, cashflow-grid, cpu or many)" >&2; exit 2 ;;
esac
bash scripts/setup.sh

for type in RelWithDebInfo Release; do
  dir=build-bench-$(tr '[:upper:]' '[:lower:]' <<<"$type")
  # no -Werror: at -O3 GCC 12 warns of overlapping copies inside std::string that cannot happen
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" -DKV_TESTS=OFF -DKV_WERROR=OFF >/dev/null
  echo "== $type ($dir)"
  if [ "$program" = portfolio ] || [ "$program" = cpu ]; then
    cmake --build "$dir" --target korvald kvcalc >/dev/null
    script=bench/portfolio/portfolio_bench.py
    [ "$program" = cpu ] && script=bench/portfolio/cpu_bench.py
    KORVALD_LIBRARY="$PWD/$dir/bin/libkorvald.so" KORVALD_BUILD_BIN="$PWD/$dir/bin" /usr/bin/python3 "$script" "$@"
    continue
  fi
  if [ "$program" = many ]; then
    cmake --build "$dir" --target korvald >/dev/null
    KORVALD_LIBRARY="$PWD/$dir/bin/libkorvald.so" /usr/bin/python3 bench/portfolio/many_bench.py "$@"
    continue
  fi
  if [ "$program" = cashflow-grid ]; then
    cmake --build "$dir" --target korvald >/dev/null
    KORVALD_LIBRARY="$PWD/$dir/bin/libkorvald.so" /usr/bin/python3 bench/cashflows/grid_bench.py "$@"
    continue
  fi
  cmake --build "$dir" --target "${program}_bench" >/dev/null
  "$dir/bench/${program}_bench" "$@"
done
