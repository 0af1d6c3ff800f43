#!/bin/bash
# update-docs.sh: writes the generated files from the code's lists of result
# codes: docs/result-codes.md and include/kestrune_codes.h.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build-native" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-native" --target result_codes_doc >/dev/null
"$root/build-native/tools/result_codes_doc" > "$root/docs/result-codes.md"
"$root/build-native/tools/result_codes_doc" --header > "$root/include/kestrune_codes.h"
echo "docs/result-codes.md and include/kestrune_codes.h written"
