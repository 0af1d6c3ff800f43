# Sourced by the tests that wipe on a small drive of their own: a tmpfs, an
# ext4 image or an NTFS image mounted in a scratch folder and linked as a Wine
# drive, so the real disk is never filled. Needs root (mount) and a Wine
# prefix (the tests run under scripts/wine-env.sh); skipped with exit 77
# otherwise. The mount, the loop device, the NTFS driver's process and the
# drive link are removed on every way out.
#   small_drive_prepare LETTERS...   picks the first letter the prefix does
#                                    not use; sets drive, link, root, work,
#                                    mnt and img
#   mount_tmpfs SIZE, mount_ext4 SIZE [MKFS_OPTION...], mount_ntfs SIZE,
#   unmount_drive (the image then holds everything written), link_drive
#   fstype                           tmpfs, ext4 or ntfs once mounted

skip() {
    echo "SKIPPED: $*"
    exit 77
}
fail() {
    echo "FAILED: $*"
    exit 1
}

small_drive_cleanup() {
    cd /
    if mountpoint -q "$mnt"; then umount "$mnt" 2>/dev/null || umount -l "$mnt"; fi
    if [ -n "${ntfs_pid:-}" ]; then
        kill "$ntfs_pid" 2>/dev/null
        wait "$ntfs_pid" 2>/dev/null
    fi
    if [ -f "$img" ]; then
        for device in $(losetup -j "$img" -O NAME -n 2>/dev/null); do losetup -d "$device" 2>/dev/null; done
    fi
    rm -f "$link"
    rm -rf "$work"
}

small_drive_prepare() {
    [ "$(id -u)" -eq 0 ] || skip "mounting a drive of the test's own needs root"
    [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX/dosdevices" ] || skip "no Wine prefix: run under scripts/wine-env.sh"
    drive=""
    local letter
    for letter in "$@"; do
        if [ ! -e "$WINEPREFIX/dosdevices/$letter:" ] && [ ! -L "$WINEPREFIX/dosdevices/$letter:" ]; then
            drive=$letter
            break
        fi
    done
    [ -n "$drive" ] || fail "no free drive letter in $WINEPREFIX"
    link="$WINEPREFIX/dosdevices/$drive:"
    root="${drive^^}:\\"
    work=$(mktemp -d /tmp/kestrune-drive.XXXXXX)
    mnt=$work/mnt
    img=$work/drive.img
    mkdir -p "$mnt"
    trap small_drive_cleanup EXIT
    trap 'exit 130' INT TERM
}

mount_tmpfs() {
    mount -t tmpfs -o "size=$1" tmpfs "$mnt" 2>/dev/null || skip "mounting a tmpfs is not permitted here"
    fstype=tmpfs
}

# mount_ext4 SIZE [MKFS_OPTION...]: made on the first call, mounted again after.
mount_ext4() {
    if [ ! -f "$img" ]; then
        truncate -s "$1" "$img"
        shift
        # No blocks reserved for root: every free block is one a wipe must reach.
        mkfs.ext4 -q -F -m 0 "$@" "$img" || fail "mkfs.ext4"
    fi
    mount -o loop "$img" "$mnt" 2>/dev/null || skip "mounting a loop image is not permitted here"
    # ext4 keeps 2% of the free blocks (at most 4096) for its own metadata,
    # out of reach of any file's data, and so of any free-space wipe made of
    # files. The test's drive keeps none.
    local device
    device=$(basename "$(findmnt -n -o SOURCE "$mnt")")
    echo 0 >"/sys/fs/ext4/$device/reserved_clusters" || fail "cannot clear the reserved clusters of $device"
    fstype=ext4
}

# mount_ntfs SIZE: an NTFS image (4 KiB clusters, as Windows formats a small
# volume) made on the first call with Debian's ntfs-3g, mounted through FUSE.
# The driver runs in the foreground of a process of the test's own, so that
# unmount_drive can wait until it has written everything to the image.
mount_ntfs() {
    command -v ntfs-3g >/dev/null && command -v mkntfs >/dev/null ||
        skip "ntfs-3g is not installed (scripts/install-deps.sh installs it)"
    [ -c /dev/fuse ] || skip "no /dev/fuse: ntfs-3g cannot mount here"
    if [ ! -f "$img" ]; then
        truncate -s "$1" "$img"
        mkntfs -q -F -Q -c 4096 "$img" >"$work/mkntfs.log" 2>&1 || { cat "$work/mkntfs.log"; fail "mkntfs"; }
    fi
    ntfs-3g -o no_detach,hard_remove "$img" "$mnt" >"$work/ntfs-3g.log" 2>&1 &
    ntfs_pid=$!
    local tries
    for tries in $(seq 1 100); do
        mountpoint -q "$mnt" && break
        kill -0 "$ntfs_pid" 2>/dev/null || break
        sleep 0.05
    done
    if ! mountpoint -q "$mnt"; then
        cat "$work/ntfs-3g.log"
        skip "mounting an NTFS image with ntfs-3g is not permitted here"
    fi
    fstype=ntfs
}

# Unmounts the drive; for NTFS, waits until the driver has ended.
unmount_drive() {
    umount "$mnt" || fail "cannot unmount $mnt"
    if [ -n "${ntfs_pid:-}" ]; then
        wait "$ntfs_pid" 2>/dev/null
        ntfs_pid=""
    fi
}

link_drive() { ln -sfn "$mnt" "$link"; }
