#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan into build-fuzz/ and
# runs each for a bounded time from its committed seeds. Skipped when clang's
# fuzzer runtime is absent. A crash fails the run; its input stays in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${KV_FUZZ_SECONDS:-8}

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: skipped (clang's libFuzzer runtime is not installed)"
  exit 0
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKV_FUZZ=ON -DKV_SANITIZE=ON -DKV_TESTS=OFF -DKV_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz

mkdir -p build-fuzz/crashes
status=0
for target in build-fuzz/fuzzers/*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  work=build-fuzz/corpus/$name
  mkdir -p "$work"
  seeds=fuzz/corpus/$name
  [ -d "$seeds" ] || seeds=
  echo "fuzz: $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        -artifact_prefix=build-fuzz/crashes/"$name"- "$work" $seeds >build-fuzz/"$name".log 2>&1; then
    echo "fuzz: $name FAILED, input kept in build-fuzz/crashes/"; tail -40 build-fuzz/"$name".log
    status=1
  fi
done
[ $status -eq 0 ] && echo "fuzz: every target ran clean"
exit $status
