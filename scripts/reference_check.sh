#!/usr/bin/env bash
# Builds the engine without its kernels (build-reference/, -DKORVALD_KERNELS=OFF: every period, present value and
# row in its reference form alone) and runs the golden records' seeded random requests of every loan kind through
# it and through build/bin, byte for byte: at the usual rates and at 20 to 99.999 % with the annual percentage
# rate, each with and without extra payments. A difference names the request and its kind.
#   bash scripts/reference_check.sh [COUNT]      COUNT requests in each of the four runs (default 40000)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-40000}
cmake -S . -B build-reference -G Ninja -DKORVALD_KERNELS=OFF -DKV_TESTS=OFF -DKV_BENCH=OFF -DKV_WERROR=ON >/dev/null
cmake --build build-reference --target KORVALD1 KORVALD2 KORVALD3 korvald_002 >/dev/null
status=0
for mode in "" "--high-rates" "--extras" "--extras --high-rates"; do
  echo "== kernels against the reference ${mode:-(usual rates)}"
  # the engine's console line of each growing-equity loan past twelve changes is not the comparison's
  # shellcheck disable=SC2086
  build/bench/engine_compare build-reference/bin build/bin 0 "$count" $mode 2> >(grep -v '^APRSUB' >&2) || status=1
done
exit $status
