#!/usr/bin/env bash
# Builds everything, checks that the code follows .clang-format, and runs every test: the unit and
# end-to-end tests, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz
# targets for a bounded time when clang's fuzzer runtime is present. The engine built without its kernels is
# compared with the default build on the golden records' random requests (scripts/reference_check.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/format.sh --check
jobs=$(nproc)
ctest --test-dir build --output-on-failure -j "$jobs" </dev/null
bash scripts/reference_check.sh
bash scripts/sanitize.sh
bash scripts/fuzz.sh
