#!/usr/bin/env bash
# Builds everything and runs every test: the unit and end-to-end tests, then
# the fuzz targets for a bounded time when clang's fuzzer runtime is present.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
jobs=$(nproc)
ctest --test-dir build --output-on-failure -j "$jobs" </dev/null
if [ -x scripts/fuzz.sh ]; then bash scripts/fuzz.sh; fi
