#!/bin/bash
# Installs what the build and the tests need on Debian 12. Safe to run
# again: only what is missing is installed, and root is needed only then.
set -euo pipefail

packages=(
    cmake make ninja-build git ca-certificates gcc g++
    wine wine32:i386 wine64
    g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
    googletest libgtest-dev libcli11-dev
    zip unzip
    clang libclang-rt-14-dev lld llvm
    e2fsprogs ntfs-3g
    "$@"
)
# npm fetches the pinned package that carries the SQLite amalgamation; a
# machine with its own Node.js already has it.
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
foreign=$(dpkg --print-foreign-architectures | grep -qx i386 && echo yes || echo no)

# Root only when there is something to install.
if [ ${#missing[@]} -eq 0 ] && [ "$foreign" = yes ]; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "install-deps: run as root to install: ${missing[*]:-the i386 architecture}" >&2
    exit 1
fi

if [ "$foreign" = no ]; then
    echo "install-deps: adding the i386 architecture"
    dpkg --add-architecture i386
    need_update=1
fi

if [ ${#missing[@]} -gt 0 ]; then
    echo "install-deps: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
elif [ -n "${need_update:-}" ]; then
    apt-get update -qq
fi
