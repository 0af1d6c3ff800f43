#!/bin/bash
# Prepares a fresh Wine prefix for the tests (called by wine-env.sh with
# WINEPREFIX set). Stand-ins for what Wine lacks go here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Private disk: Wine's subst.exe maps nothing. The stand-in records its
# calls (KT_SUBST_LOG) and makes mappings visible to the drive list. Each
# system folder gets a build of its own bitness: in a 64-bit prefix the
# 32-bit cmd.exe looks in syswow64, the 64-bit one (started by
# Plainrun64.exe) in system32; a 32-bit prefix has one 32-bit system32. Wine
# prefers its own programs in the system folders unless told otherwise.
source="$root/privatedisk/tests/standins/subst_standin.c"
windows="$WINEPREFIX/drive_c/windows"
if [ -d "$windows/syswow64" ]; then
    targets=("system32 x86_64" "syswow64 i686")
else
    targets=("system32 i686")
fi
for target in "${targets[@]}"; do
    set -- $target
    "$2-w64-mingw32-gcc-posix" -O2 -static -s -o "$windows/$1/subst.exe" "$source"
done
wine reg add 'HKCU\Software\Wine\DllOverrides' /v subst.exe /d native /f </dev/null >/dev/null 2>&1

# A desktop session for the whole run (see desktop_session.c), started with
# no output of its own; ended by the wine server's end.
session="$WINEPREFIX/drive_c/kt-desktop-session.exe"
ready="$WINEPREFIX/drive_c/kt-desktop-session.ready"
i686-w64-mingw32-gcc-posix -O2 -static -s -mwindows -o "$session" "$root/privatedisk/tests/standins/desktop_session.c"
setsid wine "$session" 'C:\kt-desktop-session.ready' </dev/null >/dev/null 2>&1 &
for _ in $(seq 1 600); do
    [ -e "$ready" ] && break
    sleep 0.1
done

exit 0
