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

rm -rf "$work"
mkdir -p "$work/build" "$work/run/scratch/scan/sub" || fail "cannot make $work"
cd "$work/build" || fail "cannot enter $work/build"

# The host's own system import library, in the short-import format too;
# __stdcall names are decorated in the library and plain in kernel32.dll.
cat >kernel32.def <<'DEF'
LIBRARY kernel32.dll
EXPORTS
GetStdHandle@4
WriteFile@20
GetCommandLineA@0
GetFileAttributesA@4
ExitProcess@4
DEF
llvm-dlltool -m i386 -k -d kernel32.def -l kernel32.lib || fail "llvm-dlltool kernel32.lib"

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
printf 'kestrune' | head -c 8 >"$work/run/scratch/scan/a.txt"
head -c 70000 /dev/zero | tr '\0' 'k' >"$work/run/scratch/scan/sub/b.bin"
head -c 100000 /dev/zero | tr '\0' 'w' >"$work/run/scratch/wipe.bin"

cd "$work/run" || fail "cannot enter $work/run"
scratch=$(winepath -w "$work/run/scratch" 2>/dev/null) || fail "winepath"
wine ./msvc_host.exe "$scratch" >output.raw 2>errors.txt
status=$?
tr -d '\r' <output.raw | sed -E 's/reports=[1-9][0-9]*/reports=N/' >output.txt
cat output.txt
[ "$status" -eq 0 ] || { cat errors.txt; fail "msvc_host exited with $status"; }

# The items of a scan come in the order of the listing: compared sorted.
cat >expected.txt <<'OUT'
IsVistaOrLater(): 0
  item name="a.txt" path="SCRATCH\scan\a.txt" size=0x0000000000000008
  item name="b.bin" path="SCRATCH\scan\sub\b.bin" size=0x0000000000011170
ScanInternetTempFiles("SCRATCH\scan\*.*", OnItem): 0
Kestrune2("SCRATCH\wipe.bin", 1, OnProgress): 0x00000000 KESTRUNE_SUCCESS
  reports=N last=100% SCRATCH\wipe.bin gone
SafeFree("SCRATCH", 0, OnProgress): 0x0388A002 KESTRUNE_SAFE_FREE_BAD_PASSES
IE_Delete_History(NULL): 0x0E5AA002 KESTRUNE_IE_DELETE_HISTORY_NO_ITEM
MountDisk2(5, 'P'): 0x072DA002 KESTRUNE_MOUNT_DISK2_BAD_INDEX
SetOptionPrivateDrive(0, "Q"): 0x00000000 KESTRUNE_SUCCESS
GetOptionPrivateDrive(0, &letter): 0x00000000 KESTRUNE_SUCCESS
  letter='Q'
OUT
diff <(sort expected.txt) <(sort output.txt) || fail "msvc_host's results differ from the documented ones (< expected, > got)"
[ -e scratch/wipe.bin ] && fail "scratch/wipe.bin is still there"
echo "PASSED: an MSVC-built host linked with /SAFESEH against Kestrune.lib gets the documented results"
