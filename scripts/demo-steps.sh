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
