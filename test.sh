#!/usr/bin/env bash
# Builds Brindle and runs the whole test suite; the GUI tests run on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")"

./build.sh --build-only
# One at a time: the GUI tests share the display's pointer and keyboard focus. -noreset keeps the
# server up between tests; an X server that resets when its last client leaves refuses the next one.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure
