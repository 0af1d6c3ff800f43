#!/bin/bash
# check_package.sh ZIP DIST DEF NM
# What a host developer unpacks: every file the release package must hold,
# the package and the dist tree holding the same files, and import libraries
# that name every export the way their linkers look for it.
set -uo pipefail
zip=$1 dist=$2 def=$3 nm=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

required=(
    Kestrune.dll Cloakra.dll sqlite3.dll kestrune.exe Plainrun.exe Plainrun64.exe OmbrelHelp.exe Dirshow.exe
    kestrune-host.exe
    Plug-Ins/brightquill-notes.ini Plug-Ins/ferncastle-sketch.ini Plug-Ins/tallowbeam-player.ini
    include/kestrune.h include/kestrune_codes.h lib/Kestrune.def lib/libKestrune.dll.a lib/Kestrune.lib
    lib/cmake/Kestrune/KestruneConfig.cmake lib/cmake/Kestrune/KestruneConfigVersion.cmake
    LICENSE.txt THIRD-PARTY-NOTICES.txt
    docs/contract.md docs/result-codes.md examples/c_host/c_host.c examples/c_host/CMakeLists.txt
)
top=$(basename "$zip" .zip)
listing=$(cmake -E tar tf "$zip") || { echo "FAIL: cannot list $zip"; exit 1; }
entries=$(printf '%s\n' "$listing" | sed -n "s|^$top/||p" | grep -v -e '/$' -e '^$' | sort)
if [ "$(printf '%s\n' "$listing" | grep -vc "^$top/")" -ne 0 ]; then
    fail "entries outside the folder $top/"
fi
for entry in "${required[@]}"; do
    grep -qxF "$entry" <<<"$entries" || fail "the package lacks $entry"
done

# The zip is the dist tree, no more and no less.
tree=$(cd "$dist" && find . -type f | sed 's|^\./||' | sort)
[ "$tree" = "$entries" ] || fail "the package and $dist differ: $(diff <(echo "$tree") <(echo "$entries") | grep '^[<>]' | tr '\n' ' ')"

# Export names of the .def, second names included.
exports=$(sed -e 's/;.*//' "$def" | awk '/^EXPORTS/ { on = 1; next } on && NF { split($1, name, "="); print name[1] }' | sort)
[ -n "$exports" ] || fail "no export in $def"

# An MSVC linker resolves a call of a __cdecl function Name through _Name and
# a dllimport declaration through __imp__Name; mingw's ld does the same.
for lib in lib/Kestrune.lib lib/libKestrune.dll.a; do
    symbols=$("$nm" "$dist/$lib" 2>/dev/null) || { fail "$nm cannot read $lib"; continue; }
    code=$(awk '$2 == "T" && $3 !~ /^\./ { print $3 }' <<<"$symbols" | sort -u)
    imports=$(awk '$2 == "I" && $3 ~ /^__imp__/ { print $3 }' <<<"$symbols" | sort -u)
    [ "$code" = "$(sed 's/^/_/' <<<"$exports")" ] || fail "$lib: code symbols are not _Name of each export: $(diff <(sed 's/^/_/' <<<"$exports") <(echo "$code") | grep '^[<>]' | tr '\n' ' ')"
    [ "$imports" = "$(sed 's/^/__imp__/' <<<"$exports")" ] || fail "$lib: import symbols are not __imp__Name of each export"
done
# Kestrune.lib in the short-import format of Microsoft's lib /def: each
# export a short import member (a header and two names, no code: a /SAFESEH
# link refuses code members that carry no SEH table), the import descriptor
# named after the DLL.
"$nm" "$dist/lib/Kestrune.lib" 2>/dev/null | awk '$2 == "I" { print $3 }' | grep -qx "__IMPORT_DESCRIPTOR_Kestrune" ||
    fail "lib/Kestrune.lib: no import descriptor __IMPORT_DESCRIPTOR_Kestrune"
short=$(llvm-readobj --coff-imports "$dist/lib/Kestrune.lib" 2>/dev/null | grep -c '^Format: COFF-import-file$')
[ "${short:-0}" -eq "$(wc -l <<<"$exports")" ] ||
    fail "lib/Kestrune.lib: ${short:-0} short import members for $(wc -l <<<"$exports") exports"

cmp -s "$dist/lib/Kestrune.def" "$def" || fail "lib/Kestrune.def differs from the library's"
for header in kestrune.h kestrune_codes.h; do
    cmp -s "$dist/include/$header" "$(dirname "$def")/../include/$header" || fail "include/$header differs from the library's"
done
grep -q "^SQLite (sqlite3.dll)" "$dist/THIRD-PARTY-NOTICES.txt" || fail "THIRD-PARTY-NOTICES.txt has no SQLite notice"

count=$(wc -l <<<"$exports")
if [ "$failures" -eq 0 ]; then
    echo "package $top: ${#required[@]} required entries, $count exports in both import libraries"
    exit 0
fi
echo "$failures failures"
exit 1
