#!/bin/bash
# Prepares a fresh Wine prefix for the tests (called by wine-env.sh with
# WINEPREFIX set). Stand-ins for what Wine lacks go here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Private disk: Wine's subst.exe maps nothing. The stand-in records its
# calls (KT_SUBST_LOG) and makes mappings visible to the drive list. Both
# system folders get it: the 32-bit cmd.exe looks in syswow64, the 64-bit
# one (started by Plainrun64.exe) in system32.
subst_exe=$(mktemp /tmp/kt-subst.XXXXXX.exe)
i686-w64-mingw32-gcc-posix -O2 -static -s -o "$subst_exe" "$root/privatedisk/tests/standins/subst_standin.c"
for system in system32 syswow64; do
    if [ -d "$WINEPREFIX/drive_c/windows/$system" ]; then
        cp "$subst_exe" "$WINEPREFIX/drive_c/windows/$system/subst.exe"
    fi
done
rm -f "$subst_exe"

exit 0
