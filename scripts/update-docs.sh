#!/bin/bash
# update-docs.sh: writes the generated parts of docs/ from the code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build-native" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build-native" --target result_codes_doc >/dev/null
"$root/build-native/result_codes_doc" > "$root/docs/result-codes.md"
echo "docs/result-codes.md written"
