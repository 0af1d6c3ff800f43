# Sourced by the tests that build msvc_host/msvc_host.c: runs the built host
# under Wine and compares what it prints with the documented results.
#   run_small_host RUN_FOLDER PROGRAM
# RUN_FOLDER holds PROGRAM and what a host ships beside it; the host's
# scratch folder is made in it. Prints the outcome; returns nonzero when the
# results differ.
run_small_host() {
    local run=$1 program=$2
    rm -rf "$run/scratch"
    mkdir -p "$run/scratch/scan/sub" || return 1
    printf 'kestrune' >"$run/scratch/scan/a.txt"
    head -c 70000 /dev/zero | tr '\0' 'k' >"$run/scratch/scan/sub/b.bin"
    head -c 100000 /dev/zero | tr '\0' 'w' >"$run/scratch/wipe.bin"

    local scratch status
    scratch=$(winepath -w "$run/scratch" 2>/dev/null) || { echo "winepath failed"; return 1; }
    (cd "$run" && wine "./$program" "$scratch" >"$run/output.raw" 2>"$run/errors.txt")
    status=$?
    tr -d '\r' <"$run/output.raw" | sed -E 's/reports=[1-9][0-9]*/reports=N/' >"$run/output.txt"
    cat "$run/output.txt"
    if [ "$status" -ne 0 ]; then
        cat "$run/errors.txt"
        echo "$program exited with $status"
        return 1
    fi

    # The items of a scan come in the order of the listing: compared sorted.
    cat >"$run/expected.txt" <<'OUT'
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
    if ! diff <(sort "$run/expected.txt") <(sort "$run/output.txt"); then
        echo "$program: the results differ from the documented ones (< expected, > got)"
        return 1
    fi
    if [ -e "$run/scratch/wipe.bin" ]; then
        echo "$program: scratch/wipe.bin is still there"
        return 1
    fi
    return 0
}

# The host's own kernel32 import library in the short-import format that
# /SAFESEH takes: __stdcall names decorated in the library, plain in
# kernel32.dll (-k).
make_kernel32_lib() {
    local out=$1
    cat >"${out%.lib}.def" <<'DEF'
LIBRARY kernel32.dll
EXPORTS
GetStdHandle@4
WriteFile@20
GetCommandLineA@0
GetFileAttributesA@4
ExitProcess@4
DEF
    llvm-dlltool -m i386 -k -d "${out%.lib}.def" -l "$out"
}
