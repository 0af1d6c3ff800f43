#!/bin/bash
# The measurements of the wipe benchmark, run inside the Wine environment:
# BENCH is the folder of kbench.exe with Kestrune.dll beside it.
# BENCH_PARTS (default "big small") chooses what is measured, BENCH_REPEAT
# (default 3) how often.
set -euo pipefail
bench=$1
parts=${BENCH_PARTS:-big small}
mib=64
rounds=7
passes=$((3 * rounds))
small_files=2000

work="$(dirname "$WINEPREFIX")/bench-data"  # removed with the Wine scratch
mkdir -p "$work"
win() { echo "Z:${1//\//\\}"; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
device=$(basename "$(df --output=source "$work" | tail -1)")
device_stat="/sys/class/block/$device/stat"
# Bytes written to the block device so far (sectors of 512 bytes).
device_bytes() { if [ -r "$device_stat" ]; then awk '{ printf "%.0f", $7 * 512 }' "$device_stat"; else echo -1; fi; }
field() { sed -n "s/.*$1=\\([^ ]*\\).*/\\1/p" <<<"$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a >= 0 && b > 0) printf "%.2f", a / b; else print "n/a" }'; }
in_mib() { awk -v b="$1" 'BEGIN { if (b < 0) print "n/a"; else printf "%.1f MiB", b / 1048576 }'; }
in_mib_list() { for b in $1; do printf ' %s' "$(in_mib "$b" | sed 's/ MiB//')"; done; }
row() { printf '%-60s %s\n' "$1" "$2"; }

# kbench MODE PATH ROUNDS: runs the bench host and reads write_bytes of its
# Wine process (/proc/PID/io) when it says "ready" and "done". Sets
# run_line (its result line) and run_bytes (bytes it sent to the storage).
kbench() {
    coproc KB { exec wine "$bench/kbench.exe" "$@" 2>&1; }
    local pid=$KB_PID line before after
    IFS= read -r line <&"${KB[0]}"
    [ "${line%$'\r'}" = ready ] || { echo "kbench: $line"; exit 1; }
    before=$(awk '/^write_bytes:/ { print $2 }' "/proc/$pid/io" 2>/dev/null || echo -1)
    echo go >&"${KB[1]}"
    IFS= read -r run_line <&"${KB[0]}"
    run_line=${run_line%$'\r'}
    IFS= read -r line <&"${KB[0]}"
    after=$(awk '/^write_bytes:/ { print $2 }' "/proc/$pid/io" 2>/dev/null || echo -1)
    echo go >&"${KB[1]}"
    wait "$pid" || true
    if [ "$before" -ge 0 ] && [ "$after" -ge 0 ]; then run_bytes=$((after - before)); else run_bytes=-1; fi
}

echo "file system: $(df --output=fstype "$work" | tail -1) on /dev/$device; $(nproc) CPUs; $(wine --version)"
echo

# The best of BENCH_REPEAT runs (default 3) is reported for each tool, the
# runs taking turns, so that a busy machine disturbs them alike.
repeat=${BENCH_REPEAT:-3}
best() { tr ' ' '\n' <<<"$1" | grep -v '^$' | sort -g | head -1; }

wipe_big() {
    head -c $((mib << 20)) /dev/urandom >"$work/big.bin"
    sync
    local device_before device_after start end
    device_before=$(device_bytes)
    start=$(now)
    kbench wipe "$(win "$work/big.bin")" "$rounds"
    end=$(now)
    sync
    device_after=$(device_bytes)
    [ ! -e "$work/big.bin" ] || { echo "Kestrune2 left big.bin in place"; exit 1; }
    k_calls+=" $(field seconds "$run_line")"
    k_processes+=" $(elapsed "$start" "$end")"
    k_bytes+=" $run_bytes"
    k_devices+=" $((device_before < 0 ? -1 : device_after - device_before))"
}
dd_big() {
    sync
    local start
    start=$(now)
    dd if=/dev/zero of="$work/dd.bin" bs=64k count=$((passes * mib * 16)) oflag=dsync status=none
    dd_times+=" $(elapsed "$start" "$(now)")"
    rm -f "$work/dd.bin"
}
shred_big() {
    head -c $((mib << 20)) /dev/urandom >"$work/big-copy.bin"
    sync
    local start
    start=$(now)
    shred -n "$passes" "$work/big-copy.bin"
    shred_times+=" $(elapsed "$start" "$(now)")"
    rm -f "$work/big-copy.bin"
}

if [[ " $parts " == *" big "* ]]; then
    # One 64 MiB file, 7 rounds = 21 writes of every byte.
    k_calls="" k_processes="" k_bytes="" k_devices="" dd_times="" shred_times=""
    for run in $(seq "$repeat"); do
        case $((run % 3)) in
        1) wipe_big; dd_big; shred_big ;;
        2) dd_big; shred_big; wipe_big ;;
        0) shred_big; wipe_big; dd_big ;;
        esac
    done
    # The same rewrites with write-through alone: the cache merges them.
    head -c $((mib << 20)) /dev/urandom >"$work/rewrite.bin"
    sync
    kbench rewrite "$(win "$work/rewrite.bin")" "$rounds"
    rm -f "$work/rewrite.bin"

    k_call=$(best "$k_calls")
    dd_time=$(best "$dd_times")
    shred_time=$(best "$shred_times")
    k_byte=$(best "$k_bytes")
    k_device=$(best "$k_devices")
    row "Kestrune2, $rounds rounds, one $mib MiB file (the call)" "$k_call s  (runs:$k_calls; whole process:$k_processes)"
    row "dd if=/dev/zero bs=64k oflag=dsync, $passes x $mib MiB" "$dd_time s  (runs:$dd_times)"
    row "shred -n $passes, one $mib MiB file" "$shred_time s  (runs:$shred_times)"
    row "  Kestrune2 / dd (target at most 1.20)" "$(ratio "$k_call" "$dd_time")"
    row "  Kestrune2 / shred" "$(ratio "$k_call" "$shred_time")"
    row "storage received from the Kestrune2 process (write_bytes)" \
        "$(in_mib "$k_byte") = $(ratio "$k_byte" $((mib << 20))) x $mib MiB (target at least $passes; runs in MiB:$(in_mib_list "$k_bytes"))"
    row "  block device /dev/$device, bytes written meanwhile" \
        "$(in_mib "$k_device") = $(ratio "$k_device" $((mib << 20))) x $mib MiB (the whole machine's writes)"
    row "same rewrites, write-through without flush (write_bytes)" \
        "$(in_mib "$run_bytes") = $(ratio "$run_bytes" $((mib << 20))) x $mib MiB in $(field seconds "$run_line") s"
    echo
fi

if [[ " $parts " == *" small "* ]]; then
    # 2,000 files of 4 KiB in folders of 200 (Wine slows down in larger ones).
    make_small() {
        rm -rf "$work/small"
        for folder in $(seq -w 1 $((small_files / 200))); do
            mkdir -p "$work/small/d$folder"
            for file in $(seq -w 1 200); do head -c 4096 /dev/urandom >"$work/small/d$folder/f$file.dat"; done
        done
        sync
    }
    small_times="" small_shreds=""
    for run in $(seq "$repeat"); do
        make_small
        kbench wipe "$(win "$work/small")" 1
        small_times+=" $(field seconds "$run_line")"
        [ ! -e "$work/small" ] || { echo "Kestrune2 left files of the small set in place"; exit 1; }
        make_small
        start=$(now)
        find "$work/small" -type f -exec shred -u -n 3 {} +
        small_shreds+=" $(elapsed "$start" "$(now)")"
        rm -rf "$work/small"
    done
    small_time=$(best "$small_times")
    small_shred=$(best "$small_shreds")
    per_file() { awk -v t="$1" -v n="$small_files" 'BEGIN { printf "%.2f ms", t * 1000 / n }'; }
    row "$small_files files of 4 KiB, Kestrune2, 1 round" "$small_time s = $(per_file "$small_time") per file  (runs:$small_times)"
    row "$small_files files of 4 KiB, shred -u -n 3" "$small_shred s = $(per_file "$small_shred") per file  (runs:$small_shreds)"
    row "  per file, Kestrune2 / shred (target at most 1.00)" "$(ratio "$small_time" "$small_shred")"
fi
