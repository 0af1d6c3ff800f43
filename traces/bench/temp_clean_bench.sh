#!/bin/bash
# temp_clean_bench.sh [BUILD_DIR]
# Empties a generated temporary folder of 20,000 files in 2,000 folders with
# DeleteLocalUserTmpFiles (through kestrune-host clean-temp, the folder
# recorded in UserPath.ini) and an identical tree with rm -rf, side by side,
# and prints both times and their ratio. Runs in a scratch Wine environment.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
build=$(cd "$build" && pwd)

if [ -z "${KT_BENCH_INSIDE:-}" ]; then
    [ -x "$build/dist/kestrune-host.exe" ] || "$root/scripts/build.sh" "$build"
    KT_BENCH_INSIDE=1 exec "$root/scripts/wine-env.sh" "$0" "$build"
fi

work=$(mktemp -d /tmp/kestrune-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/host"
cp "$build/dist/kestrune-host.exe" "$build/dist/Kestrune.dll" "$build/dist/Cloakra.dll" "$work/host/"

# 20 folders of 99 folders each: 2,000 folders, 10 files in every one of
# them (no folder holds more than 109 entries).
make_tree() {
    local top=$1 g s f
    local body
    body=$(printf 'temporary data %.0s' {1..8})
    for g in $(seq -w 1 20); do
        mkdir -p "$top/g$g"
        for f in $(seq 0 9); do printf '%s' "$body" >"$top/g$g/file$f.tmp"; done
        for s in $(seq -w 1 99); do
            mkdir "$top/g$g/s$s"
            for f in $(seq 0 9); do printf '%s' "$body" >"$top/g$g/s$s/file$f.tmp"; done
        done
    done
}

echo "generating two identical trees of 20,000 files in 2,000 folders ..."
make_tree "$work/kestrune"
cp -a "$work/kestrune" "$work/rm"
mkdir -p "$work/canary" && echo keep >"$work/canary/keep.txt"
ln -s "$work/canary" "$work/kestrune/link-to-canary"
files=$(find "$work/rm" -type f | wc -l)
folders=$(find "$work/rm" -mindepth 1 -type d | wc -l)
echo "each tree: $files files, $folders folders"

winpath=$(printf 'Z:%s' "$work/kestrune" | tr / '\\')
printf '[Path]\r\nTEMP=%s\r\n' "$winpath" >"$work/host/UserPath.ini"

sync
start=$(date +%s%N)
rm -rf "$work/rm"
end=$(date +%s%N)
rm_ns=$((end - start))

start=$(date +%s%N)
output=$(wine "$work/host/kestrune-host.exe" clean-temp --quiet </dev/null 2>/dev/null | tr -d '\r')
end=$(date +%s%N)
wall_ns=$((end - start))
echo "$output"
call_s=$(sed -n 's/.*files, \([0-9.]*\) s.*/\1/p' <<<"$output")

left=$(find "$work/kestrune" -mindepth 1 -not -name link-to-canary | wc -l)
canary=$(cat "$work/canary/keep.txt")
[ "$left" -eq 0 ] || { echo "FAILED: $left entries left in the cleaned tree" >&2; exit 1; }
[ "$canary" = keep ] || { echo "FAILED: the canary behind the link was touched" >&2; exit 1; }

awk -v rm="$rm_ns" -v call="$call_s" -v wall="$wall_ns" 'BEGIN {
    rms = rm / 1e9; walls = wall / 1e9;
    printf "rm -rf:                             %8.3f s\n", rms;
    printf "DeleteLocalUserTmpFiles (the call): %8.3f s   ratio %.1f x rm -rf\n", call, call / rms;
    printf "kestrune-host clean-temp (process): %8.3f s   ratio %.1f x rm -rf\n", walls, walls / rms;
}'
