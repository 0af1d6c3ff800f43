#!/bin/bash
# check_package.sh ZIP SYMBOLS_ZIP DIST CONTENTS DEF NM OBJDUMP
# What a host developer unpacks: exactly the files of the list CONTENTS, the
# package and the dist tree holding the same files, checksums that match,
# the binaries stripped and their symbols in the archive beside the package,
# the documents a host reads, and import libraries that name every export
# the way their linkers look for it.
set -uo pipefail
zip=$1 symbols_zip=$2 dist=$3 contents=$4 def=$5 nm=$6 objdump=$7
symbols_zip=$(cd "$(dirname "$symbols_zip")" && pwd)/$(basename "$symbols_zip")
source_root=$(cd "$(dirname "$def")/.." && pwd)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
hex() { od -An -tx1 | tr -d ' \n'; }
# Files of an archive below its one top folder, sorted; entries outside it fail.
archive_files() {
    local archive=$1 top=$2 listing
    listing=$(cmake -E tar tf "$archive") || { fail "cannot list $archive"; return; }
    if [ "$(printf '%s\n' "$listing" | grep -vc "^$top/")" -ne 0 ]; then
        fail "$(basename "$archive"): entries outside the folder $top/"
    fi
    printf '%s\n' "$listing" | sed -n "s|^$top/||p" | grep -v -e '/$' -e '^$' | sort
}

top=$(basename "$zip" .zip)
entries=$(archive_files "$zip" "$top")
expected=$(grep -v -e '^#' -e '^$' "$contents" | sort)
[ "$entries" = "$expected" ] ||
    fail "the package is not the list $(basename "$contents") (< missing, > extra): $(diff <(echo "$expected") <(echo "$entries") | grep '^[<>]' | tr '\n' ' ')"

# The zip is the dist tree, no more and no less, byte for byte.
tree=$(cd "$dist" && find . -type f | sed 's|^\./||' | sort)
[ "$tree" = "$entries" ] || fail "the package and $dist differ: $(diff <(echo "$tree") <(echo "$entries") | grep '^[<>]' | tr '\n' ' ')"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the files"
summed=$(awk '{ print $2 }' "$dist/SHA256SUMS" | sort)
[ "$summed" = "$(grep -vx SHA256SUMS <<<"$entries")" ] || fail "SHA256SUMS does not list every other file exactly once"

# What the package says of itself and what its documents link.
for document in README.md CHANGELOG.md docs/platform.md docs/contract.md docs/result-codes.md; do
    cmp -s "$dist/$document" "$source_root/$( [ "${document#docs/}" = "$document" ] && echo packaging/ )$document" ||
        fail "$document differs from its source"
done
version=$(sed -E 's/^kestrune-([0-9.]+)-win32$/\1/' <<<"$top")
grep -qx "## $version" "$dist/CHANGELOG.md" || fail "CHANGELOG.md has no section for $version"
# Every file the package's README names is in the package.
for named in $(grep -o '`[A-Za-z0-9_./-]*`' "$dist/README.md" | tr -d '`' | sort -u); do
    case $named in
    /*) ;;  # a linker option
    *-symbols.zip) [ "$named" = "$top-symbols.zip" ] || fail "README.md names the symbols archive $named, not $top-symbols.zip" ;;
    */* | *.md | *.dll | *.exe | SHA256SUMS) [ -e "$dist/${named%/}" ] || fail "README.md names $named, which the package does not hold" ;;
    esac
done

# The contract's sections that the README sends a host to.
for section in $(grep -o '"[A-Z][^"]*" in `docs/contract.md`' "$dist/README.md" | sed 's/"\([^"]*\)".*/\1/' | tr ' ' '_'); do
    grep -qx "## ${section//_/ }" "$dist/docs/contract.md" || fail "docs/contract.md has no section \"${section//_/ }\""
done

# Stripped binaries; each names its symbols file, whose checksum it records,
# and the symbols archive holds exactly those files.
symbols_top=$(basename "$symbols_zip" .zip)
[ "$symbols_top" = "$top-symbols" ] || fail "the symbols archive is $symbols_top, not $top-symbols"
symbols=$(archive_files "$symbols_zip" "$symbols_top")
binaries=$(grep -E '\.(dll|exe)$' <<<"$entries")
[ "$symbols" = "$(sed 's/$/.debug/' <<<"$binaries" | sort)" ] ||
    fail "the symbols archive does not hold one NAME.debug per binary: $(echo $symbols)"
unpacked=$(mktemp -d "$(dirname "$zip")/symbols-check.XXXXXX")
(cd "$unpacked" && cmake -E tar xf "$symbols_zip") || fail "cannot unpack $symbols_zip"
for binary in $binaries; do
    sections=$("$objdump" -h "$dist/$binary" 2>/dev/null) || { fail "$objdump cannot read $binary"; continue; }
    grep -q ' \.debug_' <<<"$sections" && fail "$binary carries debug sections"
    # The section's bytes in hex: the groups after each line's address, up
    # to its text column.
    link=$("$objdump" -s -j .gnu_debuglink "$dist/$binary" 2>/dev/null |
        awk '/^ [0-9a-f]+ / { for (i = 2; i <= 5 && $i ~ /^[0-9a-f]+$/ && length($i) <= 8; ++i) printf "%s", $i }')
    [ -n "$link" ] || { fail "$binary has no .gnu_debuglink"; continue; }
    [ "${link#$(printf '%s' "$binary.debug" | hex)00}" != "$link" ] || { fail "$binary does not link $binary.debug"; continue; }
    debug=$unpacked/$symbols_top/$binary.debug
    "$objdump" -h "$debug" 2>/dev/null | grep -q ' \.debug_info' || fail "$binary.debug holds no .debug_info"
    # The link ends with the CRC-32 of the symbols file, as gzip's trailer
    # carries it (little-endian).
    [ "${link: -8}" = "$(gzip -c "$debug" | tail -c 8 | head -c 4 | hex)" ] ||
        fail "$binary.debug is not the file $binary's link names (checksum)"
done
rm -rf "$unpacked"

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
    cmp -s "$dist/include/$header" "$source_root/include/$header" || fail "include/$header differs from the library's"
done
cmp -s "$dist/examples/c_host/mingw-i686.cmake" "$source_root/cmake/mingw-i686.cmake" ||
    fail "examples/c_host/mingw-i686.cmake differs from the build's toolchain file"
grep -q "^SQLite (sqlite3.dll)" "$dist/THIRD-PARTY-NOTICES.txt" || fail "THIRD-PARTY-NOTICES.txt has no SQLite notice"

count=$(wc -l <<<"$exports")
if [ "$failures" -eq 0 ]; then
    echo "package $top: the $(wc -l <<<"$entries") files of the list, checksums, $(wc -w <<<"$binaries") stripped binaries with their symbols, $count exports in both import libraries"
    exit 0
fi
echo "$failures failures"
exit 1
