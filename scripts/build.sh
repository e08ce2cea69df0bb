#!/usr/bin/env bash
# Configures and builds into build/ (the program, its modules, data files, tests, benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DKV_WERROR=ON >/dev/null
cmake --build build
