#!/usr/bin/env bash
# pip install of the package into a fresh virtual environment of Debian's python3, then a loan computed from
# outside the checkout with nothing but the installed package: its copy of the engine beside its library.
set -euo pipefail
python=$1 package=$2 bin=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$package" "$scratch/python"  # pip builds in the tree it is given: not in the checkout
rm -rf "$scratch/python/build" "$scratch/python/tests"
"$python" -m venv --system-site-packages "$scratch/venv"
KORVALD_BUILD_BIN=$bin "$scratch/venv/bin/pip" install -q --no-build-isolation --no-index "$scratch/python"
cd "$scratch"
env -u KORVALD_MODULE_PATH -u KORVALD_LIBRARY -u PYTHONPATH "$scratch/venv/bin/python" -c '
import korvald
assert korvald.__file__.startswith("'"$scratch"'/venv/"), korvald.__file__
r = korvald.compute(amount="100000", rate="10.5", term=360)
assert (str(r.payment), r.final_period) == ("914.74", 360), r
print("installed", korvald.version(), r.payment)
'
