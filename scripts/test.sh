#!/bin/bash
# test.sh: installs what is missing, builds everything, and runs every test:
# the pure-logic tests natively, then all tests under Wine in three Windows
# configurations; a summary names each one's outcome.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

echo "== native build of the pure logic"
cmake -S "$root" -B "$root/build-native" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-native" -j "$(nproc)"
ctest --test-dir "$root/build-native" --output-on-failure

echo "== fuzz targets of the pure logic (short runs)"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DKESTRUNE_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-fuzz" -j "$(nproc)"
ctest --test-dir "$root/build-fuzz" --output-on-failure

"$root/scripts/test-wine.sh" "$@"
