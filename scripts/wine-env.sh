#!/bin/bash
# wine-env.sh COMMAND...
# Runs COMMAND in a scratch Wine environment: a fresh prefix, HOME and the
# freedesktop data folder (Wine's recycle bin) pointed at scratch folders, one
# persistent wine server with the Wine services started outside the tests'
# output. The server is stopped and the scratch removed at the end, also when
# COMMAND fails. KT_KEEP_WINE=1 keeps the scratch for a look afterwards.
# KT_WINE_CONFIG chooses the Windows the prefix is:
#   win7-64   a 64-bit prefix reporting Windows 7 (the default): Wow64, two
#             system folders, "Program Files (x86)"
#   win10-64  the same prefix reporting Windows 10 (10.0)
#   win32     a 32-bit prefix (WINEARCH=win32) reporting Windows 7: no Wow64,
#             one system32, "Program Files"
set -uo pipefail

config=${KT_WINE_CONFIG:-win7-64}
case "$config" in
win7-64 | win10-64) export WINEARCH=win64 ;;
win32) export WINEARCH=win32 ;;
*)
    echo "wine-env: unknown KT_WINE_CONFIG '$config' (win7-64, win10-64 or win32)" >&2
    exit 2
    ;;
esac
export KT_WINE_CONFIG=$config

scratch=$(mktemp -d /tmp/kestrune-wine.XXXXXX)
export WINEPREFIX="$scratch/prefix"
export HOME="$scratch/home"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"

cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    if [ -z "${KT_KEEP_WINE:-}" ]; then rm -rf "$scratch"; else echo "wine scratch kept in $scratch" >&2; fi
}
trap cleanup EXIT

wineboot -i </dev/null >/dev/null 2>&1
if [ "$config" = win10-64 ]; then
    # The version the whole prefix reports; read when a server starts.
    wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f </dev/null >/dev/null 2>&1
    wineserver -k >/dev/null 2>&1
    wineserver -w >/dev/null 2>&1
fi
# The prefix must be what was asked for: a 32-bit prefix has no syswow64.
if [ "$config" = win32 ] && [ -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
    echo "wine-env: WINEARCH=win32 made a prefix with syswow64 (wine32 missing?)" >&2
    exit 1
fi
if [ "$config" != win32 ] && [ ! -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
    echo "wine-env: the 64-bit prefix has no syswow64 (wine64 missing?)" >&2
    exit 1
fi
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1

if [ -n "${KT_WINE_SETUP:-}" ]; then
    # A hook for the caller, run once the prefix exists (stand-ins, drives).
    "$KT_WINE_SETUP" || exit $?
fi

"$@"
