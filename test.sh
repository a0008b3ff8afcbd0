#!/usr/bin/env bash
# Builds Brindle for Linux and Windows and runs the whole test suite, the Windows part under wine;
# the GUI tests run on a virtual X display. Then builds the fuzz targets with clang in a build
# folder of their own and runs each for a few seconds with a fixed seed, so that a reader of
# untrusted input that regresses shows at once.
set -euo pipefail
cd "$(dirname "$0")"

for option in "$@"; do
    case $option in
        --help)
            echo "Usage: ./test.sh"
            echo "Builds Brindle for Linux and Windows, runs the whole test suite (the Windows part under"
            echo "wine, the GUI tests on a virtual X display), then runs each fuzz target for a few seconds."
            echo "It takes no options but --help. BUILD_DIR and FUZZ_DIR name the build folders"
            echo "(default: build and build-fuzz)."
            exit 0 ;;
        *) echo "unknown option: $option (./test.sh --help lists them)" >&2; exit 2 ;;
    esac
done

BUILD_DIR=${BUILD_DIR:-build}
./build.sh --build-only --windows
# One at a time: the GUI tests share the display's pointer and keyboard focus. -noreset keeps the
# server up between tests; an X server that resets when its last client leaves refuses the next one.
for tests in "$BUILD_DIR" "$BUILD_DIR/windows"; do
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --test-dir "$tests" --output-on-failure
done

FUZZ_DIR=${FUZZ_DIR:-build-fuzz}
FUZZERS=(brindle_fuzz_chunk brindle_fuzz_preset brindle_fuzz_number)
cmake -S . -B "$FUZZ_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRINDLE_FUZZ=ON >/dev/null
cmake --build "$FUZZ_DIR" --parallel "$(nproc)" --target "${FUZZERS[@]}"

for fuzzer in "${FUZZERS[@]}"; do
    log="$FUZZ_DIR/$fuzzer.log"
    if ! "$FUZZ_DIR/$fuzzer" -seed=1 -max_total_time=3 -timeout=10 -dict=fuzz/xml.dict -print_final_stats=1 >"$log" 2>&1; then
        cat "$log"
        echo "$fuzzer failed; the input is in the file named above"
        exit 1
    fi
    echo "$fuzzer: $(grep -o 'number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') inputs, no failure"
done
