#!/bin/bash
# run.sh: the wipe benchmark, run by hand (never by CI). Builds the library,
# the bench host and the native floor program, then measures in a scratch
# Wine environment, side by side, in one run (bench/steps.sh):
#  - Kestrune2 with 7 rounds on one 64 MiB file, against the native floor
#    (bench/native_floor.c: the same system calls made natively), dd writing
#    the same 21 x 64 MiB with synchronous 64 KiB writes and shred -n 21;
#    the bytes the storage received during the Kestrune2 run, against
#    21 x 64 MiB;
#  - 2,000 files of 4 KiB with 1 round, per file, against the native floor,
#    the same calls made under Wine without the library, and shred -u -n 3;
#    then where one file's time goes, by kind of system call.
# BENCH_BEFORE=DIST (the dist folder of another build, an earlier commit's)
# measures that build's Kestrune.dll in the same runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$root/build"

bench="$root/build/bench"
mkdir -p "$bench"
cp "$root/build/dist/"*.dll "$bench/"
i686-w64-mingw32-g++-posix -O2 -Wall -Wextra -static -std=c++17 -I"$root/include" -I"$root" \
    "$root/bench/bench_host.cpp" "$root/bench/call_profile.cpp" "$root/bench/wine_floor.cpp" \
    "$root/build/dist/lib/libKestrune.dll.a" -o "$bench/kbench.exe"
gcc -O2 -Wall -Wextra -std=c11 "$root/bench/native_floor.c" -o "$bench/native_floor"

before=""
if [ -n "${BENCH_BEFORE:-}" ]; then
    # The same host beside the other build's library: the exports it calls
    # are the same.
    before="$root/build/bench-before"
    rm -rf "$before"
    mkdir -p "$before"
    cp "$BENCH_BEFORE/"*.dll "$before/"
    cp "$bench/kbench.exe" "$before/"
fi

export KT_WINE_SETUP="$root/tests/wine-setup.sh"
exec "$root/scripts/wine-env.sh" "$root/bench/steps.sh" "$bench" $before
