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
