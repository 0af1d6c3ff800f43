#!/bin/bash
# Prepares a fresh Wine prefix for the tests (called by wine-env.sh with
# WINEPREFIX set). Stand-ins for what Wine lacks go here.
set -euo pipefail
exit 0
