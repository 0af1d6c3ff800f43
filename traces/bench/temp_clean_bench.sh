#!/bin/bash
# temp_clean_bench.sh [BUILD_DIR]
# Empties a generated temporary folder of 20,000 files in 2,000 folders with
# DeleteLocalUserTmpFiles (through kestrune-host clean-temp, the folder
# recorded in UserPath.ini) and identical trees with rm -rf, with the native
# floor (bench/native_floor.c: list, clear attributes, delete, remove the
# folder, natively) and with the same calls made under Wine without the
# library, side by side: the tools take turns in each of BENCH_REPEAT
# (default 3) rounds and each figure is the median of its runs. Then one more
# run times each kind of system call of the cleaner (BENCH_PROFILE=0 leaves
# it out). BENCH_BEFORE=DIST (the dist folder of another build) measures that
# build's cleaner in the same runs. Runs in a scratch Wine environment.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
build=$(cd "$build" && pwd)

if [ -z "${KT_BENCH_INSIDE:-}" ]; then
    [ -x "$build/dist/kestrune-host.exe" ] || "$root/scripts/build.sh" "$build"
    mkdir -p "$build/bench"
    cp "$build/dist/"*.dll "$build/bench/"
    i686-w64-mingw32-g++-posix -O2 -Wall -Wextra -static -std=c++17 -I"$root/include" -I"$root" \
        "$root/bench/bench_host.cpp" "$root/bench/call_profile.cpp" "$root/bench/wine_floor.cpp" \
        "$build/dist/lib/libKestrune.dll.a" -o "$build/bench/kbench.exe"
    gcc -O2 -Wall -Wextra -std=c11 "$root/bench/native_floor.c" -o "$build/bench/native_floor"
    KT_BENCH_INSIDE=1 exec "$root/scripts/wine-env.sh" "$0" "$build"
fi

repeat=${BENCH_REPEAT:-3}
work=$(mktemp -d /tmp/kestrune-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/host"
cp "$build/dist/kestrune-host.exe" "$build/dist/Kestrune.dll" "$build/dist/Cloakra.dll" "$work/host/"
if [ -n "${BENCH_BEFORE:-}" ]; then
    mkdir -p "$work/before"
    cp "$build/dist/kestrune-host.exe" "$BENCH_BEFORE/Kestrune.dll" "$BENCH_BEFORE/Cloakra.dll" "$work/before/"
fi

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

echo "generating a tree of 20,000 files in 2,000 folders ..."
make_tree "$work/template"
files=$(find "$work/template" -type f | wc -l)
folders=$(find "$work/template" -mindepth 1 -type d | wc -l)
echo "each tree: $files files, $folders folders; $(nproc) CPUs; load $(cut -d' ' -f1-3 /proc/loadavg)"
mkdir -p "$work/canary" && echo keep >"$work/canary/keep.txt"
fresh() {
    rm -rf "$work/tree"
    cp -a "$work/template" "$work/tree"
    sync
}
now() { date +%s%N; }
seconds_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'; }
field() { sed -n "s/.*$1=\\([^ ]*\\).*/\\1/p" <<<"$2"; }
median() {
    tr ' ' '\n' <<<"$1" | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print -1; exit }
        if (NR % 2) printf "%.3f", v[(NR + 1) / 2]; else printf "%.3f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a >= 0 && b > 0) printf "%.2f", a / b; else print "n/a" }'; }
row() { printf '%-52s %s\n' "$1" "$2"; }
winpath=$(printf 'Z:%s' "$work/tree" | tr / '\\')
printf '[Path]\r\nTEMP=%s\r\n' "$winpath" >"$work/host/UserPath.ini"
[ ! -d "$work/before" ] || cp "$work/host/UserPath.ini" "$work/before/"
cp "$work/host/UserPath.ini" "$build/bench/"

# clean-temp HOST_DIR: the call's seconds (as the host prints them) and the
# whole process's; the tree must be empty but for the link, and the canary
# behind the link untouched.
clean_temp() {
    ln -s "$work/canary" "$work/tree/link-to-canary"
    local start output left
    start=$(now)
    output=$(wine "$1/kestrune-host.exe" clean-temp --quiet </dev/null 2>/dev/null | tr -d '\r')
    process=$(seconds_since "$start")
    call=$(sed -n 's/.*files, \([0-9.]*\) s.*/\1/p' <<<"$output")
    left=$(find "$work/tree" -mindepth 1 -not -name link-to-canary | wc -l)
    [ "$left" -eq 0 ] || { echo "FAILED: $left entries left in the cleaned tree" >&2; exit 1; }
    [ "$(cat "$work/canary/keep.txt")" = keep ] || { echo "FAILED: the canary behind the link was touched" >&2; exit 1; }
}

k_calls="" k_processes="" b_calls="" rm_times="" native_times="" wine_times=""
for run in $(seq "$repeat"); do
    tools=(kestrune rm native wine)
    [ ! -d "$work/before" ] || tools+=(before)
    for i in $(seq 0 $((${#tools[@]} - 1))); do
        fresh
        case ${tools[$(((i + run) % ${#tools[@]}))]} in
        kestrune)
            clean_temp "$work/host"
            k_calls+=" $call"
            k_processes+=" $process"
            ;;
        before)
            clean_temp "$work/before"
            b_calls+=" $call"
            ;;
        rm)
            start=$(now)
            rm -rf "$work/tree"
            rm_times+=" $(seconds_since "$start")"
            ;;
        native)
            native_times+=" $(field seconds "$("$build/bench/native_floor" clean "$work/tree")")"
            ;;
        wine)
            line=$(wine "$build/bench/kbench.exe" floor-clean "$winpath" | tr -d '\r')
            wine_times+=" $(field seconds "$line")"
            ;;
        esac
    done
done

k=$(median "$k_calls")
rm_time=$(median "$rm_times")
native=$(median "$native_times")
winefloor=$(median "$wine_times")
echo
echo "Emptying the temporary folder: $files files in $folders folders (median of $repeat runs, taking turns)"
row "DeleteLocalUserTmpFiles (the call)" "$k s  (runs:$k_calls)"
row "kestrune-host clean-temp (the whole process)" "$(median "$k_processes") s  (runs:$k_processes)"
[ ! -d "$work/before" ] || row "DeleteLocalUserTmpFiles of the earlier build" "$(median "$b_calls") s  (runs:$b_calls)"
row "rm -rf" "$rm_time s  (runs:$rm_times)"
row "native floor: list, attributes, delete, remove" "$native s  (runs:$native_times)"
row "the same calls under Wine, without the library" "$winefloor s  (runs:$wine_times)"
row "  the call / rm -rf (target at most 2.00)" "$(ratio "$k" "$rm_time")"
row "  the call / native floor" "$(ratio "$k" "$native")"
row "  the call / the same calls under Wine" "$(ratio "$k" "$winefloor")"
row "  the same calls under Wine / native floor" "$(ratio "$winefloor" "$native")"
[ ! -d "$work/before" ] || row "  earlier build / rm -rf" "$(ratio "$(median "$b_calls")" "$rm_time")"

if [ "${BENCH_PROFILE:-1}" != 0 ]; then
    echo
    echo "Where one file's time goes (one more run of the cleaner, each kind of system call timed):"
    fresh
    wine "$build/bench/kbench.exe" profile "$files" clean </dev/null | tr -d '\r' | grep -v '^ready$\|^done$'
    [ -z "$(find "$work/tree" -mindepth 1)" ] || { echo "FAILED: the profiled run left entries" >&2; exit 1; }
fi
rm -f "$build/bench/UserPath.ini"
