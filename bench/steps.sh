#!/bin/bash
# The measurements of the wipe benchmark, run inside the Wine environment:
# BENCH is the folder of kbench.exe with Kestrune.dll beside it.
# BENCH_PARTS (default "big small") chooses what is measured.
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

if [[ " $parts " == *" big "* ]]; then
    # One 64 MiB file, 7 rounds = 21 writes of every byte.
    head -c $((mib << 20)) /dev/urandom >"$work/big.bin"
    cp "$work/big.bin" "$work/big-copy.bin"
    sync
    device_before=$(device_bytes)
    start=$(now)
    kbench wipe "$(win "$work/big.bin")" "$rounds"
    end=$(now)
    sync
    device_after=$(device_bytes)
    k_call=$(field seconds "$run_line")
    k_bytes=$run_bytes
    k_device=$((device_before < 0 ? -1 : device_after - device_before))
    [ ! -e "$work/big.bin" ] || { echo "Kestrune2 left big.bin in place"; exit 1; }

    sync
    start_dd=$(now)
    dd if=/dev/zero of="$work/dd.bin" bs=64k count=$((passes * mib * 16)) oflag=dsync status=none
    dd_time=$(elapsed "$start_dd" "$(now)")
    rm -f "$work/dd.bin"

    sync
    start_shred=$(now)
    shred -n "$passes" "$work/big-copy.bin"
    shred_time=$(elapsed "$start_shred" "$(now)")
    rm -f "$work/big-copy.bin"

    # The same rewrites with write-through alone: the cache merges them.
    head -c $((mib << 20)) /dev/urandom >"$work/rewrite.bin"
    sync
    kbench rewrite "$(win "$work/rewrite.bin")" "$rounds"
    rm -f "$work/rewrite.bin"

    row "Kestrune2, $rounds rounds, one $mib MiB file (the call)" "$k_call s  (whole Wine process $(elapsed "$start" "$end") s)"
    row "dd if=/dev/zero bs=64k oflag=dsync, $passes x $mib MiB" "$dd_time s"
    row "shred -n $passes, one $mib MiB file" "$shred_time s"
    row "  Kestrune2 / dd (target at most 1.20)" "$(ratio "$k_call" "$dd_time")"
    row "  Kestrune2 / shred" "$(ratio "$k_call" "$shred_time")"
    row "storage received from the Kestrune2 process (write_bytes)" \
        "$(in_mib "$k_bytes") = $(ratio "$k_bytes" $((mib << 20))) x $mib MiB (target at least $passes)"
    row "  block device /dev/$device, bytes written meanwhile" \
        "$(in_mib "$k_device") = $(ratio "$k_device" $((mib << 20))) x $mib MiB"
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
    make_small
    kbench wipe "$(win "$work/small")" 1
    small_time=$(field seconds "$run_line")
    [ ! -e "$work/small" ] || { echo "Kestrune2 left files of the small set in place"; exit 1; }
    make_small
    start=$(now)
    find "$work/small" -type f -exec shred -u -n 3 {} +
    small_shred=$(elapsed "$start" "$(now)")
    rm -rf "$work/small"

    per_file() { awk -v t="$1" -v n="$small_files" 'BEGIN { printf "%.2f ms", t * 1000 / n }'; }
    row "$small_files files of 4 KiB, Kestrune2, 1 round" "$small_time s = $(per_file "$small_time") per file"
    row "$small_files files of 4 KiB, shred -u -n 3" "$small_shred s = $(per_file "$small_shred") per file"
    row "  per file, Kestrune2 / shred (target at most 1.00)" "$(ratio "$small_time" "$small_shred")"
fi
