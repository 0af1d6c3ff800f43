#!/bin/bash
# run.sh: the wipe benchmark, run by hand (never by CI). Builds the library
# and the bench host, then measures in a scratch Wine environment, side by
# side, in one run:
#  - Kestrune2 with 7 rounds on one 64 MiB file, against dd writing the same
#    21 x 64 MiB with synchronous 64 KiB writes to the same file system (the
#    storage's own limit), and against shred -n 21 on a copy of the file;
#  - the bytes the storage received during the Kestrune2 run, against
#    21 x 64 MiB;
#  - 2,000 files of 4 KiB with 1 round, against shred -u -n 3: cost per file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$root/build"

bench="$root/build/bench"
mkdir -p "$bench"
cp "$root/build/dist/"*.dll "$bench/"
i686-w64-mingw32-g++-posix -O2 -Wall -Wextra -static -std=c++17 -I"$root/include" \
    "$root/bench/bench_host.cpp" "$root/bench/call_profile.cpp" "$root/build/dist/lib/libKestrune.dll.a" \
    -o "$bench/kbench.exe"
gcc -O2 -Wall -Wextra -std=c11 "$root/bench/native_floor.c" -o "$bench/native_floor"

export KT_WINE_SETUP="$root/tests/wine-setup.sh"
exec "$root/scripts/wine-env.sh" "$root/bench/steps.sh" "$bench"
