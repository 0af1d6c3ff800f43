#!/bin/bash
# stops_test.sh DIST WORK SUPPORT
# Ctrl+C in the middle of every command that can be stopped (Wine turns a
# SIGINT into the console's Ctrl+C event): kestrune-host must exit with 3 and
# say what the stop left. wipe-free runs on a small drive of its own (as
# root; skipped otherwise, with SUPPORT/small_drive.sh).
set -uo pipefail
dist=$1 work=$2 support=$3
failures=0
checked=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
winpath() { winepath -w "$1" 2>/dev/null; }

rm -rf "$work"
mkdir -p "$work/host" || exit 1
cp "$dist"/*.dll "$dist"/*.exe "$work/host/" || exit 1
host=$work/host

# stop_when PATTERN OUTPUT ARGS...: starts kestrune-host, sends Ctrl+C once
# OUTPUT holds PATTERN (the command is then inside its work), waits for the
# end; sets status and output.
stop_when() {
    local pattern=$1 file=$2
    shift 2
    (cd "$host" && exec wine ./kestrune-host.exe "$@") >"$file" 2>&1 &
    local pid=$! tries
    for tries in $(seq 1 600); do
        grep -qF -- "$pattern" "$file" && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    kill -INT "$pid" 2>/dev/null
    wait "$pid"
    status=$?
    output=$(tr -d '\r' <"$file")
}

# check NAME EXIT TEXT...: the exit code and texts of the last stop.
check() {
    local name=$1 expected=$2 text
    shift 2
    checked=$((checked + 1))
    [ "$status" -eq "$expected" ] || { fail "$name: exit $status, expected $expected"; sed 's/^/    | /' <<<"$output" | tail -8; }
    for text in "$@"; do
        grep -qF -- "$text" <<<"$output" || { fail "$name: no \"$text\""; sed 's/^/    | /' <<<"$output" | tail -8; }
    done
}

block=65536
# A file of one byte value; 512 blocks keep 7 rounds busy for seconds.
make_victim() { head -c $((512 * block)) /dev/zero | tr '\0' 'k' >"$1"; }
# Blocks still holding the value, of those the engine had not reached.
untouched_blocks() {
    local file=$1 count=0 i
    for i in 100 200 300 400 500; do
        [ -z "$(dd if="$file" bs=$block skip=$i count=1 2>/dev/null | tr -d 'k' | head -c 1)" ] && count=$((count + 1))
    done
    echo $count
}

# wipe: the file in progress partly overwritten under its name and size.
victim=$work/victim.bin
make_victim "$victim"
stop_when '% ' "$work/wipe.txt" wipe "$(winpath "$victim")" --passes 7
check "wipe" 3 "stopped: $(winpath "$victim") is partly overwritten and keeps its name and size"
if [ -f "$victim" ] && [ "$(stat -c %s "$victim")" -eq $((512 * block)) ]; then
    [ -n "$(head -c $block "$victim" | tr -d 'k' | head -c 1)" ] || fail "wipe: the first block was not overwritten"
    [ "$(untouched_blocks "$victim")" -gt 0 ] || fail "wipe: the whole file was overwritten before the stop"
else
    fail "wipe: the stopped file lost its name or size"
fi

# shred: the wiper is ended, and the stop is reported as one.
make_victim "$victim"
stop_when '% ' "$work/shred.txt" shred "$(winpath "$victim")" --passes 7
check "shred" 3 "stopped: kestrune.exe was ended; the file it was wiping may be partly overwritten"
grep -qF "Kestrune: 0x00000000" <<<"$output" || fail "shred: the library's result is not shown"

# clean-temp: what was not reached stays.
temp=$work/temp
for folder in a b c; do
    mkdir -p "$temp/$folder"
    for i in $(seq 1 200); do echo "$i" >"$temp/$folder/$i.tmp"; done
done
printf '[Path]\r\nTEMP=%s\r\n' "$(winpath "$temp")" >"$host/UserPath.ini"
stop_when 'path=' "$work/temp.txt" clean-temp
rm -f "$host/UserPath.ini"
check "clean-temp" 3 "stopped: the files after the last one listed are still there" ", stopped)"
[ "$(find "$temp" -type f | wc -l)" -gt 0 ] || fail "clean-temp: every file went despite the stop"

# A browser cleaning: Ctrl+C sends the library's cancel request.
# (A folder the cancel reaches inside goes whole; the walk stops at the next.)
cache=$work/cache
for folder in $(seq 1 8); do
    mkdir -p "$cache/f$folder"
    for i in $(seq 1 200); do echo "$i" >"$cache/f$folder/$i.htm"; done
done
shell_folders='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
saved=$(wine reg query "$shell_folders" /v Cache 2>/dev/null | tr -d '\r' | awk '$1 == "Cache" { $1 = ""; $2 = ""; sub(/^ +/, ""); print }')
wine reg add "$shell_folders" /v Cache /t REG_EXPAND_SZ /d "$(winpath "$cache")" /f >/dev/null 2>&1
stop_when "Cleaning Internet Explorer's" "$work/ie.txt" clean ie TempDir
if [ -n "$saved" ]; then
    wine reg add "$shell_folders" /v Cache /t REG_EXPAND_SZ /d "$saved" /f >/dev/null 2>&1
else
    wine reg delete "$shell_folders" /v Cache /f >/dev/null 2>&1
fi
check "clean ie TempDir" 3 "stopped: the cleaning was cancelled; what it had not reached is still there"
[ "$(find "$cache" -type f | wc -l)" -gt 0 ] || fail "clean ie TempDir: every file went despite the cancel"

# wipe-free, on a small drive of the test's own.
(
    failures=0
    source "$support/small_drive.sh"
    small_drive_prepare k l m n o p
    mount_tmpfs 32m
    link_drive
    stop_when '% ' "$work/free.txt" wipe-free "$root" --passes 5
    check "wipe-free" 3 "stopped: kestrune.exe was ended; the free space is only partly overwritten"
    exit $((failures > 0))
)
case $? in
0) checked=$((checked + 1)) ;;
77) echo "wipe-free: skipped (a drive of the test's own needs root)" ;;
*) failures=$((failures + 1)) ;;
esac

if [ "$failures" -eq 0 ]; then
    echo "PASSED: $checked stopped commands exit with 3 and say what the stop left"
    exit 0
fi
echo "$failures failures in $checked stopped commands"
exit 1
