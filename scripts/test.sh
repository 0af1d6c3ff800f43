#!/bin/bash
# test.sh: installs what is missing, builds everything, and runs every test:
# the pure-logic tests natively, then all tests under Wine.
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

echo "== cross build for 32-bit Windows"
"$root/scripts/build.sh" "$root/build"

echo "== tests under Wine"
export KT_WINE_SETUP="$root/tests/wine-setup.sh"
"$root/scripts/wine-env.sh" ctest --test-dir "$root/build" --output-on-failure --timeout 900 "$@"
