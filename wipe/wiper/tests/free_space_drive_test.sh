#!/bin/bash
# free_space_drive_test.sh CASE BIN_DIR
# Free-space wipes through SafeFree on a small drive of the test's own: a
# tmpfs or an ext4 image mounted here and linked as a Wine drive (K: or the
# next free letter), so the real disk is never filled. Needs root (mount)
# and a Wine prefix (run under scripts/wine-env.sh, as ctest is by
# scripts/test.sh). The mount, the loop device and the drive link are
# removed on every way out.
#   free-space-restored  tmpfs: wiped to 100, free space as before, nothing left;
#                        the host program's wipe-free too
#   stopped-half-way     ext4: the host stops at 40 percent: the same, and no wiper left
#   forensic             ext4: a marker in deleted files is in the image before the
#                        wipe and nowhere in it after
#   forensic-kestrune2   ext4: a tree of names of every script, look-alikes of
#                        "\" and "..", a path of 400+ characters, a read-only
#                        file, every file holding a marker: after Kestrune2 the
#                        tree is gone and no marker is left in the image
#   forensic-wiper       the same through Kestrune and kestrune.exe
set -uo pipefail
case_name=$1
bin=$2

. "$(dirname "$0")/../../../tests/support/small_drive.sh"
# The first drive letter from K: on that the prefix does not use.
small_drive_prepare k l m n o p q r s t u v w x y

free_bytes() {
    sync -f "$mnt"
    echo $(($(stat -f -c '%f' "$mnt") * $(stat -f -c '%S' "$mnt")))
}
# Under Wine the ended wiper's process counts as ended a moment before the
# system has closed its files (on Windows their handles close first): the
# free space is given a few seconds to come back, never a byte less.
free_bytes_settled() {
    local want=$1 got tries=0
    while got=$(free_bytes) && [ "$got" -ne "$want" ] && [ "$tries" -lt 50 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    [ "$tries" -eq 0 ] || echo "the free space came back after $((tries * 100)) ms" >&2
    echo "$got"
}
leftovers() { find "$mnt" -mindepth 1 -not -path "$mnt/lost+found" | head -5; }

# WiperRun through the test host beside kestrune.exe; its output in $work/run.txt.
run_safe_free() {
    wine "$bin/kt_host.exe" --kt-scenario WiperRun free "$root" "$@" >"$work/run.txt" 2>&1
    tr -d '\r' <"$work/run.txt" >"$work/run.lf"
    cat "$work/run.lf"
    grep -qx 'result 0x00000000' "$work/run.lf" || fail "SafeFree did not return 0"
}

# Reports: at least one, each with the caller's path, percentages rising.
check_reports() {
    local last=-1 count=0 percent path
    while read -r _ percent path; do
        [ "$path" = "$root" ] || fail "report with the path '$path'"
        [ "$percent" -ge "$last" ] || fail "percentage fell from $last to $percent"
        last=$percent
        count=$((count + 1))
    done < <(grep '^report ' "$work/run.lf")
    [ "$count" -ge 1 ] || fail "no progress report"
    echo "$count reports, the last at $last"
    reports_last=$last
}

# call EXPORT ARG...: through the import-library host beside kestrune.exe.
call() {
    wine "$bin/kt_host.exe" --kt-scenario Call "$@" >"$work/run.txt" 2>&1
    tr -d '\r' <"$work/run.txt" >"$work/run.lf"
    grep -v '^progress ' "$work/run.lf" | tail -5
}

# The names, as UTF-8 bytes (the drive is Linux's): CJK, Greek, Cyrillic,
# emoji, the fullwidth reverse solidus U+FF3C and solidus U+FF0F.
names_tree() {
    local tree=$1 marker=$2
    local cjk fw fs omega zhuk smile deep
    cjk=$(printf '\xe6\x97\xa5\xe6\x9c\xac')
    fw=$(printf '\xef\xbc\xbc')
    fs=$(printf '\xef\xbc\x8f')
    omega=$(printf '\xce\xa9')
    zhuk=$(printf '\xd0\x96\xd1\x83\xd0\xba')
    smile=$(printf '\xf0\x9f\x98\x80')
    deep="$tree/deep"
    for letter in a b c d e f g; do deep="$deep/$(printf "%060d" 0 | tr 0 "$letter")"; done
    mkdir -p "$tree/sub" "$tree/X$fw..$fw..${fw}outside" "$tree/$cjk" "$deep"
    local file
    for file in "$tree/plain.txt" "$tree/$cjk.txt" "$tree/$zhuk.txt" "$tree/$smile.png" \
        "$tree/x$fw..$fw..${fw}victim.txt" "$tree/a${fs}b.txt" "$tree/readonly.txt" "$tree/sub/${omega}mega.doc" \
        "$tree/X$fw..$fw..${fw}outside/inner.txt" "$tree/$cjk/inside.txt" "$deep/bottom.txt"; do
        yes "$marker" | head -c 20000 >"$file"
    done
    yes "$marker" | head -c 300000 >"$tree/$cjk/large.bin"
    chmod 444 "$tree/readonly.txt"
    [ ${#deep} -gt 400 ] || fail "the deep path has only ${#deep} characters"
}

forensic_names() {
    local export=$1
    mount_ext4 32M -O ^has_journal
    local marker="KESTRUNE-NAMES-MARKER-$(date +%s%N)-$$"
    names_tree "$mnt/tree" "$marker"
    local files
    files=$(find "$mnt/tree" -type f | wc -l)
    sync -f "$mnt"
    umount "$mnt"
    grep -q -a -F "$marker" "$img" || fail "the marker is not in the image before the wipe: the check would prove nothing"
    echo "marker in $files files of the image before the wipe"
    mount_ext4
    link_drive
    call "$export" "${root}tree" 1 @cb
    grep -qx "$export -> 0x00000000" "$work/run.lf" || fail "$export did not return 0"
    [ ! -e "$mnt/tree" ] || fail "left of the tree: $(find "$mnt/tree" | head -5)"
    umount "$mnt"
    if grep -q -a -F "$marker" "$img"; then
        fail "the marker is still in the image after $export"
    fi
    echo "marker nowhere in the image after $export"
}

case "$case_name" in
forensic-kestrune2)
    forensic_names Kestrune2
    ;;
forensic-wiper)
    forensic_names Kestrune
    ;;
free-space-restored)
    mount_tmpfs 32m
    link_drive
    before=$(free_bytes)
    run_safe_free 1
    check_reports
    [ "$reports_last" -eq 100 ] || fail "the last report is $reports_last, not 100"
    after=$(free_bytes)
    echo "free before $before, after $after"
    [ "$after" -eq "$before" ] || fail "free space $after after the wipe, $before before"
    [ -z "$(leftovers)" ] || fail "left on the drive: $(leftovers)"

    # The host program does the same through SafeFree, with its bar.
    wine "$bin/../dist/kestrune-host.exe" wipe-free "$root" --passes 1 >"$work/host.txt" 2>&1 || {
        cat "$work/host.txt"
        fail "kestrune-host wipe-free failed"
    }
    tr '\r' '\n' <"$work/host.txt" | tail -3
    grep -q 'SafeFree: 0x00000000' "$work/host.txt" || fail "kestrune-host did not report success"
    grep -q '100%' "$work/host.txt" || fail "kestrune-host showed no 100"
    [ "$(free_bytes)" -eq "$before" ] || fail "free space changed by kestrune-host wipe-free"
    [ -z "$(leftovers)" ] || fail "left on the drive: $(leftovers)"
    ;;
stopped-half-way)
    mount_ext4 96M
    link_drive
    before=$(free_bytes)
    # Stopped at the first report of 40 or more; 5 rounds keep it busy long enough.
    run_safe_free 5 0 40
    check_reports
    [ "$reports_last" -ge 40 ] && [ "$reports_last" -lt 100 ] || fail "stopped at $reports_last, not half-way"
    grep -qx 'wiper gone' "$work/run.lf" || fail "the wiper still runs after the stop"
    after=$(free_bytes_settled "$before")
    echo "free before $before, after $after"
    [ "$after" -eq "$before" ] || fail "free space $after after the stop, $before before"
    for _ in $(seq 1 50); do [ -z "$(leftovers)" ] && break; sleep 0.1; done
    [ -z "$(leftovers)" ] || fail "left on the drive: $(leftovers)"
    ;;
forensic)
    # Without a journal: with one, the blocks that the fill files' own block
    # maps take are written only to the journal before the files are deleted,
    # so what such a block held before stays in place (measured: one block of
    # 25,830 on this drive). Any wipe made of files shares that limit; here
    # the check is that every block a file's data can reach is overwritten.
    mount_ext4 32M -O ^has_journal
    marker="KESTRUNE-FORENSIC-MARKER-$(date +%s%N)-$$"
    # Files holding the marker, deleted the ordinary way.
    for i in 1 2 3 4 5 6 7 8; do
        yes "$marker" | head -c 300000 >"$mnt/secret$i.txt"
    done
    sync -f "$mnt"
    rm -f "$mnt"/secret*.txt
    sync -f "$mnt"
    umount "$mnt"
    grep -q -a -F "$marker" "$img" || fail "the marker is not in the image before the wipe: the check would prove nothing"
    echo "marker found in the image before the wipe"

    mount_ext4
    link_drive
    run_safe_free 1
    check_reports
    umount "$mnt"
    if grep -q -a -F "$marker" "$img"; then
        fail "the marker is still in the image after the free-space wipe"
    fi
    echo "marker nowhere in the image after the wipe"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASSED: $case_name"
