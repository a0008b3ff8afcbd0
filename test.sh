#!/usr/bin/env bash
# Builds Brindle for Linux and Windows and runs the whole test suite, the Windows part under wine;
# the GUI tests run on a virtual X display. Then builds the fuzz targets with clang in a build
# folder of their own and runs each for a few seconds with a fixed seed, so that a reader of
# untrusted input that regresses shows at once.
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    cat <<'TEXT'
Usage: ./test.sh [OPTION...]
Builds Brindle for Linux and Windows with its tests, runs the whole test suite (the Windows part
under wine, the GUI tests on a virtual X display), then runs each fuzz target for a few seconds.
Any missing Debian package is installed first, as ./build.sh --packages does.

  --only PATTERN  build only the native tree and run only the tests whose names match PATTERN
                  (a regular expression, as ctest -R takes it), on the virtual display
  --help          show this and stop

BUILD_DIR and FUZZ_DIR name the build folders (default: build and build-fuzz).
TEXT
}

only=
while [ $# -gt 0 ]; do
    case $1 in
        --only)
            if [ $# -lt 2 ] || [ -z "$2" ]; then
                echo "--only needs a pattern (./test.sh --help)" >&2; exit 2
            fi
            only=$2; shift ;;
        --help) usage; exit 0 ;;
        *) echo "unknown option: $1 (./test.sh --help lists them)" >&2; exit 2 ;;
    esac
    shift
done

BUILD_DIR=${BUILD_DIR:-build}
FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
source tools/debian-packages.sh
trap 'hand_folders_back_to_owner "$BUILD_DIR" "$FUZZ_DIR"' EXIT
# One at a time: the GUI tests share the display's pointer and keyboard focus. -noreset keeps the
# server up between tests; an X server that resets when its last client leaves refuses the next one.
run_tests() {
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir "$1" --output-on-failure --no-tests=error "${@:2}"
}

if [ -n "$only" ]; then
    ./build.sh --build-only --tests
    run_tests "$BUILD_DIR" -R "$only"
    exit
fi

require_own_folder "$FUZZ_DIR"

# Checks the build folder and installs every package the tests and the fuzz build need.
./build.sh --build-only --tests --windows
for tests in "$BUILD_DIR" "$BUILD_DIR/windows"; do
    run_tests "$tests"
done

FUZZERS=(brindle_fuzz_chunk brindle_fuzz_preset brindle_fuzz_number brindle_fuzz_lv2_state brindle_fuzz_vst3_state
         brindle_fuzz_clap_state)
mkdir -p "$FUZZ_DIR"
echo "Building the fuzz targets in $FUZZ_DIR (log: $FUZZ_DIR/build.log)"
if ! { cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
             -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRINDLE_FUZZ=ON -DBRINDLE_TESTS=OFF &&
       cmake --build "$FUZZ_DIR" --parallel "$(nproc)" --target "${FUZZERS[@]}"; } >"$FUZZ_DIR/build.log" 2>&1; then
    tail -n 40 "$FUZZ_DIR/build.log" >&2
    echo "The fuzz build failed; its whole output is in $FUZZ_DIR/build.log" >&2
    exit 1
fi

for fuzzer in "${FUZZERS[@]}"; do
    log="$FUZZ_DIR/$fuzzer.log"
    if ! "$FUZZ_DIR/$fuzzer" -seed=1 -max_total_time=3 -timeout=10 -dict=fuzz/xml.dict -print_final_stats=1 >"$log" 2>&1; then
        cat "$log"
        echo "$fuzzer failed; the input is in the file named above"
        exit 1
    fi
    echo "$fuzzer: $(grep -o 'number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs, no failure"
done
