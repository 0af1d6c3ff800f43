#!/bin/bash
# cmake_hosts_test.sh PROJECT DIST TOOLCHAINS WORK
# The small host (PROJECT: tests/contract/cmake_host) configured and built
# through find_package(Kestrune CONFIG) against the package in DIST, once
# with each kind of toolchain, and run under Wine beside what
# kestrune_copy_runtime put there:
#   msvc  clang for the MSVC ABI and lld-link with /SAFESEH: must link lib/Kestrune.lib
#   gnu   mingw-w64 GCC: must link lib/libKestrune.dll.a
set -uo pipefail
project=$1 dist=$2 toolchains=$3 work=$4
source "$(dirname "$0")/small_host_run.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

rm -rf "$work"
mkdir -p "$work" || exit 1
make_kernel32_lib "$work/kernel32.lib" || { echo "FAIL: llvm-dlltool kernel32.lib"; exit 1; }

for style in msvc gnu; do
    case $style in
    msvc) toolchain=$toolchains/clang-msvc-i686.cmake expected=lib/Kestrune.lib ;;
    gnu) toolchain=$toolchains/mingw-i686.cmake expected=lib/libKestrune.dll.a ;;
    esac
    build=$work/$style
    echo "== $style: $(basename "$toolchain")"
    if ! cmake -S "$project" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DKestrune_DIR="$dist/lib/cmake/Kestrune" -DKT_KERNEL32_LIB="$work/kernel32.lib" >"$build.configure.txt" 2>&1; then
        cat "$build.configure.txt"
        fail "$style: configuring against $dist failed"
        continue
    fi
    link=$(ninja -C "$build" -t commands small_host.exe | tail -n 1)
    grep -qF "$dist/$expected" <<<"$link" || fail "$style: the link does not name $expected: $link"
    if ! cmake --build "$build" >"$build.build.txt" 2>&1; then
        cat "$build.build.txt"
        fail "$style: the build failed"
        continue
    fi
    run_small_host "$build" small_host.exe || fail "$style: the host's results"
done

if [ "$failures" -eq 0 ]; then
    echo "PASSED: both toolchains link through the package's configuration and get the documented results"
    exit 0
fi
echo "$failures failures"
exit 1
