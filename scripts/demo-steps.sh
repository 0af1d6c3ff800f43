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

# Account and start-up settings
host account set --user "Demo User" --password "demo password" --email demo@example.org
host account show
host account delete
host startup install

# Windows usage traces, on a sample temporary folder of the demo's own: a host
# folder of its own records it in UserPath.ini, so nothing else is cleaned.
sample=$(mktemp -d /tmp/kestrune-demo-traces.XXXXXX)
mkdir -p "$sample/host" "$sample/temp/sub"
cp "$dist/kestrune-host.exe" "$dist/Kestrune.dll" "$dist/Cloakra.dll" "$sample/host/"
echo "a temporary file" >"$sample/temp/a.tmp"
echo "another one" >"$sample/temp/sub/b.tmp"
sample_temp=$(printf 'Z:%s' "$sample/temp" | tr / '\\')
printf '[Path]\r\nTEMP=%s\r\n' "$sample_temp" >"$sample/host/UserPath.ini"
traces_host() {
    echo
    echo "> kestrune-host $*"
    wine "$sample/host/kestrune-host.exe" "$@"
}
traces_host cache "$sample_temp\\*.*"
traces_host clean-temp
traces_host typed-urls
traces_host clear-clipboard
rm -rf "$sample"
# Application traces: the sample definitions in "Plug-Ins" beside the host,
# and traces made for them in this scratch Wine environment.
winfolder() { winepath -u "$(wine cmd /c echo "$1" 2>/dev/null | tr -d '\r')" 2>/dev/null; }
roaming=$(winfolder '%APPDATA%')
local_data=$(winfolder '%LOCALAPPDATA%')
documents=$(winfolder '%USERPROFILE%\Documents')
samples_key='HKCU\Software\Kestrune Samples'
mkdir -p "$local_data/Kestrune Samples/Tallowbeam Player/Artwork Cache/2024" \
         "$roaming/Kestrune Samples/Tallowbeam Player" \
         "$local_data/Kestrune Samples/Brightquill Notes/Autosave" \
         "$roaming/Kestrune Samples/Brightquill Notes" \
         "$documents/Kestrune Samples/Brightquill Notes"
touch "$local_data/Kestrune Samples/Tallowbeam Player/Artwork Cache/cover.jpg" \
      "$local_data/Kestrune Samples/Tallowbeam Player/Artwork Cache/2024/live.jpg" \
      "$roaming/Kestrune Samples/Tallowbeam Player/evening.m3u" \
      "$roaming/Kestrune Samples/Tallowbeam Player/library.db" \
      "$local_data/Kestrune Samples/Brightquill Notes/Autosave/draft.txt" \
      "$roaming/Kestrune Samples/Brightquill Notes/recent.lst" \
      "$documents/Kestrune Samples/Brightquill Notes/todo.txt" \
      "$documents/Kestrune Samples/Brightquill Notes/todo.txt.bak"
wine reg add "$samples_key\\Tallowbeam Player\\Play History" /v 0 /d "evening.m3u" /f >/dev/null 2>&1
wine reg add "$samples_key\\Tallowbeam Player\\Equalizer" /v Preset /d "Flat" /f >/dev/null 2>&1
wine reg add "$samples_key\\Brightquill Notes\\Recent Files" /v 0 /d "todo.txt" /f >/dev/null 2>&1
show_traces() {
    echo "  files below \"Kestrune Samples\":"
    local name folder
    for name in AppData LocalAppData Documents; do
        case $name in AppData) folder=$roaming ;; LocalAppData) folder=$local_data ;; *) folder=$documents ;; esac
        (cd "$folder" && find "Kestrune Samples" -type f | sort | sed "s#/#\\\\#g; s#^#    $name\\\\#") || true
    done
    echo "  keys below $samples_key:"
    { wine reg query "$samples_key" /s 2>/dev/null | tr -d '\r' | grep '^HKEY' | sed 's/^/    /'; } || true
}
echo
echo "traces before erasing:"
show_traces
host apps list
host apps erase "Tallowbeam Player"
echo "traces after erasing Tallowbeam Player:"
show_traces
host apps erase "brightquill notes"
echo "traces after erasing Brightquill Notes:"
show_traces
# Browser traces: a sample Chrome cache in the user's local application data,
# cleared through the host program.
local_appdata=$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')
chrome_cache="$(winepath -u "$local_appdata" 2>/dev/null)/Google/Chrome/User Data/Default/Cache"
mkdir -p "$chrome_cache/sub"
echo sample > "$chrome_cache/data_0"
echo sample > "$chrome_cache/sub/f_000001"
echo
echo "sample Chrome cache: $(find "$chrome_cache" -type f | wc -l) files"
host clean chrome TempDir
echo "left in the Chrome cache: $(find "$chrome_cache" -type f | wc -l) files"
host clean firefox BrownHistory
# Private disk: the product installed in a folder of its own (the records
# and options are written beside it), the documents folder the prefix's.
product="$WINEPREFIX/drive_c/Quenfold"
mkdir -p "$product"
cp "$dist"/*.exe "$dist"/*.dll "$product"/
disk() {
    echo
    echo "> kestrune-host disk $*"
    (cd "$product" && wine ./kestrune-host.exe disk "$@")
}
disk install
disk free-letters
disk mount 0
disk mount 1 K
disk status
disk unmount 0
disk unmount 1
disk status
