#!/bin/bash
# A tarball that does not match the pinned hash is never used, whether it is
# fetched or found in the cache: nothing is extracted and nothing is cached.
# npm is replaced by a stand-in that hands out a forged package.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/bin" "$work/forged/package/deps/sqlite3"
echo 'int forged;' > "$work/forged/package/deps/sqlite3/sqlite3.c"
echo '/* forged */' > "$work/forged/package/deps/sqlite3/sqlite3.h"
tar -czf "$work/forged.tgz" -C "$work/forged" package
cat > "$work/bin/npm" <<STANDIN
#!/bin/bash
# npm pack ... --pack-destination DIR PACKAGE@VERSION
while [ \$# -gt 0 ]; do
    if [ "\$1" = --pack-destination ]; then dest=\$2; shift; fi
    shift
done
cp "$work/forged.tgz" "\$dest/better-sqlite3-12.11.1.tgz"
STANDIN
chmod +x "$work/bin/npm"

failures=0
check() {  # what, then the command's status
    if [ "$2" -eq 0 ]; then echo "FAIL: $1: the forged package was accepted"; failures=$((failures + 1)); fi
    if [ -e "$work/out/sqlite3.c" ]; then echo "FAIL: $1: sources were extracted"; failures=$((failures + 1)); fi
}

status=0
PATH="$work/bin:$PATH" KESTRUNE_DOWNLOAD_CACHE="$work/cache" "$here/fetch-amalgamation.sh" "$work/out" 2>/dev/null || status=$?
check "fetched" "$status"
if [ -e "$work/cache/better-sqlite3-12.11.1.tgz" ]; then echo "FAIL: the forged package was cached"; failures=$((failures + 1)); fi

mkdir -p "$work/cache"
cp "$work/forged.tgz" "$work/cache/better-sqlite3-12.11.1.tgz"
status=0
PATH="$work/bin:$PATH" KESTRUNE_DOWNLOAD_CACHE="$work/cache" "$here/fetch-amalgamation.sh" "$work/out" 2>/dev/null || status=$?
check "cached" "$status"

[ "$failures" -eq 0 ] && echo "a forged package is refused, fetched or cached"
[ "$failures" -eq 0 ]
