#!/usr/bin/env bash
# Builds Brindle on Debian 12, installing any missing Debian packages first, then runs the demo: a
# channel swap through the new plug-in. ./build.sh --help lists the options.
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=${BUILD_DIR:-build}
# clang and its runtime libraries (libFuzzer) build the fuzz targets that ./test.sh runs.
PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libbenchmark-dev
          juce-modules-source fst-dev libexpat1-dev libx11-dev xvfb xauth xdotool fonts-dejavu-core
          clang libclang-rt-14-dev)
# Real window managers and a clipboard owner for the editor tests that type and paste into it.
PACKAGES+=(openbox fluxbox xclip)
# LV2's own tools and library list, validate and host Brindle.lv2 in the tests.
PACKAGES+=(lilv-utils liblilv-dev lv2-dev sordi)
# The cross compiler, its zlib, dpkg-dev for unpacking the expat, libpng and libjpeg sources, and
# wine for running the Windows tests.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev wine64)

usage() {
    cat <<'TEXT'
Usage: ./build.sh [OPTION...]
Builds Brindle on Debian 12, installing any missing Debian packages first, then runs the demo.

  --build-only  build only, no demo
  --windows     also cross-build Brindle.dll for Windows hosts, into $BUILD_DIR/windows
  --install     build, then install the plug-ins and factory presets for this user
  --uninstall   remove exactly the files --install installs
  --help        show this and stop

The options combine. BUILD_DIR names the build folder (default: build).
TEXT
}

build_only=false
windows=false
install=
for option in "$@"; do
    case $option in
        --build-only) build_only=true ;;
        --windows) windows=true ;;
        --install | --uninstall) install=$option ;;
        --help) usage; exit 0 ;;
        *) echo "unknown option: $option (./build.sh --help lists them)" >&2; exit 2 ;;
    esac
done
if $windows; then
    PACKAGES+=("${WINDOWS_PACKAGES[@]}")
fi

install_missing_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing Debian packages: ${missing[*]}. Run ./build.sh as root, or install sudo." >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

[ "$install" = --uninstall ] && exec tools/install-plugins.sh --uninstall

install_missing_packages
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

if $windows; then
    cmake -S . -B "$BUILD_DIR/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake"
    cmake --build "$BUILD_DIR/windows" --parallel "$(nproc)"
fi

[ "$install" = --install ] && exec tools/install-plugins.sh --install "$BUILD_DIR"
$build_only && exit 0
echo "Built $BUILD_DIR/Brindle.so"
$windows && echo "Built $BUILD_DIR/windows/Brindle.dll"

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
