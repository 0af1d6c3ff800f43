#!/bin/bash
# The steps of the demo, run inside the Wine environment: DIST is the folder
# that holds the host program beside the library.
set -euo pipefail
dist=$1
host() {
    echo
    echo "> kestrune-host $*"
    wine "$dist/kestrune-host.exe" "$@"
}

host version
host vista
host trace status

# Secure deletion: a sample folder with a few files, some read-only or
# hidden, and a subfolder, wiped in the library's process.
sample_unix="$WINEPREFIX/drive_c/kestrune-sample"
sample='C:\kestrune-sample'
rm -rf "$sample_unix"
mkdir -p "$sample_unix/photos/raw"
head -c 16777216 /dev/urandom >"$sample_unix/holiday.mp4"
head -c 200000 /dev/urandom >"$sample_unix/report.doc"
echo "account 1234, pin 0000" >"$sample_unix/notes.txt"
echo "the diary" >"$sample_unix/diary.txt"
head -c 1048576 /dev/urandom >"$sample_unix/photos/beach.jpg"
: >"$sample_unix/photos/empty.dat"
head -c 300000 /dev/urandom >"$sample_unix/photos/raw/img0001.raw"
attrib() { wine attrib "$@" 2>/dev/null | tr -d '\r'; }
attrib +r "$sample\\notes.txt"
attrib +h "$sample\\diary.txt"
attrib +h "$sample\\photos\\raw\\img0001.raw"
attrib +r "$sample\\photos\\raw\\img0001.raw"
echo
echo "> the sample folder $sample, every file with its attributes:"
attrib /s "$sample\\*"

host options get-wipe
host wipe "$sample" --passes 3

echo
echo "> is $sample still there?"
if [ -e "$sample_unix" ]; then
    echo "yes: it should be gone"
    exit 1
fi
echo "no: the folder, its subfolders and every file are gone"

# Secure deletion in the wiper program kestrune.exe: a second sample
# shredded through Kestrune, then the free space of a small drive of the
# demo's own wiped through SafeFree (never the real disk).
shred_unix="$WINEPREFIX/drive_c/kestrune-shred"
shred='C:\kestrune-shred'
rm -rf "$shred_unix"
mkdir -p "$shred_unix/letters"
head -c 4194304 /dev/urandom >"$shred_unix/backup.zip"
head -c 300000 /dev/urandom >"$shred_unix/letters/bank.pdf"
echo "dear diary" >"$shred_unix/letters/private.txt"
host shred "$shred" --passes 2
echo
echo "> is $shred still there?"
if [ -e "$shred_unix" ]; then
    echo "yes: it should be gone"
    exit 1
fi
echo "no: kestrune.exe wiped and removed it"

(
    drive=$(mktemp -d /tmp/kestrune-demo-drive.XXXXXX)
    letter="$WINEPREFIX/dosdevices/k:"
    trap 'umount "$drive" 2>/dev/null; rm -f "$letter"; rmdir "$drive"' EXIT
    if [ -e "$letter" ] || ! mount -t tmpfs -o size=32m tmpfs "$drive" 2>/dev/null; then
        echo
        echo "> wipe-free skipped: no small drive of the demo's own (mounting needs root)"
        exit 0
    fi
    ln -sfn "$drive" "$letter"
    echo "an old secret" >"$drive/old.txt"
    rm "$drive/old.txt"
    echo
    echo "> drive K: (a 32 MiB tmpfs) before:"
    df -h --output=size,used,avail "$drive"
    host wipe-free 'K:\' --passes 1
    echo
    echo "> drive K: after, nothing of the wiper left:"
    df -h --output=size,used,avail "$drive"
    ls -A "$drive"
)
