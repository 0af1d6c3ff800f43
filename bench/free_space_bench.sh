#!/bin/bash
# free_space_bench.sh: the free-space wipe benchmark, run by hand as root
# (never by CI). On a fresh 256 MiB ext4 drive of its own for each run, side
# by side:
#   kestrune.exe -p 1 -z   (one round: zeros, ones and random data, each pass
#                           flushed to the storage)
#   dd, three passes       (the bytes kestrune.exe writes: three passes of
#                           zeros over the same fill, each fsynced; the
#                           storage's own rate for that work)
#   dd, one pass           (zeros until the drive is full, then fsync)
# with the time, the bytes the drive really received (the loop device's
# write count) and the ratios. The tools take turns in each of BENCH_REPEAT
# (default 3) rounds; each figure is the median of its runs. BENCH_SIZE
# (default 256M) sets the drive size; BENCH_BEFORE=DIST (the dist folder of
# another build) measures that build's kestrune.exe in the same runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${BENCH_SIZE:-256M}
repeat=${BENCH_REPEAT:-3}

if [ "${1:-}" != "--inside" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "free_space_bench: run as root (it mounts drives)" >&2; exit 1; }
    "$root/scripts/build.sh" "$root/build" >/dev/null
    export KT_WINE_SETUP="$root/tests/wine-setup.sh"
    exec "$root/scripts/wine-env.sh" "$0" --inside "$root/build/dist" "${BENCH_BEFORE:-}"
fi
dist=$2
before=${3:-}

work=$(mktemp -d /tmp/kestrune-bench.XXXXXX)
mnt=$work/mnt
img=$work/drive.img
link="$WINEPREFIX/dosdevices/k:"
mkdir -p "$mnt"
cleanup() {
    cd /
    if mountpoint -q "$mnt"; then umount "$mnt" 2>/dev/null || umount -l "$mnt"; fi
    rm -f "$link"
    rm -rf "$work"
}
trap cleanup EXIT

now() { date +%s.%N; }

# A fresh drive: ext4, no blocks reserved for root or for the file system's
# own use, so every tool faces the same free space.
fresh_drive() {
    if mountpoint -q "$mnt"; then umount "$mnt"; fi
    rm -f "$img"
    truncate -s "$size" "$img"
    mkfs.ext4 -q -F -m 0 "$img"
    mount -o loop "$img" "$mnt"
    device=$(basename "$(findmnt -n -o SOURCE "$mnt")")
    echo 0 >"/sys/fs/ext4/$device/reserved_clusters"
    ln -sfn "$mnt" "$link"
    sync
}
free_bytes() { echo $(($(stat -f -c '%f' "$mnt") * $(stat -f -c '%S' "$mnt"))); }
written_sectors() { awk '{print $7}' "/sys/block/$device/stat"; }

declare -A seconds_of mebibytes_of
names=()
# measure NAME COMMAND...: one run on a fresh drive; its time and the bytes
# the drive received are added to NAME's runs.
measure() {
    local name=$1
    shift
    fresh_drive
    local free_before sectors_before start end
    free_before=$(free_bytes)
    sectors_before=$(written_sectors)
    start=$(now)
    "$@" >"$work/out.txt" 2>&1 || true
    sync -f "$mnt"
    end=$(now)
    local sectors=$(($(written_sectors) - sectors_before))
    [[ " ${names[*]} " == *" $name "* ]] || names+=("$name")
    seconds_of[$name]+=" $(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }')"
    mebibytes_of[$name]+=" $((sectors * 512 / 1048576))"
    [ "$(free_bytes)" -eq "$free_before" ] || echo "note: $name left the free space at $(free_bytes) of $free_before"
    free_mib=$((free_before / 1048576))
}

dd_passes() {
    local passes=$1 count
    count=$(($(free_bytes) / 1048576))
    dd if=/dev/zero of="$mnt/fill" bs=1M status=none conv=fsync 2>/dev/null || true
    for _ in $(seq 2 "$passes"); do
        dd if=/dev/zero of="$mnt/fill" bs=1M count="$count" status=none conv=notrunc,fsync 2>/dev/null || true
    done
    rm -f "$mnt/fill"
}

median() {
    tr ' ' '\n' <<<"$1" | grep -v '^$' | sort -g | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print -1; exit }
        if (NR % 2) printf "%.2f", v[(NR + 1) / 2]; else printf "%.2f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Starting Wine and the program alone, for reference.
start=$(now)
wine "$dist/kestrune.exe" '/?' >/dev/null
wine_start=$(echo "$(now) $start" | awk '{printf "%.2f", $1 - $2}')

for run in $(seq "$repeat"); do
    tools=(kestrune dd3 dd1)
    [ -z "$before" ] || tools+=(before)
    for i in $(seq 0 $((${#tools[@]} - 1))); do
        case ${tools[$(((i + run) % ${#tools[@]}))]} in
        kestrune)
            measure "kestrune.exe -p 1 -z" wine "$dist/kestrune.exe" -p 1 -z 'K:\'
            [ "$run" -gt 1 ] || tail -2 "$work/out.txt" | tr -d '\r'
            ;;
        before) measure "earlier build -p 1 -z" wine "$before/kestrune.exe" -p 1 -z 'K:\' ;;
        dd3) measure "dd, three passes" dd_passes 3 ;;
        dd1) measure "dd, one pass" dd_passes 1 ;;
        esac
    done
done

echo
echo "Free-space wipe of a $size ext4 drive, $free_mib MiB free (loop image on $(df --output=source "$work" | tail -1));" \
    "median of $repeat runs, taking turns; Wine start $wine_start s"
dd3=$(median "${seconds_of[dd, three passes]}")
printf '%-24s %9s %12s %14s   %s\n' "" "seconds" "MiB written" "vs dd (same)" "runs (s)"
for name in "kestrune.exe -p 1 -z" ${before:+"earlier build -p 1 -z"} "dd, three passes" "dd, one pass"; do
    s=$(median "${seconds_of[$name]}")
    printf '%-24s %9s %12s %14s  %s\n' "$name" "$s" "$(median "${mebibytes_of[$name]}" | cut -d. -f1)" \
        "$(awk -v a="$s" -v b="$dd3" 'BEGIN{printf "%.2f", a / b}')" "${seconds_of[$name]}"
done
echo "(vs dd (same): against dd writing the same three passes, target at most 1.10 for kestrune.exe;" \
    "every ratio is of the times)"
