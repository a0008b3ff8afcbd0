# The Debian packages each step needs and their installation, for build.sh and test.sh to source.
# Every install goes through require_packages, which prints one line a step and keeps apt's output
# in a log; without root or sudo it prints the command for an administrator and creates nothing.

# The plug-ins, the command-line host and the demo. The editor draws its text in DejaVu; patch
# mends JUCE's VST3 wrapper.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config juce-modules-source libexpat1-dev libx11-dev
                fonts-dejavu-core patch help2man)
# The test suites and benchmarks: a virtual display, real input, window managers and a clipboard
# owner for the editor tests, fst's VST 2.4 headers for JUCE's own VST host, LV2's tools and
# library, the LV2 hosts the plug-in is run in (jalv on JACK's dummy driver, Audacity, Ardour),
# what makes the package and lintian to check it, the source of a comma locale for the number
# text, and clang with libFuzzer for the fuzz targets.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev fst-dev xvfb xauth xdotool openbox fluxbox xclip
               lilv-utils liblilv-dev lv2-dev sordi jalv jackd2 audacity ardour dpkg-dev file
               lintian locales clang libclang-rt-14-dev fontconfig man-db)
# The cross compiler, its zlib, dpkg-dev for unpacking the expat, libpng and libjpeg sources, wine
# for running the Windows tests, makensis for the installer and 7-Zip for listing it.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev wine64 nsis 7zip)
# The Debian package and the Windows archive: dpkg-shlibdeps finds the package's dependencies.
DIST_PACKAGES=(dpkg-dev file fontconfig)

# The steps share packages: each is named once, where it first comes.
once_each() { awk '!seen[$0]++'; }

all_packages() {
    printf '%s\n' "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}" \
                  "${DIST_PACKAGES[@]}" | once_each
}

missing_packages() {
    local p
    printf '%s\n' "$@" | once_each | while read -r p; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
    done
}

# The command an administrator runs once for everything any step needs. Without a terminal it
# must not stop at a question (jackd2 asks one), so apt takes the defaults.
administrator_command() {
    echo "apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends" \
         "$(all_packages | tr '\n' ' ' | sed 's/ $//')"
}

# require_packages LOG_FOLDER PACKAGE...: installs those that are missing, with sudo when not root.
require_packages() {
    local log_folder=$1
    shift
    local missing
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Missing Debian packages (${missing[*]}), and installing them needs root or sudo. As root, run:" >&2
            echo "  $(administrator_command)" >&2
            exit 1
        fi
        sudo=(sudo)
    fi

    mkdir -p "$log_folder"
    local log="$log_folder/apt.log"
    echo "Installing ${#missing[@]} Debian packages: ${missing[*]} (log: $log)"
    if ! { "${sudo[@]}" apt-get update &&
           "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
               apt-get install -y --no-install-recommends "${missing[@]}"; } </dev/null >>"$log" 2>&1; then
        tail -n 20 "$log" >&2
        echo "Installing the packages failed; apt's whole output is in $log" >&2
        exit 1
    fi
}

# A checkout that root builds in stays its owner's: what root made there is handed back on exit.
hand_folders_back_to_owner() {
    local owner
    owner=$(stat -c %u:%g .)
    [ "$(id -u)" -eq 0 ] && [ "${owner%%:*}" -ne 0 ] || return 0
    local folder
    for folder in "$@"; do
        [ -e "$folder" ] && chown -R "$owner" "$folder"
    done
    return 0
}

# A build folder that root made before the hand-back cannot be built in by its owner; say how out.
require_own_folder() {
    [ "$(id -u)" -eq 0 ] || [ ! -e "$1" ] && return 0
    [ -z "$(find "$1" ! -user "$(id -u)" -print -quit 2>/dev/null)" ] && return 0
    echo "$1 holds files of another user (it was built as root). Remove it, or as root run: chown -R $(id -un): $PWD/$1" >&2
    exit 1
}
