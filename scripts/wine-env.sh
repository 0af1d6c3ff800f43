#!/bin/bash
# wine-env.sh COMMAND...
# Runs COMMAND in a scratch Wine environment: a fresh prefix, HOME and the
# freedesktop data folder (Wine's recycle bin) pointed at scratch folders, one
# persistent wine server with the Wine services started outside the tests'
# output. The server is stopped and the scratch removed at the end, also when
# COMMAND fails. KT_KEEP_WINE=1 keeps the scratch for a look afterwards.
set -uo pipefail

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
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1

if [ -n "${KT_WINE_SETUP:-}" ]; then
    # A hook for the caller, run once the prefix exists (stand-ins, drives).
    "$KT_WINE_SETUP" || exit $?
fi

"$@"
