#!/bin/bash
# package_example_test.sh ZIP WORK DIST SOURCE
# A host developer's first steps with nothing but the release package: unpack
# it, run the example's build commands from the package's README in its top
# folder, and start the example under Wine. Nothing outside the unpacked
# folder may take part: not the build tree, not the repository.
set -uo pipefail
zip=$1 work=$2 dist=$3 source=$4
fail() { echo "FAILED: $*"; exit 1; }

rm -rf "$work"
mkdir -p "$work" || fail "cannot make $work"
(cd "$work" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
top=$work/$(basename "$zip" .zip)
[ -d "$top" ] || fail "the package has no folder $(basename "$top")"

# The first shell block after the README's "With CMake" heading.
awk '/^### With CMake/ { on = 1 } on && /^```sh$/ { code = 1; next } code && /^```$/ { exit } code' \
    "$top/README.md" >"$work/steps.sh"
[ -s "$work/steps.sh" ] || fail "the package's README has no build commands under \"With CMake\""
echo "== the README's commands:"
cat "$work/steps.sh"
(cd "$top" && bash -e "$work/steps.sh") >"$work/steps.txt" 2>&1 || {
    cat "$work/steps.txt"
    fail "the README's commands failed in the unpacked package"
}

build=$top/build-c-host
[ -f "$build/c_host.exe" ] || fail "no build-c-host/c_host.exe after the README's commands"
# Found in the package, with the package's own toolchain file, and nothing
# of the tree the package was made from.
cache=$build/CMakeCache.txt
grep -qx "Kestrune_DIR:PATH=$top/lib/cmake/Kestrune" "$cache" ||
    fail "Kestrune was not found in the unpacked package: $(grep '^Kestrune_DIR' "$cache")"
grep -q "^CMAKE_TOOLCHAIN_FILE:.*=$top/examples/c_host/mingw-i686.cmake$" "$cache" ||
    fail "the toolchain file is not the package's: $(grep '^CMAKE_TOOLCHAIN_FILE' "$cache")"
for other in "$dist" "$source/include" "$source/cmake" "$source/examples" "$source/packaging"; do
    named=$(grep -rlF "$other/" "$build" --include=*.txt --include=*.ninja --include=Makefile --include=*.make \
        --include=*.cmake --include=*.rsp | head -3)
    [ -z "$named" ] || fail "the build names files of $other: $(echo $named)"
done
for file in Kestrune.dll Cloakra.dll kestrune.exe Plug-Ins/brightquill-notes.ini; do
    [ -e "$build/$file" ] || fail "kestrune_copy_runtime put no $file beside c_host.exe"
done

# Started without its scratch folder it loads the library (and Cloakra.dll)
# and says what it needs; nothing is cleaned.
(cd "$build" && wine ./c_host.exe >"$work/run.txt" 2>&1)
status=$?
tr -d '\r' <"$work/run.txt"
[ "$status" -eq 2 ] || fail "c_host.exe without arguments exited with $status, not 2"
grep -qx "usage: c_host SCRATCH_FOLDER" <(tr -d '\r' <"$work/run.txt") || fail "c_host.exe did not print its usage"
echo "PASSED: the example builds from the unpacked package alone and starts"
