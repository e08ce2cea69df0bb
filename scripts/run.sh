#!/usr/bin/env bash
# Builds the program and starts it in this terminal, in a working folder of its own: $KORVALD_HOME, else
# ~/korvald, made on first use. Loan files and the report land there, not in the source tree; the help and
# factor files are found beside the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/build.sh >/dev/null
home="${KORVALD_HOME:-}"
if [ -z "$home" ]; then
  if [ -z "${HOME:-}" ]; then
    echo "run.sh: neither KORVALD_HOME nor HOME is set, so there is no working folder" >&2
    exit 1
  fi
  home="$HOME/korvald"
fi
# a new folder is private: loan files hold borrowers' figures
[ -d "$home" ] || mkdir -p -m 700 -- "$home"
cd -- "$home"
exec "$root/build/bin/KORVALD"
