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
