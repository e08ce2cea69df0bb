#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(cmake ninja-build g++ libboost-dev libncurses-dev googletest libgtest-dev libgmock-dev
          libbenchmark-dev libcli11-dev nlohmann-json3-dev clang libclang-rt-14-dev tmux
          libcairo2-dev libfontconfig-dev fonts-dejavu-core poppler-utils clang-format
          python3 python3-venv python3-setuptools python3-wheel python3-pytest python3-pandas python3-dask
          python3-distributed python3-matplotlib python3-numpy python3-hypothesis)
# one query for all of them keeps a second start quick; a package dpkg has never heard of is missing too
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | awk '/ install ok installed$/ {print $1}' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qxF -- "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing ${#missing[@]} Debian packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
echo "apt-get update"
"${sudo[@]}" apt-get update -qq
# apt's own progress lines show what is fetched and unpacked
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}" </dev/null
