#!/usr/bin/env bash
# Runs a Windows program under wine in a wine prefix made afresh for the run, as a Windows host
# would run it, with a home of wine's own. Exits 77 (a skipped test) without wine or without an X
# display, which wine's windows need.
#   tests/run-under-wine.sh PREFIX PROGRAM.exe [ARGUMENT...]
set -euo pipefail
source "$(dirname "$0")/wine-prefix.sh"

wine_prefix_start "$1"
shift
status=0
"$wine" "$@" || status=$?
wine_prefix_end
exit "$status"
