#!/bin/bash
# The measurements of the wipe benchmark, run inside the Wine environment:
# BENCH is the folder of kbench.exe with Kestrune.dll beside it and the
# native floor program; BEFORE (optional) another such folder (an earlier
# build of the library) measured in the same runs.
# BENCH_PARTS (default "big small") chooses what is measured, BENCH_REPEAT
# (default 3) how often: the tools take turns in every round, so that a busy
# machine disturbs them alike, and each figure is the median of its runs.
# BENCH_PROFILE=0 leaves out the run that times each kind of system call.
set -euo pipefail
bench=$1
before=${2:-}
parts=${BENCH_PARTS:-big small}
repeat=${BENCH_REPEAT:-3}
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
row() { printf '%-58s %s\n' "$1" "$2"; }
# The median of a list of numbers (the mean of the two middle ones for an
# even count).
median() {
    tr ' ' '\n' <<<"$1" | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print -1; exit }
        if (NR % 2) printf "%.3f", v[(NR + 1) / 2]; else printf "%.3f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
best() { tr ' ' '\n' <<<"$1" | grep -v '^$' | sort -g | head -1; }

# kbench DIR MODE PATH ROUNDS: runs a bench host and reads write_bytes of
# its Wine process (/proc/PID/io) when it says "ready" and "done". Sets
# run_line (its result line) and run_bytes (bytes it sent to the storage).
kbench() {
    local dir=$1
    shift
    coproc KB { exec wine "$dir/kbench.exe" "$@" 2>&1; }
    local pid=$KB_PID line start_bytes end_bytes
    IFS= read -r line <&"${KB[0]}"
    [ "${line%$'\r'}" = ready ] || { echo "kbench: $line"; exit 1; }
    start_bytes=$(awk '/^write_bytes:/ { print $2 }' "/proc/$pid/io" 2>/dev/null || echo -1)
    echo go >&"${KB[1]}"
    IFS= read -r run_line <&"${KB[0]}"
    run_line=${run_line%$'\r'}
    IFS= read -r line <&"${KB[0]}"
    end_bytes=$(awk '/^write_bytes:/ { print $2 }' "/proc/$pid/io" 2>/dev/null || echo -1)
    echo go >&"${KB[1]}"
    wait "$pid" || true
    if [ "$start_bytes" -ge 0 ] && [ "$end_bytes" -ge 0 ]; then run_bytes=$((end_bytes - start_bytes)); else run_bytes=-1; fi
}

echo "file system: $(df --output=fstype "$work" | tail -1) on /dev/$device; $(nproc) CPUs; load $(cut -d' ' -f1-3 /proc/loadavg); $(wine --version)"
echo "each figure: the median of $repeat runs, the tools taking turns"
echo

if [[ " $parts " == *" big "* ]]; then
    # One 64 MiB file, 7 rounds = 21 writes of every byte.
    head -c $((mib << 20)) /dev/urandom >"$work/big.template"
    fresh_big() { cp "$work/big.template" "$work/$1"; sync; }
    k_calls="" k_bytes="" k_devices="" b_calls="" floor_times="" dd_times="" shred_times=""
    wipe_big() {
        fresh_big big.bin
        local device_before device_after
        device_before=$(device_bytes)
        kbench "$1" wipe "$(win "$work/big.bin")" "$rounds"
        sync
        device_after=$(device_bytes)
        [ ! -e "$work/big.bin" ] || { echo "Kestrune2 left big.bin in place"; exit 1; }
        if [ "$1" = "$bench" ]; then
            k_calls+=" $(field seconds "$run_line")"
            k_bytes+=" $run_bytes"
            k_devices+=" $((device_before < 0 ? -1 : device_after - device_before))"
        else
            b_calls+=" $(field seconds "$run_line")"
        fi
    }
    floor_big() {
        fresh_big floor.bin
        floor_times+=" $(field seconds "$("$bench/native_floor" wipe "$rounds" "$work/floor.bin")")"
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
        fresh_big shred.bin
        local start
        start=$(now)
        shred -n "$passes" "$work/shred.bin"
        shred_times+=" $(elapsed "$start" "$(now)")"
        rm -f "$work/shred.bin"
    }
    for run in $(seq "$repeat"); do
        tools=(wipe floor dd shred)
        [ -z "$before" ] || tools+=(before)
        # Each round starts with another tool.
        for i in $(seq 0 $((${#tools[@]} - 1))); do
            case ${tools[$(((i + run) % ${#tools[@]}))]} in
            wipe) wipe_big "$bench" ;;
            before) wipe_big "$before" ;;
            floor) floor_big ;;
            dd) dd_big ;;
            shred) shred_big ;;
            esac
        done
    done
    # The same rewrites with write-through alone: the cache merges them.
    fresh_big rewrite.bin
    kbench "$bench" rewrite "$(win "$work/rewrite.bin")" "$rounds"
    rm -f "$work/rewrite.bin" "$work/big.template"

    k_call=$(median "$k_calls")
    floor_time=$(median "$floor_times")
    dd_time=$(median "$dd_times")
    shred_time=$(median "$shred_times")
    k_byte=$(median "$k_bytes")
    echo "Kestrune2, $rounds rounds, one $mib MiB file"
    row "  Kestrune2 (the call)" "$k_call s  (runs:$k_calls)"
    [ -z "$before" ] || row "  Kestrune2 of the earlier build" "$(median "$b_calls") s  (runs:$b_calls)"
    row "  native floor: the same system calls natively" "$floor_time s  (runs:$floor_times)"
    row "  dd if=/dev/zero bs=64k oflag=dsync, $passes x $mib MiB" "$dd_time s  (runs:$dd_times)"
    row "  shred -n $passes" "$shred_time s  (runs:$shred_times)"
    row "  Kestrune2 / native floor (target at most 1.10)" "$(ratio "$k_call" "$floor_time")"
    [ -z "$before" ] || row "  earlier build / native floor" "$(ratio "$(median "$b_calls")" "$floor_time")"
    row "  Kestrune2 / dd" "$(ratio "$k_call" "$dd_time")"
    row "  Kestrune2 / shred" "$(ratio "$k_call" "$shred_time")"
    row "  storage received from the Kestrune2 process (write_bytes)" \
        "$(in_mib "$k_byte") = $(ratio "$k_byte" $((mib << 20))) x $mib MiB (target at least $passes; runs in MiB:$(in_mib_list "$k_bytes"))"
    row "  block device /dev/$device, bytes written meanwhile" \
        "$(in_mib "$(best "$k_devices")") = $(ratio "$(best "$k_devices")" $((mib << 20))) x $mib MiB (the whole machine's writes, least of the runs)"
    row "  same rewrites, write-through without flush (write_bytes)" \
        "$(in_mib "$run_bytes") = $(ratio "$run_bytes" $((mib << 20))) x $mib MiB in $(field seconds "$run_line") s"
    echo
fi

if [[ " $parts " == *" small "* ]]; then
    # 2,000 files of 4 KiB in folders of 200 (Wine slows down in larger ones).
    rm -rf "$work/small.template"
    for folder in $(seq -w 1 $((small_files / 200))); do
        mkdir -p "$work/small.template/d$folder"
        for file in $(seq -w 1 200); do head -c 4096 /dev/urandom >"$work/small.template/d$folder/f$file.dat"; done
    done
    fresh_small() { rm -rf "$work/small"; cp -a "$work/small.template" "$work/small"; sync; }
    gone() { [ ! -e "$work/small" ] || { echo "$1 left files of the small set in place"; exit 1; }; }
    small_times="" before_times="" native_times="" wine_times="" shred_times=""
    for run in $(seq "$repeat"); do
        tools=(wipe native wine shred)
        [ -z "$before" ] || tools+=(before)
        for i in $(seq 0 $((${#tools[@]} - 1))); do
            fresh_small
            case ${tools[$(((i + run) % ${#tools[@]}))]} in
            wipe)
                kbench "$bench" wipe "$(win "$work/small")" 1
                small_times+=" $(field seconds "$run_line")"
                gone Kestrune2
                ;;
            before)
                kbench "$before" wipe "$(win "$work/small")" 1
                before_times+=" $(field seconds "$run_line")"
                gone "the earlier build"
                ;;
            native)
                native_times+=" $(field seconds "$("$bench/native_floor" wipe 1 "$work/small")")"
                gone "the native floor"
                ;;
            wine)
                line=$(wine "$bench/kbench.exe" floor-wipe "$(win "$work/small")" 1 | tr -d '\r')
                wine_times+=" $(field seconds "$line")"
                gone "the floor under Wine"
                ;;
            shred)
                start=$(now)
                find "$work/small" -type f -exec shred -u -n 3 {} +
                shred_times+=" $(elapsed "$start" "$(now)")"
                rm -rf "$work/small"
                ;;
            esac
        done
    done
    per_file() { awk -v t="$1" -v n="$small_files" 'BEGIN { printf "%.2f ms", t * 1000 / n }'; }
    k=$(median "$small_times")
    native=$(median "$native_times")
    winefloor=$(median "$wine_times")
    shred=$(median "$shred_times")
    echo "Kestrune2, 1 round, $small_files files of 4 KiB (per file)"
    row "  Kestrune2 (the call)" "$(per_file "$k")  (runs in s:$small_times)"
    [ -z "$before" ] || row "  Kestrune2 of the earlier build" "$(per_file "$(median "$before_times")")  (runs in s:$before_times)"
    row "  native floor: open, 6 x write + fsync, 26 renames, unlink" "$(per_file "$native")  (runs in s:$native_times)"
    row "  the same calls under Wine, without the library" "$(per_file "$winefloor")  (runs in s:$wine_times)"
    row "  shred -u -n 3" "$(per_file "$shred")  (runs in s:$shred_times)"
    row "  Kestrune2 / native floor (target at most 2.00)" "$(ratio "$k" "$native")"
    row "  Kestrune2 / shred -u -n 3 (target at most 1.00)" "$(ratio "$k" "$shred")"
    row "  Kestrune2 / the same calls under Wine" "$(ratio "$k" "$winefloor")"
    row "  the same calls under Wine / native floor" "$(ratio "$winefloor" "$native")"
    if [ -n "$before" ]; then
        row "  Kestrune2 / the earlier build" "$(ratio "$k" "$(median "$before_times")")"
        row "  earlier build / native floor" "$(ratio "$(median "$before_times")" "$native")"
        row "  earlier build / shred -u -n 3" "$(ratio "$(median "$before_times")" "$shred")"
    fi
    if [ "${BENCH_PROFILE:-1}" != 0 ]; then
        echo
        echo "Where one file's time goes (one more run of Kestrune2, each kind of system call timed):"
        fresh_small
        wine "$bench/kbench.exe" profile "$small_files" wipe "$(win "$work/small")" 1 </dev/null | tr -d '\r' |
            grep -v '^ready$\|^done$'
        gone Kestrune2
    fi
    rm -rf "$work/small.template"
fi
