#!/bin/bash
# msvc_host_test.sh SOURCE DIST WORK
# A host built as Microsoft's tools build one: compiled for the MSVC ABI
# (clang --target=i686-pc-windows-msvc), linked by an MSVC-compatible linker
# (lld-link) with /SAFESEH, the default of an x86 release build, against the
# package's lib/Kestrune.lib alone and no C runtime. It runs under Wine beside
# what the package ships and must get the documented results.
set -uo pipefail
source=$1 dist=$2 work=$3
fail() { echo "FAILED: $*"; exit 1; }
source "$(dirname "$0")/small_host_run.sh"

rm -rf "$work"
mkdir -p "$work/build" "$work/run" || fail "cannot make $work"
cd "$work/build" || fail "cannot enter $work/build"
make_kernel32_lib kernel32.lib || fail "llvm-dlltool kernel32.lib"

clang --target=i686-pc-windows-msvc -std=c99 -Wall -Wextra -Werror -O2 -fno-builtin -I"$dist/include" \
    -c "$source" -o msvc_host.obj || fail "clang for the MSVC ABI did not compile $source"
# The library alone: Kestrune.lib, no other import library of the package.
lld-link /nologo /SAFESEH /MACHINE:X86 /SUBSYSTEM:CONSOLE /ENTRY:HostMain /NODEFAULTLIB \
    msvc_host.obj "$dist/lib/Kestrune.lib" kernel32.lib /OUT:msvc_host.exe >link.txt 2>&1 || {
    cat link.txt
    fail "lld-link /SAFESEH refused $dist/lib/Kestrune.lib"
}
echo "linked with /SAFESEH against lib/Kestrune.lib"

# What a host ships beside its program: the top level of the package.
find "$dist" -maxdepth 1 -type f -exec cp {} "$work/run/" \;
cp msvc_host.exe "$work/run/"
run_small_host "$work/run" msvc_host.exe || fail "msvc_host"
echo "PASSED: an MSVC-built host linked with /SAFESEH against Kestrune.lib gets the documented results"
