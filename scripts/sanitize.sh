#!/usr/bin/env bash
# Builds the test suite once more with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs it; any report fails the run. Benchmarks and fuzzers are left out to keep it quick.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -G Ninja -DKV_SANITIZE=ON -DKV_BENCH=OFF -DKV_WERROR=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" </dev/null
