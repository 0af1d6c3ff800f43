#!/bin/bash
# compile_readme_example.sh README CC DIST OUT
# The C example of the README's host section, compiled as C99 with warnings
# as errors against the packaged header and linked with the import library.
set -euo pipefail
readme=$1 cc=$2 dist=$3 out=$4
mkdir -p "$(dirname "$out")"
awk '/^## Using Kestrune from a host/ { on = 1 } on && /^```c$/ { code = 1; next } code && /^```$/ { exit } code' \
    "$readme" >"$out.c"
[ -s "$out.c" ] || { echo "no C example in the README's host section"; exit 1; }
"$cc" -std=c99 -pedantic -Wall -Wextra -Werror -I"$dist/include" "$out.c" -L"$dist/lib" -lKestrune -o "$out"
echo "README example: $(grep -c . "$out.c") lines, compiled and linked"
