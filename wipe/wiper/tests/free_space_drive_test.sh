#!/bin/bash
# free_space_drive_test.sh CASE BIN_DIR
# Free-space wipes through SafeFree, and forensic checks of every wipe, on a
# small drive of the test's own: a tmpfs, an ext4 image or an NTFS image
# mounted here and linked as a Wine drive (K: or the next free letter), so
# the real disk is never filled. Needs root (mount) and a Wine prefix (run
# under scripts/wine-env.sh, as ctest is by scripts/test.sh); skipped with a
# message elsewhere, and the NTFS cases also without ntfs-3g or FUSE. The
# mount, the loop device and the drive link are removed on every way out.
#   free-space-restored  tmpfs: wiped to 100, free space as before, nothing left;
#                        the host program's wipe-free too
#   stopped-half-way     ext4: the host stops at 40 percent: the same, and no wiper left
#                        (it ends on the stop by itself, its fill files removed)
#   left-over-work-folders  tmpfs: the work folders of wipers that were ended
#                        before they could remove them (folders of entries in
#                        them) go with what they made; what they did not make stays,
#                        and a link under such a name is not entered
# The forensic cases put a tree of names of every script (look-alikes of "\"
# and "..", a path of 400+ characters, a read-only file) on the drive: small
# files holding one marker (on NTFS inside their file records), larger ones
# another, and a marker in every name. The unmounted image is searched
# before and after: no marker of content may be left, and how many names
# are still readable, and where, is reported (a SUMMARY line).
#   forensic, forensic-ntfs-free          the tree and files of a folder that
#                        stays deleted the ordinary way, then SafeFree on the drive
#   forensic-kestrune2, forensic-ntfs-kestrune2   Kestrune2 on the tree
#   forensic-wiper, forensic-ntfs-wiper           Kestrune (kestrune.exe) on the tree
set -uo pipefail
case_name=$1
bin=$2

. "$(dirname "$0")/../../../tests/support/small_drive.sh"
. "$(dirname "$0")/../../../tests/support/image_forensics.sh"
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

# A tree of names of every script, as UTF-8 bytes (the drive is Linux's):
# CJK, Greek, Cyrillic, emoji, the fullwidth reverse solidus U+FF3C and
# solidus U+FF0F, look-alikes of "\" and "..", a path of 400+ characters, a
# read-only file. Every name starts with the name marker; small files (held
# in the file record on NTFS) hold the resident marker, larger ones the data
# marker. The names go to $work/names.txt, one a line.
names_tree() {
    local tree=$1 name=$2 small=$3 data=$4
    local cjk fw fs omega zhuk smile deep
    cjk=$(printf '\xe6\x97\xa5\xe6\x9c\xac')
    fw=$(printf '\xef\xbc\xbc')
    fs=$(printf '\xef\xbc\x8f')
    omega=$(printf '\xce\xa9')
    zhuk=$(printf '\xd0\x96\xd1\x83\xd0\xba')
    smile=$(printf '\xf0\x9f\x98\x80')
    deep="$tree/$name-deep"
    for letter in a b c d e f g; do deep="$deep/$name-$(printf "%060d" 0 | tr 0 "$letter")"; done
    mkdir -p "$tree/$name-sub" "$tree/$name-X$fw..$fw..${fw}outside" "$tree/$name-$cjk" "$deep"
    local file
    for file in "$tree/$name-plain.txt" "$tree/$name-$cjk.txt" "$tree/$name-$zhuk.txt" "$tree/$name-$smile.png" \
        "$tree/$name-x$fw..$fw..${fw}victim.txt" "$tree/$name-a${fs}b.txt" "$tree/$name-readonly.txt" \
        "$tree/$name-sub/$name-${omega}mega.doc" "$tree/$name-X$fw..$fw..${fw}outside/$name-inner.txt" \
        "$tree/$name-$cjk/$name-inside.txt" "$deep/$name-bottom.txt"; do
        yes "$data" | head -c 20000 >"$file"
    done
    yes "$data" | head -c 300000 >"$tree/$name-$cjk/$name-large.bin"
    for file in "$tree/$name-small.txt" "$tree/$name-sub/$name-${zhuk}-small.ini" "$deep/$name-$smile-small.txt"; do
        yes "$small" | head -c 300 >"$file"
    done
    chmod 444 "$tree/$name-readonly.txt" 2>/dev/null
    [ ${#deep} -gt 400 ] || fail "the deep path has only ${#deep} characters"
    find "$tree" -printf '%f\n' >>"$work/names.txt"
}

mount_fs() {
    case "$1" in
    ext4) mount_ext4 "${2:-32M}" -O ^has_journal ;;
    ntfs) mount_ntfs "${2:-32M}" ;;
    esac
}

new_markers() {
    local id
    id=$(date +%s%N)-$$
    name_marker=$(printf "KN%04x%04x" "$RANDOM" "$RANDOM")
    small_marker="KESTRUNE-RESIDENT-MARKER-$id"
    data_marker="KESTRUNE-DATA-MARKER-$id"
    : >"$work/names.txt"
}

# content_state LABEL: the markers of content found in the image.
content_state() {
    small_count=$(content_count "$small_marker")
    data_count=$(content_count "$data_marker")
    echo "content $1: resident marker $small_count times, data marker $data_count times"
}

# The fixture proves something only if the image held all of it before.
check_before() {
    content_state before
    [ "$small_count" -gt 0 ] && [ "$data_count" -gt 0 ] ||
        fail "a marker of content is not in the image before the wipe: the check would prove nothing"
    if [ "$fstype" = ntfs ]; then
        local offset
        offset=$(LC_ALL=C grep -obaF -- "$small_marker" "$img" | head -1 | cut -d: -f1)
        [ "$(ntfs_place "$offset")" = file-record-in-use ] ||
            fail "the small files' data is not held in their file records: no resident data to prove"
        offset=$(LC_ALL=C grep -obaF -- "$data_marker" "$img" | head -1 | cut -d: -f1)
        [ "$(ntfs_place "$offset")" = elsewhere ] || fail "the larger files' data is not outside the file records"
    fi
    names_report before "$work/names.txt"
    names_before=$names_found
    [ "$names_found" -eq "$(wc -l <"$work/names.txt")" ] || fail "not every name is in the image before the wipe"
}

check_after() {
    local wipe=$1
    content_state "after $wipe"
    names_report "after $wipe" "$work/names.txt"
    echo "SUMMARY $fstype $wipe: content markers (resident, data) before $small_before, $data_before;" \
        "after $small_count, $data_count; names readable before $names_before, after $names_found of" \
        "$(wc -l <"$work/names.txt")${names_places:+ ($names_places)}"
    [ "$small_count" -eq 0 ] && [ "$data_count" -eq 0 ] || fail "a marker of content is still in the image after $wipe"
    echo "no marker of content in the image after $wipe"
}

# forensic_tree FS EXPORT: the tree wiped by Kestrune2 or Kestrune.
forensic_tree() {
    local fs=$1 export=$2
    mount_fs "$fs"
    new_markers
    names_tree "$mnt/$name_marker-tree" "$name_marker" "$small_marker" "$data_marker"
    local files
    files=$(find "$mnt/$name_marker-tree" -type f | wc -l)
    sync -f "$mnt"
    unmount_drive
    echo "$files files, $(wc -l <"$work/names.txt") names"
    check_before
    small_before=$small_count data_before=$data_count
    mount_fs "$fs"
    link_drive
    call "$export" "${root}$name_marker-tree" 1 @cb
    grep -qx "$export -> 0x00000000" "$work/run.lf" || fail "$export did not return 0"
    [ ! -e "$mnt/$name_marker-tree" ] || fail "left of the tree: $(find "$mnt/$name_marker-tree" | head -5)"
    unmount_drive
    check_after "$export"
}

# forensic_free FS: files deleted the ordinary way, then SafeFree. Without
# a journal on ext4: with one, the blocks that the fill files' own block
# maps take are written only to the journal before the files are deleted,
# so what such a block held before stays in place (measured: one block of
# 25,830 on this drive). Any wipe made of files shares that limit; here the
# check is that every block a file's data can reach is overwritten.
forensic_free() {
    local fs=$1 i
    mount_fs "$fs"
    new_markers
    names_tree "$mnt/$name_marker-tree" "$name_marker" "$small_marker" "$data_marker"
    # And files deleted from a folder that stays.
    mkdir -p "$mnt/kept"
    for i in 1 2 3 4 5 6 7 8; do
        yes "$data_marker" | head -c 300000 >"$mnt/kept/$name_marker-secret$i.txt"
        echo "$name_marker-secret$i.txt" >>"$work/names.txt"
    done
    yes "$small_marker" | head -c 200 >"$mnt/kept/$name_marker-note.txt"
    echo "$name_marker-note.txt" >>"$work/names.txt"
    sync -f "$mnt"
    unmount_drive
    check_before
    small_before=$small_count data_before=$data_count
    mount_fs "$fs"
    rm -rf "$mnt/$name_marker-tree" "$mnt/kept/$name_marker-"*
    sync -f "$mnt"
    unmount_drive
    content_state "after the ordinary deletion"
    [ "$small_count" -gt 0 ] && [ "$data_count" -gt 0 ] ||
        fail "the ordinary deletion left no marker: the check would prove nothing"
    names_report "after the ordinary deletion" "$work/names.txt"
    mount_fs "$fs"
    link_drive
    run_safe_free 1
    check_reports
    local left
    left=$(find "$mnt" -mindepth 1 -not -path "$mnt/lost+found*" -not -path "$mnt/kept" | head -5)
    if [ -n "$left" ] && [ "$fstype" = ntfs ] && grep -q "Failed to truncate INDEX_ROOT" "$work/ntfs-3g.log"; then
        # ntfs-3g refuses some deletions from a folder on a full volume
        # (Windows' NTFS does not): what it kept is removed here, once the
        # volume has room again, before the image is searched.
        echo "ntfs-3g refused $(grep -c "Failed to truncate INDEX_ROOT" "$work/ntfs-3g.log") deletions on the full" \
            "volume; the wiper's folder is removed from Linux"
        rm -rf "$mnt"/~kestrune-free-space.*
        left=$(find "$mnt" -mindepth 1 -not -path "$mnt/lost+found*" -not -path "$mnt/kept" | head -5)
    fi
    [ -z "$left" ] || fail "left on the drive: $left"
    unmount_drive
    check_after SafeFree
}

fs_of() { case "$1" in *-ntfs-*) echo ntfs ;; *) echo ext4 ;; esac; }

case "$case_name" in
forensic-kestrune2 | forensic-ntfs-kestrune2)
    forensic_tree "$(fs_of "$case_name")" Kestrune2
    ;;
forensic-wiper | forensic-ntfs-wiper)
    forensic_tree "$(fs_of "$case_name")" Kestrune
    ;;
forensic | forensic-ntfs-free)
    forensic_free "$(fs_of "$case_name")"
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
    # It ended on the stop itself, its fill files removed, not by force.
    grep -qx 'wiper exit 3' "$work/run.lf" || fail "the wiper did not end on the stop by itself"
    after=$(free_bytes_settled "$before")
    echo "free before $before, after $after"
    [ "$after" -eq "$before" ] || fail "free space $after after the stop, $before before"
    for _ in $(seq 1 50); do [ -z "$(leftovers)" ] && break; sleep 0.1; done
    [ -z "$(leftovers)" ] || fail "left on the drive: $(leftovers)"
    ;;
left-over-work-folders)
    mount_tmpfs 32m
    link_drive
    before=$(free_bytes)
    # No process runs under these ids; the names inside are those the wiper gives.
    entry=0$(printf 'Z%.0s' $(seq 95))
    gone="$mnt/~kestrune-free-space.99999996"
    kept="$mnt/~kestrune-free-space.99999992"
    mkdir -p "$gone/e0" "$gone/e2" "$kept/e0"
    head -c 3000000 /dev/urandom >"$gone/fill0.bin"
    for file in "$gone/$entry" "$gone/e0/$entry" "$gone/e2/7${entry:1}" "$kept/e0/$entry" "$kept/fill3.bin"; do
        echo made >"$file"
    done
    echo "not the wiper's" >"$kept/notes.txt"
    # A link under a work folder's name is never entered: what it leads to stays.
    mkdir -p "$mnt/user/e0"
    echo "the user's" >"$mnt/user/fill0.bin"
    echo "the user's" >"$mnt/user/e0/$entry"
    ln -s "$mnt/user" "$mnt/~kestrune-free-space.99999988"
    run_safe_free 1
    check_reports
    [ ! -e "$gone" ] || fail "left of a wiper's folder: $(find "$gone" | head -5)"
    [ "$(cd "$kept" && find . -mindepth 1 | sort | tr '\n' ' ')" = "./notes.txt " ] ||
        fail "of the folder with a file of another name, left: $(cd "$kept" && find . -mindepth 1 | tr '\n' ' ')"
    [ "$(cat "$mnt/user/fill0.bin" "$mnt/user/e0/$entry")" = "the user's
the user's" ] || fail "a file reached through a link was removed"
    rm -r "$kept" "$mnt/user" "$mnt/~kestrune-free-space.99999988"
    [ -z "$(leftovers)" ] || fail "left on the drive: $(leftovers)"
    after=$(free_bytes)
    [ "$after" -eq "$before" ] || fail "free space $after after the wipe, $before before"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASSED: $case_name"
