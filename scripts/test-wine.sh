#!/bin/bash
# test-wine.sh [CTEST ARGUMENTS]: builds for 32-bit Windows and runs only the
# Wine tests, in three Windows configurations, each in a fresh prefix; a
# summary names each one's outcome. KT_WINE_CONFIGS="win32 ..." runs a
# choice of them; ctest's own arguments (-R REGEX, ...) choose tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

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
