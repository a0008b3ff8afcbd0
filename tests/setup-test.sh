#!/usr/bin/env bash
# The Windows installer, against the zip of the same build, whose files it installs.
#   --contents: 7-Zip's listing of the installer names each file of the zip (README.txt aside)
#     once, at the place it installs it, and the uninstaller; each unpacks to the zip's bytes.
#   --lifecycle: in a fresh wine prefix, the installer run silently puts each file in its place
#     and writes the uninstall entry; the host test program loads the installed plug-ins; a newer
#     installer, made from the same script, replaces the install, with the VST 2.4 folder given
#     on its command line; the uninstall entry's quiet command then removes every file installed
#     and the folders made, but keeps the user's own preset and a factory preset the user changed.
#   tests/setup-test.sh --contents SETUP.exe ZIP PRESETS_FOLDER
#   tests/setup-test.sh --lifecycle SETUP.exe ZIP PRESETS_FOLDER SCRIPT.nsi HOST_TESTS.exe PREFIX
#                       NAME VENDOR VERSION
set -euo pipefail

tests=$(cd "$(dirname "$0")" && pwd)
mode=$1
setup=$2
zip=$3
presets_folder=$4
failed=0
fail() {
    echo "$*"
    failed=1
}

need() {
    if ! command -v "$1" >/dev/null; then
        echo "$1 not found: install Debian's $2"
        exit 77
    fi
}

# Without makensis there is no installer to test, nor the newer one the lifecycle makes.
need makensis nsis
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
# The zip's files, one a line, README.txt aside.
(cd "$work/zip" && find . -type f ! -name README.txt -printf '%P\n' | sort) >"$work/files"

# destination FILE: where the installer puts a file of the zip, under the folders $vst2, $common,
# $documents and $programdata, with the separator $separator.
destination() {
    local place
    case $1 in
        Brindle.dll) place="$vst2/$1" ;;
        Brindle.clap) place="$common/CLAP/$1" ;;
        Brindle.vst3/*) place="$common/VST3/$1" ;;
        presets/*) place="$documents/$presets_folder/${1#presets/}" ;;
        "VST3 Presets/"*) place="$programdata/$1" ;;
        *) echo "the zip holds $1, which the test does not know" >&2; return 1 ;;
    esac
    echo "${place//\//$separator}"
}

case $mode in
    --contents)
        need 7zz 7zip
        # 7-Zip names the installer's folders by their NSIS variables; the VST 2.4 folder, which the
        # user picks, by the variable's number.
        vst2=VST2 common='$COMMONFILES' documents='$DOCUMENTS' programdata='$APPDATA' separator=/
        expected=$({
            while read -r file; do destination "$file"; done <"$work/files"
            echo Uninstall.exe
        } | sort)
        listed=$(7zz l -slt "$setup" | sed -n 's/^Path = //p' | tail -n +2 | sed 's/^\$_[0-9]*_\//VST2\//' | sort)
        if ! diff <(echo "$expected") <(echo "$listed"); then
            fail "the installer's files (>) differ from the zip's at their places (<)"
        fi
        7zz x -o"$work/setup" "$setup" >/dev/null
        mv "$work/setup"/\$_*_ "$work/setup/VST2"
        while read -r file; do
            cmp "$work/zip/$file" "$work/setup/$(destination "$file")" || fail "the installer's $file is not the zip's"
        done <"$work/files"
        exit "$failed"
        ;;
    --lifecycle)
        script=$5
        program=$6
        prefix=$7
        name=$8
        vendor=$9
        version=${10}
        [ -x /usr/lib/wine/wine64 ] || { echo "wine64 not found: install Debian's wine64"; exit 77; }
        ;;
    *)
        echo "usage: $0 --contents SETUP.exe ZIP PRESETS_FOLDER |" \
             "--lifecycle SETUP.exe ZIP PRESETS_FOLDER SCRIPT.nsi HOST_TESTS.exe PREFIX NAME VENDOR VERSION" >&2
        exit 2
        ;;
esac

source "$tests/wine-prefix.sh"
wine_prefix_start "$prefix"
trap 'wine_prefix_end; rm -rf "$work"' EXIT

# windows_folder NAME: a folder of the environment that Windows programs get.
windows_folder() { "$wine" cmd /c echo "%$1%" | tr -d '\r'; }
# registry_value KEY NAME: a value in the 64-bit view, as reg prints it.
registry_value() {
    "$wine" reg query "$1" /v "$2" /reg:64 2>/dev/null | tr -d '\r' | awk -F '    ' -v name="$2" '$2 == name { print $4 }'
}
unix_path() {
    local path=${1#?:\\}
    echo "$WINEPREFIX/drive_c/${path//\\//}"
}
# run COMMAND_LINE: runs the line through cmd as an administrator types it, so that the program
# parses its own command line, quotes included; then waits for the programs it started.
run() {
    printf '@echo off\r\n%s\r\nexit /b %%errorlevel%%\r\n' "$1" >"$work/run.bat"
    local status=0
    "$wine" cmd /c "Z:${work//\//\\}\\run.bat" || status=$?
    /usr/lib/wine/wineserver -w
    [ "$status" -eq 0 ] || fail "$1 exited with $status"
}
# check_installed [FILE...]: each file of the zip is at its place, as the zip has it; the files
# named are the user's instead.
check_installed() {
    local file place
    while read -r file; do
        place=$(unix_path "$(destination "$file")")
        if [[ " $* " == *" $file "* ]]; then
            cmp "$work/user-preset" "$place" || fail "the user's $place was not kept"
        else
            cmp "$work/zip/$file" "$place" || fail "$place is not the zip's $file"
        fi
    done <"$work/files"
}
check_entry() {
    [ "$2" = "$3" ] || fail "the uninstall entry's $1 is '$2', not '$3'"
}

common=$(windows_folder CommonProgramFiles)
programs=$(windows_folder ProgramFiles)
programdata=$(windows_folder ProgramData)
# JUCE's commonDocumentsDirectory, where the editor's presets go for every user.
documents=$(registry_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' 'Common Documents')
separator='\'
vst2="$programs\\VSTPlugins"
key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$vendor $name"
location="$programs\\$vendor\\$name"
user_presets=$(unix_path "$documents\\$presets_folder")
# What the uninstall must leave as it was before the install, but for the user's presets.
snapshot() { (cd "$WINEPREFIX/drive_c" && find "Program Files" ProgramData users/Public | sort); }
snapshot >"$work/before"

run "\"Z:${setup//\//\\}\" /S"
check_installed
check_entry DisplayName "$(registry_value "$key" DisplayName)" "$name"
check_entry DisplayVersion "$(registry_value "$key" DisplayVersion)" "$version"
check_entry Publisher "$(registry_value "$key" Publisher)" "$vendor"
check_entry InstallLocation "$(registry_value "$key" InstallLocation)" "$location"
check_entry UninstallString "$(registry_value "$key" UninstallString)" "\"$location\\Uninstall.exe\""
check_entry QuietUninstallString "$(registry_value "$key" QuietUninstallString)" "\"$location\\Uninstall.exe\" /S"
check_entry NoModify "$(registry_value "$key" NoModify)" 0x1
check_entry NoRepair "$(registry_value "$key" NoRepair)" 0x1
bytes=0
while read -r file; do bytes=$((bytes + $(stat -c %s "$work/zip/$file"))); done <"$work/files"
check_entry EstimatedSize "$(registry_value "$key" EstimatedSize)" "$(printf '0x%x' $(((bytes + 1023) / 1024)))"

# The test program runs in a folder of its own, so that the installed plug-ins are the only ones
# it can load.
mkdir "$work/program"
cp "$program" "$work/program/"
(cd "$work/program" &&
    BRINDLE_TEST_PLUGIN="$vst2\\Brindle.dll" BRINDLE_TEST_VST3_BUNDLE="$common\\VST3\\Brindle.vst3" \
    BRINDLE_TEST_CLAP_PLUGIN="$common\\CLAP\\Brindle.clap" \
    "$wine" "$work/program/$(basename "$program")" \
    --gtest_filter='VstBindingIdentity.*:VstBindingProcess.*:Win32Vst3.*:Win32Clap.*') >"$work/log" 2>&1 ||
    { cat "$work/log"; fail "the host tests failed on the installed plug-ins"; }
for suite in VstBindingIdentity VstBindingProcess Win32Vst3 Win32Clap; do
    grep -q "^\[       OK \] $suite\." "$work/log" || fail "no $suite test ran on the installed plug-ins"
done

# The user's own preset, and a factory one saved over.
echo '<Brindle m11="0.5" m12="0.5" m21="0.5" m22="0.5"/>' >"$work/user-preset"
cp "$work/user-preset" "$user_presets/My Own.xml"
cp "$work/user-preset" "$user_presets/mono.xml"

# A later version of the same files, given another VST 2.4 folder, replaces this one.
IFS=. read -r major minor micro <<<"$version"
newer=$major.$minor.$((micro + 1))
makensis -V2 -DVERSION="$newer" -DOUTFILE="$work/newer-setup.exe" "$script"
first_vst2=$vst2
vst2="$programs\\Host Plugins"
run "\"Z:${work//\//\\}\\newer-setup.exe\" /S /VST2DIR=\"$vst2\""
check_installed presets/mono.xml
check_entry "DisplayVersion after the newer install" "$(registry_value "$key" DisplayVersion)" "$newer"
[ ! -e "$(unix_path "$first_vst2")" ] || fail "the newer install left the earlier version's $first_vst2"

run "$(registry_value "$key" QuietUninstallString)"
if "$wine" reg query "$key" /reg:64 >/dev/null 2>&1; then
    fail "the uninstall entry is still there"
fi
kept="${user_presets#"$WINEPREFIX/drive_c/"}"
if ! diff <(sort "$work/before" - <<<"$kept"$'\n'"$kept/My Own.xml"$'\n'"$kept/mono.xml") <(snapshot); then
    fail "after the uninstall the prefix holds (>) or lacks (<) files, beside the user's presets"
fi
for preset in "My Own.xml" mono.xml; do
    cmp "$work/user-preset" "$user_presets/$preset" || fail "the uninstall did not keep the user's $preset"
done
exit "$failed"
