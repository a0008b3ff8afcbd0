#!/usr/bin/env bash
# Runs a Windows program under wine in a folder made afresh for the run, as a Windows host would
# run it: the wine prefix, and a home for wine and the libraries it loads, since fontconfig and
# Mesa keep their caches in the home. Exits 77 (a skipped test) without wine or without an X
# display, which wine's windows need.
#   tests/run-under-wine.sh FOLDER PROGRAM.exe [ARGUMENT...]
set -euo pipefail

wine=/usr/lib/wine/wine64
if [ ! -x "$wine" ]; then
    echo "no wine: $wine is missing (Debian's wine64)" >&2
    exit 77
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: run under xvfb-run" >&2
    exit 77
fi

folder=$1
shift
rm -rf "$folder"
mkdir -p "$folder/home"
export WINEPREFIX=$folder/prefix HOME=$folder/home XDG_CACHE_HOME=$folder/home/.cache \
       XDG_CONFIG_HOME=$folder/home/.config XDG_DATA_HOME=$folder/home/.local/share GSETTINGS_BACKEND=memory
# No Mono or Gecko installer dialogs, and only the program's own messages.
export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all

# Unmanaged windows: without a window manager each managed window's destruction waits about 2 s.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
status=0
"$wine" "$@" || status=$?
# The prefix's server would otherwise linger for a few seconds, holding the test's output open.
/usr/lib/wine/wineserver -k
# Each run makes its prefix afresh, so the 700 MB of it are of no use afterwards.
rm -rf "$folder"
exit "$status"
