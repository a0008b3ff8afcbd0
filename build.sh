#!/usr/bin/env bash
# Builds Brindle on Debian 12, installing any missing Debian packages first, then runs the demo: a
# channel swap through the new plug-in. ./build.sh --help lists the options.
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${BUILD_DIR:-build}
source tools/debian-packages.sh

usage() {
    cat <<'TEXT'
Usage: ./build.sh [OPTION...]
Builds the plug-ins in every format and brindle-host on Debian 12, installing any missing Debian
packages first, then runs the demo.

  --build-only  build only, no demo
  --tests       also build the tests and benchmarks (./test.sh builds and runs them); a build
                folder built with them keeps them
  --windows     also cross-build Brindle.dll, Brindle.vst3 and Brindle.clap for Windows hosts,
                into $BUILD_DIR/windows
  --dist        also make the Debian package in $BUILD_DIR/dist (and with --windows the Windows zip
                and installer in $BUILD_DIR/windows/dist)
  --install     build, then install the plug-ins and factory presets for this user
  --uninstall   remove exactly the files --install installs
  --packages    install every Debian package that building, testing and the Windows build need,
                and stop (as root, or through sudo)
  --help        show this and stop

The options combine. BUILD_DIR names the build folder (default: build).
TEXT
}

build_only=false
tests=OFF
windows=false
dist=false
install=
packages_only=false
for option in "$@"; do
    case $option in
        --build-only) build_only=true ;;
        --tests) tests=ON ;;
        --windows) windows=true ;;
        --dist) dist=true ;;
        --install | --uninstall) install=$option ;;
        --packages) packages_only=true ;;
        --help) usage; exit 0 ;;
        *) echo "unknown option: $option (./build.sh --help lists them)" >&2; exit 2 ;;
    esac
done

# A tree configured with the tests keeps them, so that a plain build after ./test.sh does not
# rebuild it without them; only --tests turns them on, and a fresh tree has them off.
if grep -qsx 'BRINDLE_TESTS:BOOL=ON' "$BUILD_DIR/CMakeCache.txt"; then
    tests=ON
fi

if [ "$install" = --uninstall ]; then
    exec tools/install-plugins.sh --uninstall
fi

# What CPack makes is newer than this; packages of earlier runs are not.
started=$(mktemp)
trap 'rm -f "$started"; hand_folders_back_to_owner "$BUILD_DIR"' EXIT
LOGS="$BUILD_DIR/logs"

if $packages_only; then
    mapfile -t everything < <(all_packages)
    require_packages "$LOGS" "${everything[@]}"
    echo "Every Debian package Brindle's build, tests and Windows build use is installed."
    exit 0
fi

require_own_folder "$BUILD_DIR"
needed=("${BUILD_PACKAGES[@]}")
[ $tests = ON ] && needed+=("${TEST_PACKAGES[@]}")
$windows && needed+=("${WINDOWS_PACKAGES[@]}")
$dist && needed+=("${DIST_PACKAGES[@]}")
require_packages "$LOGS" "${needed[@]}"

# build_step WHAT LOG FOLDER CMAKE_ARGUMENT...: configures and builds, printing one line and, on
# failure, the end of the log.
build_step() {
    local what=$1 log=$2 folder=$3
    shift 3
    mkdir -p "$LOGS"
    echo "Building $what in $folder (log: $log)"
    if ! { cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLE_TESTS=$tests "$@" &&
           cmake --build "$folder" --parallel "$(nproc)" &&
           { ! $dist || cmake --build "$folder" --target brindle_dist; }; } >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        echo "The build failed; its whole output is in $log" >&2
        exit 1
    fi
}

what="the plug-ins and brindle-host"
[ $tests = ON ] && what+=", the tests and the benchmarks"
build_step "$what" "$LOGS/build.log" "$BUILD_DIR"
if $windows; then
    build_step "Brindle.dll, Brindle.vst3 and Brindle.clap" "$LOGS/windows-build.log" "$BUILD_DIR/windows" \
               -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
               -DBRINDLE_NATIVE_BUILD_DIR="$(cd "$BUILD_DIR" && pwd)"
fi
if $dist; then
    for folder in "$BUILD_DIR/dist" "$BUILD_DIR/windows/dist"; do
        if [ -d "$folder" ]; then
            find "$folder" -maxdepth 1 -type f -newer "$started" | sort | sed 's/^/Made /'
        fi
    done
fi

if [ "$install" = --install ]; then
    tools/install-plugins.sh --install "$BUILD_DIR"
    exit
fi
$build_only && exit 0
echo "Built $BUILD_DIR/Brindle.so"
if $windows; then
    echo "Built $BUILD_DIR/windows/Brindle.dll"
    echo "Built $BUILD_DIR/windows/VST3/Brindle.vst3"
    echo "Built $BUILD_DIR/windows/Brindle.clap"
fi

# Demo: a generated stereo signal through the plug-in with the channel-swap preset.
HOST="$BUILD_DIR/brindle-host"
DEMO="$BUILD_DIR/demo"
mkdir -p "$DEMO"
"$HOST" tone "$DEMO/in.wav" --seconds 2
"$HOST" render "$BUILD_DIR/Brindle.so" "$DEMO/in.wav" "$DEMO/out.wav" --preset presets/swap.xml
echo
echo "Demo: $DEMO/in.wav through Brindle.so with presets/swap.xml"
"$HOST" stats "$DEMO/in.wav"
"$HOST" stats "$DEMO/out.wav"
