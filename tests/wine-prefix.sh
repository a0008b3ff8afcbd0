# Sourced by the scripts that run Windows programs under wine: a wine prefix made afresh for a
# test, with a home folder of its own, since wine, fontconfig and Mesa write there otherwise.
#   wine_prefix_start PREFIX   exits 77 (a skipped test) without wine or without an X display,
#                              which wine's windows need
#   wine_prefix_end            ends the prefix's programs and removes it and its home
# $wine runs a program in the prefix.

wine=/usr/lib/wine/wine64

wine_prefix_start() {
    if [ ! -x "$wine" ]; then
        echo "no wine: $wine is missing (Debian's wine64)" >&2
        exit 77
    fi
    if [ -z "${DISPLAY:-}" ]; then
        echo "no X display: run under xvfb-run" >&2
        exit 77
    fi
    export WINEPREFIX=$1
    rm -rf "$WINEPREFIX" "$WINEPREFIX.home"
    mkdir -p "$WINEPREFIX.home"
    export HOME=$WINEPREFIX.home XDG_CACHE_HOME=$WINEPREFIX.home/.cache
    export XDG_CONFIG_HOME=$WINEPREFIX.home/.config XDG_DATA_HOME=$WINEPREFIX.home/.local/share
    export GSETTINGS_BACKEND=memory
    # No Mono or Gecko installer dialogs, and only the program's own messages.
    export WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
    # Unmanaged windows: without a window manager each managed window's destruction waits about 2 s.
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
}

wine_prefix_end() {
    # The prefix's server would otherwise linger for a few seconds, holding the test's output open.
    /usr/lib/wine/wineserver -k || true
    # Each run makes its prefix afresh, so the 700 MB of it are of no use afterwards.
    rm -rf "$WINEPREFIX" "$WINEPREFIX.home"
}
