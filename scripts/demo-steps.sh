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
