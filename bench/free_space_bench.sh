#!/bin/bash
# free_space_bench.sh: the free-space wipe benchmark, run by hand as root
# (never by CI). On a fresh 256 MiB ext4 drive of its own for each tool, side
# by side:
#   kestrune.exe -p 1 -z   (one round: zeros, ones and random data, each pass
#                           flushed to the storage)
#   sfill -l -l            (one random pass, then the free inodes; Debian
#                           package secure-delete, installed here if missing)
#   sfill -l -l -i         (the same pass without the inodes)
#   dd, one pass           (zeros until the drive is full, then fsync)
#   dd, three passes       (the bytes kestrune.exe writes: three passes of
#                           zeros over the same fill, each fsynced)
# with the time, the bytes the drive really received (the loop device's
# write count) and the ratios. BENCH_SIZE (default 256M) sets the drive size.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${BENCH_SIZE:-256M}

if [ "${1:-}" != "--inside" ]; then
    [ "$(id -u)" -eq 0 ] || { echo "free_space_bench: run as root (it mounts drives)" >&2; exit 1; }
    if ! command -v sfill >/dev/null; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends secure-delete >/dev/null
    fi
    "$root/scripts/build.sh" "$root/build" >/dev/null
    export KT_WINE_SETUP="$root/tests/wine-setup.sh"
    exec "$root/scripts/wine-env.sh" "$0" --inside "$root/build/dist"
fi
dist=$2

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

declare -a names seconds mebibytes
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
    names+=("$name")
    seconds+=("$(echo "$end - $start" | awk '{printf "%.2f", $1 - $3}')")
    mebibytes+=("$((sectors * 512 / 1048576))")
    [ "$(free_bytes)" -eq "$free_before" ] || echo "note: $name left the free space at $(free_bytes) of $free_before"
    echo "$name: ${seconds[-1]} s, ${mebibytes[-1]} MiB reached the drive (free space $((free_before / 1048576)) MiB)"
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

# Starting Wine and the program alone, for reference.
start=$(now)
wine "$dist/kestrune.exe" '/?' >/dev/null
wine_start=$(echo "$(now) $start" | awk '{printf "%.2f", $1 - $2}')

measure "kestrune.exe -p 1 -z" wine "$dist/kestrune.exe" -p 1 -z 'K:\'
tail -2 "$work/out.txt" | tr -d '\r'
measure "sfill -l -l" sfill -l -l "$mnt"
measure "sfill -l -l -i" sfill -l -l -i "$mnt"
measure "dd, one pass" dd_passes 1
measure "dd, three passes" dd_passes 3

echo
echo "Free-space wipe of a $size ext4 drive (loop image on $(df --output=source "$work" | tail -1)); Wine start $wine_start s"
printf '%-24s %9s %12s %12s %14s\n' "" "seconds" "MiB written" "vs sfill" "vs dd (same)"
for i in "${!names[@]}"; do
    printf '%-24s %9s %12s %12s %14s\n' "${names[$i]}" "${seconds[$i]}" "${mebibytes[$i]}" \
        "$(awk -v a="${seconds[$i]}" -v b="${seconds[1]}" 'BEGIN{printf "%.2f", a / b}')" \
        "$(awk -v a="${seconds[$i]}" -v b="${seconds[4]}" 'BEGIN{printf "%.2f", a / b}')"
done
echo "(vs dd (same): against dd writing the same three passes; every ratio is of the times)"
