#!/bin/bash
# update-docs.sh: writes the generated files from the code's lists of result
# codes: docs/result-codes.md and include/kestrune_codes.h.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build-native" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-native" --target result_codes_doc >/dev/null
tool="$root/build-native/tools/result_codes_doc"
[ -x "$tool" ] || tool="$root/build-native/result_codes_doc"
"$tool" > "$root/docs/result-codes.md"
"$tool" --header > "$root/include/kestrune_codes.h"
echo "docs/result-codes.md and include/kestrune_codes.h written"
