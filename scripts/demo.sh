#!/bin/bash
# demo.sh: installs what is missing, builds, and runs the host program
# against Kestrune.dll on a sample in a scratch Wine environment.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
export KT_WINE_SETUP="$root/tests/wine-setup.sh"
exec "$root/scripts/wine-env.sh" "$root/scripts/demo-steps.sh" "$root/build/dist"
