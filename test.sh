#!/usr/bin/env bash
# Builds Brindle and runs the whole test suite; the GUI tests run on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")"

./build.sh --build-only
xvfb-run -a ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)"
