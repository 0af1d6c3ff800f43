#!/bin/bash
# fuzz.sh [SECONDS]: runs every fuzz target for a while (default 60 s each),
# keeping what it finds in build-fuzz/fuzz-work. Findings: fix them and add the
# input to fuzz/corpus/<target>/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DKESTRUNE_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-fuzz" -j "$(nproc)"
for target in "$root"/build-fuzz/fuzz/fuzz_*; do
    name=$(basename "$target"); name=${name#fuzz_}
    mkdir -p "$root/build-fuzz/fuzz-work/$name"
    echo "== $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -max_len=4096 "$root/build-fuzz/fuzz-work/$name" "$root/fuzz/corpus/$name" 2>&1 | tail -3
done
