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

echo "== cross build for 32-bit Windows"
"$root/scripts/build.sh" "$root/build"

# Every Wine test in each Windows configuration, each in a fresh prefix
# (scripts/wine-env.sh); KT_WINE_CONFIGS="win32 ..." runs a choice of them.
export KT_WINE_SETUP="$root/tests/wine-setup.sh"
declare -A described=(
    [win7-64]="64-bit prefix reporting Windows 7"
    [win10-64]="64-bit prefix reporting Windows 10"
    [win32]="32-bit prefix (WINEARCH=win32) reporting Windows 7"
)
summary=()
failed=()
for config in ${KT_WINE_CONFIGS:-win7-64 win10-64 win32}; do
    [ -n "${described[$config]:-}" ] || { echo "test.sh: unknown Wine configuration $config" >&2; exit 2; }
    echo "== tests under Wine: $config, ${described[$config]}"
    started=$SECONDS
    if KT_WINE_CONFIG=$config "$root/scripts/wine-env.sh" \
        ctest --test-dir "$root/build" --output-on-failure --timeout 900 "$@"; then
        outcome=passed
    else
        outcome=FAILED
        failed+=("$config")
    fi
    summary+=("$(printf '%-9s %-6s in %4d s  (%s)' "$config" "$outcome" $((SECONDS - started)) "${described[$config]}")")
done

echo "== Wine configurations"
printf '  %s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "tests failed under: ${failed[*]}"
    exit 1
fi
