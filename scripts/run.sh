#!/usr/bin/env bash
# Builds what the program needs (the program, its modules, the help and factor files, kvcalc) and starts it in
# this terminal, in a working folder of its own: $KORVALD_HOME, else ~/korvald, made on first use. Loan files
# and the report land there, not in the source tree; the help and factor files are found beside the program.
# The tests and benchmarks are left to scripts/test.sh, which builds everything into the same build/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
home="${KORVALD_HOME:-}"
if [ -z "$home" ]; then
  if [ -z "${HOME:-}" ]; then
    echo "run.sh: neither KORVALD_HOME nor HOME is set, so there is no working folder" >&2
    exit 1
  fi
  home="$HOME/korvald"
fi

echo "run.sh: checking the Debian packages the build needs"
bash scripts/setup.sh
# configured once, with the options scripts/build.sh gives, so that the test command later builds on it;
# ninja configures again by itself when a CMakeLists.txt changes
if [ ! -f build/build.ninja ]; then
  echo "run.sh: configuring build/"
  cmake -S . -B build -G Ninja -DKV_WERROR=ON >/dev/null
fi
echo "run.sh: building the program (the first build takes a few minutes; later ones only what changed)"
cmake --build build --target KORVALD KORVALD1 KORVALD2 KORVALD3 korvald_001 korvald_002 kvcalc

# a new folder is private: loan files hold borrowers' figures
[ -d "$home" ] || mkdir -p -m 700 -- "$home"
cd -- "$home"
exec "$root/build/bin/KORVALD"
