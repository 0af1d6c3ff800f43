#!/bin/bash
# language_levels_test.sh INCLUDE_DIR SOURCES
# The public header at every language level a host may build with, by GCC
# and Clang for 32-bit Windows (mingw-w64, and the MSVC ABI) and natively:
# warnings as errors with -Wpedantic, the header's layout checks evaluated.
set -uo pipefail
include=$1 sources=$2
failures=0
checked=0

# name | C compiler | C++ compiler | runs header_cxx17.cpp (it pins the 32-bit
# layouts with the language's library: a 32-bit target that has one)
compilers=(
    "gcc for mingw-w64|i686-w64-mingw32-gcc|i686-w64-mingw32-g++|yes"
    "clang for mingw-w64|clang --target=i686-w64-mingw32|clang++ --target=i686-w64-mingw32|no"
    "clang for the MSVC ABI|clang --target=i686-pc-windows-msvc|clang++ --target=i686-pc-windows-msvc|no"
    "gcc native|gcc|g++|no"
    "clang native|clang|clang++|no"
)
# level | file | which compiler
levels=(
    "c89|header_c89.c|c"
    "c99|header_c99.c|c"
    "c11|header_c11.c|c"
    "c++98|header_cxx98.cpp|c++"
    "c++11|header_cxx98.cpp|c++"
    "c++17|header_cxx98.cpp|c++"
    "c++17|header_cxx17.cpp|c++17"
)
for row in "${compilers[@]}"; do
    IFS='|' read -r name cc cxx library <<<"$row"
    for level in "${levels[@]}"; do
        IFS='|' read -r std file kind <<<"$level"
        case $kind in
        c) compiler=$cc ;;
        c++) compiler=$cxx ;;
        c++17) [ "$library" = yes ] || continue; compiler=$cxx ;;
        esac
        checked=$((checked + 1))
        # shellcheck disable=SC2086 # the compiler's words
        if ! output=$($compiler -std="$std" -Wall -Wextra -Wpedantic -Werror -I"$include" -fsyntax-only \
            "$sources/$file" 2>&1); then
            echo "FAIL: $name -std=$std $file:"
            echo "$output"
            failures=$((failures + 1))
        fi
    done
done
if [ "$failures" -eq 0 ]; then
    echo "PASSED: kestrune.h clean in $checked compilations (${#compilers[@]} compilers, C89 to C++17)"
    exit 0
fi
echo "$failures of $checked compilations failed"
exit 1
