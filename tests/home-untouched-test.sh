#!/usr/bin/env bash
# The suite's tools keep to homes of their own: the native test program that runs each
# brindle-host command (the editor's screenshot included), then the Windows test program under
# wine, each run with HOME a folder that holds what a user's home holds, which must come out of
# the run as it went in, caches included. Without the Windows program or wine the wine run is
# skipped, and said so; without an X display, which both need, the whole test is (exit 77).
#   tests/home-untouched-test.sh HOST_TOOL_TESTS WINDOWS_HOST_TESTS.exe
set -euo pipefail

tests=$(cd "$(dirname "$0")" && pwd)
host_tool_tests=$1
windows_tests=$2
if [ -z "${DISPLAY:-}" ]; then
    echo "no X display: run under xvfb-run"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home/.cache/fontconfig" "$home/.config" "$home/.local/share" "$home/Documents"
echo "a user's setting" >"$home/.config/settings"

# Every entry with its type, size and modification time.
listing() { (cd "$home" && find . -printf '%p %y %s %T@\n' | sort); }
before=$(listing)

# A user's HOME, and no XDG variable to lead the programs elsewhere: dconf would fall back from
# the runtime folder to the home's cache.
in_home() {
    env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_RUNTIME_DIR \
        -u GSETTINGS_BACKEND HOME="$home" "$@"
}

in_home "$host_tool_tests" --gtest_brief=1 >"$work/native.log" 2>&1 || { cat "$work/native.log"; exit 1; }
echo "ran $host_tool_tests"

if [ ! -x /usr/lib/wine/wine64 ]; then
    echo "skipped the wine run: wine is not installed (Debian's wine64)"
elif [ ! -f "$windows_tests" ]; then
    echo "skipped the wine run: no $windows_tests (./build.sh --tests --windows builds it)"
else
    in_home "$tests/run-under-wine.sh" "$work/wine" "$windows_tests" --gtest_brief=1 >"$work/wine.log" 2>&1 ||
        { cat "$work/wine.log"; exit 1; }
    echo "ran $windows_tests under wine"
fi

if ! diff <(echo "$before") <(listing); then
    echo "the runs changed the home folder (< before, > after)"
    exit 1
fi
echo "the home folder is as it was"
