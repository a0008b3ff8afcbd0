#!/usr/bin/env bash
# The Windows zip as a user gets it, unpacked into a fresh folder.
#   --contents: it holds exactly Brindle.dll, Brindle.clap, the Brindle.vst3 bundle, README.txt,
#     the factory presets in presets/ and one LABEL.vstpreset for each label of the table in
#     VST3_FOLDER (the shared folder's layout, "VST3 Presets/VENDOR/NAME"); the presets are the
#     factory's and the .vstpreset files the native build's, the README has Windows line ends, and
#     the three binaries are stripped yet export their entries and import Windows' own libraries
#     only.
#   --load: the unpacked DLL, Brindle.clap and bundle pass the binding, CLAP and VST3 tests of the
#     Windows host test program under wine. The program runs in a folder of its own, without a
#     plug-in beside it or in the working folder (which LoadLibrary searches too), so the unpacked
#     ones are the only ones it can load.
#   tests/package-zip-test.sh --contents ZIP PRESETS_DIR OBJDUMP VST3_PRESETS_DIR VST3_FOLDER LABEL...
#   tests/package-zip-test.sh --load ZIP HOST_TESTS.exe WINE_FOLDER
set -euo pipefail

tests=$(cd "$(dirname "$0")" && pwd)
mode=$1
zip=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
dll=$work/unpacked/Brindle.dll
clap=$work/unpacked/Brindle.clap
bundle=$work/unpacked/Brindle.vst3
vst3=$bundle/Contents/x86_64-win/Brindle.vst3

case $mode in
    --contents)
        presets=$3
        objdump=$4
        vst3_presets=$5
        vst3_folder=$6
        labels=("${@:7}")
        failed=0
        if [ ${#labels[@]} -eq 0 ]; then
            echo "no preset label given"
            exit 2
        fi

        expected=$({
            printf '%s\n' Brindle.dll Brindle.clap README.txt presets/ Brindle.vst3/ \
                Brindle.vst3/Contents/ Brindle.vst3/Contents/x86_64-win/ \
                Brindle.vst3/Contents/x86_64-win/Brindle.vst3
            for preset in "$presets"/*.xml; do echo "presets/$(basename "$preset")"; done
            # The folder and each one above it, as the archive lists them.
            folder=
            IFS=/ read -ra parts <<<"$vst3_folder"
            for part in "${parts[@]}"; do folder+="$part/"; echo "$folder"; done
            for label in "${labels[@]}"; do echo "$vst3_folder/$label.vstpreset"; done
        } | sort)
        if ! diff <(echo "$expected") <(cmake -E tar tf "$zip" | sort); then
            echo "the archive's entries (>) differ from the expected ones (<)"
            failed=1
        fi

        for preset in "$presets"/*.xml; do
            cmp "$preset" "$work/unpacked/presets/$(basename "$preset")" || failed=1
        done
        for label in "${labels[@]}"; do
            cmp "$vst3_presets/$label.vstpreset" "$work/unpacked/$vst3_folder/$label.vstpreset" || failed=1
        done

        readme=$work/unpacked/README.txt
        if [ ! -s "$readme" ] || grep -q $'[^\r]$\|^$' "$readme"; then
            echo "README.txt is empty or has a line without CR LF"
            failed=1
        fi

        for binary in "$dll" "$clap" "$vst3"; do
            if ! "$objdump" -t "$binary" | grep -qx 'no symbols'; then
                echo "$(basename "$binary") keeps its symbol table"
                failed=1
            fi
        done
        "$tests/dll-linkage-test.sh" "$objdump" "$dll" --aliases VSTPluginMain main || failed=1
        "$tests/dll-linkage-test.sh" "$objdump" "$vst3" GetPluginFactory InitDll ExitDll || failed=1
        "$tests/dll-linkage-test.sh" "$objdump" "$clap" clap_entry || failed=1
        exit "$failed"
        ;;
    --load)
        program=$3
        wine_folder=$4
        mkdir "$work/program"
        cp "$program" "$work/program/"
        # Wine's drive Z: is the root of the Linux file system.
        windows_dll="Z:${dll//\//\\}"
        cd "$work/program"
        status=0
        BRINDLE_TEST_PLUGIN=$windows_dll BRINDLE_TEST_VST3_BUNDLE="Z:${bundle//\//\\}" \
            BRINDLE_TEST_CLAP_PLUGIN="Z:${clap//\//\\}" \
            "$tests/run-under-wine.sh" "$wine_folder" "$work/program/$(basename "$program")" \
            --gtest_filter='VstBinding*:Win32Vst3*:Win32Clap*' | tee "$work/log" || status=$?
        [ "$status" -eq 0 ] || exit "$status"
        # A filter that matched nothing in one of them would pass too.
        for suite in VstBinding Win32Vst3 Win32Clap; do
            if ! grep -q "^\[       OK \] $suite" "$work/log"; then
                echo "no $suite test ran"
                exit 1
            fi
        done
        ;;
    *)
        echo "usage: $0 --contents ZIP PRESETS_DIR OBJDUMP VST3_PRESETS_DIR VST3_FOLDER LABEL... |" \
             "--load ZIP HOST_TESTS.exe WINE_FOLDER" >&2
        exit 2
        ;;
esac
