#!/usr/bin/env bash
# Runs a Windows program under wine in a wine prefix made afresh for the run, as a Windows host
# would run it. Exits 77 (a skipped test) without an X display, which wine's windows need.
#   tests/run-under-wine.sh PREFIX PROGRAM.exe [ARGUMENT...]
set -euo pipefail

if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: run under xvfb-run" >&2
    exit 77
fi

export WINEPREFIX=$1
shift
rm -rf "$WINEPREFIX"
# No Mono or Gecko installer dialogs, and only the program's own messages.
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
wine=/usr/lib/wine/wine64

# Unmanaged windows: without a window manager each managed window's destruction waits about 2 s.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
status=0
"$wine" "$@" || status=$?
# The prefix's server would otherwise linger for a few seconds, holding the test's output open.
/usr/lib/wine/wineserver -k
# Each run makes its prefix afresh, so the 700 MB of it are of no use afterwards.
rm -rf "$WINEPREFIX"
exit "$status"
