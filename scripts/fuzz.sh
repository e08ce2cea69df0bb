#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan into build-fuzz/ and runs each for a bounded time
# (KV_FUZZ_SECONDS, 8 by default) from its committed seeds in fuzz/corpus/<name>/, printing the coverage it
# reached. Skipped when clang's fuzzer runtime is absent. A crash fails the run; its input stays in
# build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${KV_FUZZ_SECONDS:-8}
# fontconfig keeps a little of what it read once per process, as under scripts/sanitize.sh
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: skipped (clang's libFuzzer runtime is not installed)"
  exit 0
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKV_FUZZ=ON -DKV_SANITIZE=ON -DKV_TESTS=OFF -DKV_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz

# The engine seeds are written by a tool from the loan kinds; the committed ones must be what it writes.
rm -rf build-fuzz/engine_record_seeds
build-fuzz/fuzzers/tools/engine_record_seeds build-fuzz/engine_record_seeds
if ! diff -r -q build-fuzz/engine_record_seeds fuzz/corpus/engine_record; then
  echo "fuzz: fuzz/corpus/engine_record differs from what engine_record_seeds writes; rewrite it with"
  echo "      rm -r fuzz/corpus/engine_record && build-fuzz/fuzzers/tools/engine_record_seeds fuzz/corpus/engine_record"
  exit 1
fi

# Options a target needs beyond the common ones.
options_for() {
  case "$1" in
    engine_record) echo "-max_len=16473" ;;  # the whole request record
    engine_extras) echo "-max_len=16634" ;;  # eight extras and the whole record
    worksheet_keys) echo "-max_len=600" ;;   # a loan and a few hundred keys
    terminal_bytes) echo "-max_len=512" ;;   # chunks and pauses: about a second of typing
    documents) echo "-max_len=64" ;;         # one loan's terms and the format
    batch_runner) echo "-max_len=4096" ;;    # a header and some dozens of lines
    printer_settings) echo "-max_len=1024" ;; # five settings, a typed name and a short report
    *) echo "" ;;
  esac
}

mkdir -p build-fuzz/crashes
status=0
for target in build-fuzz/fuzzers/*_fuzz; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target" _fuzz)
  seeds=fuzz/corpus/$name
  if [ ! -d "$seeds" ]; then
    echo "fuzz: $name has no seed folder $seeds"
    status=1
    continue
  fi
  work=build-fuzz/corpus/$name
  mkdir -p "$work"
  log=build-fuzz/$name.log
  # shellcheck disable=SC2046
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 $(options_for "$name") \
        -artifact_prefix="$PWD"/build-fuzz/crashes/"$name"- "$work" "$seeds" >"$log" 2>&1; then
    echo "fuzz: $name FAILED, input kept in build-fuzz/crashes/"; tail -40 "$log"
    status=1
    continue
  fi
  # libFuzzer's last line: "#RUNS DONE cov: N ft: N corp: N/Nb lim: N exec/s: N rss: NMb"
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 || true)
  runs=$(sed -E 's/^#([0-9]+).*/\1/' <<<"$done_line")
  echo "fuzz: $name ${seconds}s: $(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9]+[a-zA-Z]*' <<<"$done_line" || true), $runs runs"
done
# The Python package's conversions (hypothesis) over the checkout's libkorvald.so, seed after seed for as long.
if [ -f build/bin/libkorvald.so ] && /usr/bin/python3 -c "import hypothesis" 2>/dev/null; then
  examples=0
  seed=0
  end=$((SECONDS + seconds))
  while [ $SECONDS -lt $end ]; do
    seed=$((seed + 1))
    if ! PYTHONPATH=python KORVALD_LIBRARY=build/bin/libkorvald.so KORVALD_BUILD_BIN=build/bin \
        PYTHONDONTWRITEBYTECODE=1 KV_HYPOTHESIS_EXAMPLES=200 /usr/bin/python3 -m pytest -q -p no:cacheprovider \
        -p no:logging --hypothesis-seed="$seed" python/tests/test_conversions.py >build-fuzz/python.log 2>&1; then
      echo "fuzz: python conversions FAILED (seed $seed)"; tail -40 build-fuzz/python.log
      status=1
      break
    fi
    examples=$((examples + 4 * 200))
  done
  echo "fuzz: python conversions ${seconds}s: $seed seeds, about $examples examples"
fi
[ $status -eq 0 ] && echo "fuzz: every target ran clean"
exit $status
