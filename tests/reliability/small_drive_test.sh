#!/bin/bash
# small_drive_test.sh CASE BIN_DIR
# Wipes on a small drive of the test's own that fills up: a tmpfs mounted
# here and linked as a Wine drive (R: or the next free letter), so the real
# disk is never filled. Needs root (mount) and a Wine prefix (run under
# scripts/wine-env.sh, as ctest is by scripts/test.sh); skipped with a
# message otherwise. The mount and the drive link are removed on every way
# out. (The free-space wipe filling its drive is the wiper's own test.)
#   kestrune2-disk-full   Kestrune2 on a folder whose sparse file cannot be
#                         overwritten once the drive is full: that file stays
#                         in place under its name and size, the others go,
#                         and the result says a file was left
#   wiper-disk-full       the same through Kestrune and kestrune.exe, which
#                         returns its failure code for the file it left
#   free-space-full-drive SafeFree on a drive with no free space left: it ends,
#                         leaves nothing of its own, the user's files intact
#   free-space-killed     the wiper ended from outside mid-way: SafeFree
#                         returns its failure code, no wiper runs, its fill
#                         files are gone
set -uo pipefail
case_name=$1
bin=$2

. "$(dirname "$0")/../support/small_drive.sh"
small_drive_prepare r s t u v w x y

# Room for the wiper to be ended while it still fills; small elsewhere.
size=8m
[ "$case_name" = free-space-killed ] && size=64m
mount_tmpfs "$size"
link_drive

# call EXPORT ARG...: through the import-library host beside kestrune.exe.
call() {
    wine "$bin/kt_host.exe" --kt-scenario Call "$@" >"$work/run.txt" 2>&1
    tr -d '\r' <"$work/run.txt" >"$work/run.lf"
    grep -v '^progress ' "$work/run.lf" | tail -5
}
expect_line() { grep -qx "$1" "$work/run.lf" || fail "no line '$1' in the output"; }

# A file of 64 MiB whose middle is a hole: overwriting it needs room the drive
# does not have. Its first and last bytes carry markers.
make_sparse() {
    truncate -s 64M "$1"
    printf 'KESTRUNE-HEAD' | dd of="$1" conv=notrunc status=none
    printf 'TAIL' | dd of="$1" bs=1 seek=$((64 * 1024 * 1024 - 4)) conv=notrunc status=none
}

make_folder() {
    mkdir -p "$mnt/folder/sub"
    head -c 100000 /dev/urandom >"$mnt/folder/a.dat"
    head -c 100000 /dev/urandom >"$mnt/folder/sub/z.dat"
    make_sparse "$mnt/folder/sparse.bin"
}

check_sparse_left() {
    [ -f "$mnt/folder/sparse.bin" ] || fail "the file that could not be overwritten is gone: $(ls -R "$mnt")"
    [ "$(stat -c %s "$mnt/folder/sparse.bin")" -eq $((64 * 1024 * 1024)) ] || fail "its size changed"
    [ ! -e "$mnt/folder/a.dat" ] && [ ! -e "$mnt/folder/sub/z.dat" ] || fail "the other files were not wiped"
    [ -z "$(find "$mnt/folder" -type f ! -name sparse.bin)" ] || fail "left: $(find "$mnt/folder" -type f)"
}

leftovers() { find "$mnt" -mindepth 1 -maxdepth 1 ! -name 'user.txt' ! -name 'full.bin' | head -5; }

case "$case_name" in
kestrune2-disk-full)
    make_folder
    call Kestrune2 "${root}folder" 1 @cb
    # The file that stays is reported: not every file found was wiped.
    expect_line 'Kestrune2 -> 0x0292A001'
    check_sparse_left
    ;;
wiper-disk-full)
    make_folder
    call Kestrune "${root}folder" 1 @cb
    # The file it could not overwrite is still there, and the host is told.
    expect_line 'Kestrune -> 0x034EA001'
    expect_line 'wiper gone'
    check_sparse_left
    ;;
free-space-full-drive)
    printf 'the user keeps this' >"$mnt/user.txt"
    dd if=/dev/zero of="$mnt/full.bin" bs=1M status=none 2>/dev/null
    [ "$(stat -f -c %a "$mnt")" -eq 0 ] || fail "the drive is not full"
    call SafeFree "$root" 1 @cb
    expect_line 'SafeFree -> 0x00000000'
    expect_line 'wiper gone'
    [ -z "$(leftovers)" ] || fail "left on the drive: $(leftovers)"
    [ "$(cat "$mnt/user.txt")" = 'the user keeps this' ] || fail "the user's file changed"
    ;;
free-space-killed)
    printf 'the user keeps this' >"$mnt/user.txt"
    before=$(stat -f -c %a "$mnt")
    call SafeFree "$root" 3 @kill
    expect_line 'killed 1'
    expect_line 'wiper gone'
    # Not stopped by the host: the free space was not overwritten whole.
    expect_line 'SafeFree -> 0x0437A001'
    # The system removes the fill files as it closes the ended wiper's handles.
    for _ in $(seq 50); do
        [ -z "$(leftovers)" ] && [ "$(stat -f -c %a "$mnt")" -eq "$before" ] && break
        sleep 0.2
    done
    [ -z "$(leftovers)" ] || fail "left on the drive: $(leftovers)"
    [ "$(stat -f -c %a "$mnt")" -eq "$before" ] || fail "free blocks $(stat -f -c %a "$mnt"), $before before"
    [ "$(cat "$mnt/user.txt")" = 'the user keeps this' ] || fail "the user's file changed"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASSED: $case_name"
