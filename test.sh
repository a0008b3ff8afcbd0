#!/usr/bin/env bash
# Builds Brindle for Linux and Windows and runs the whole test suite, the Windows part under wine;
# the GUI tests run on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${BUILD_DIR:-build}
./build.sh --build-only --windows
# One at a time: the GUI tests share the display's pointer and keyboard focus. -noreset keeps the
# server up between tests; an X server that resets when its last client leaves refuses the next one.
for tests in "$BUILD_DIR" "$BUILD_DIR/windows"; do
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir "$tests" --output-on-failure
done
