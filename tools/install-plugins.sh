#!/usr/bin/env bash
# Installs the built plug-ins into the folders Linux hosts search, the factory presets into
# the folder where the preset bar starts and their VST3 preset files where VST3 hosts look for
# them, printing each file; or removes what it installed. A
# record of each file's content and of the folders it made lets the removal take only files that
# are still as installed and folders it made that are then empty. A file changed since is the
# user's: it is kept, and named, by both steps.
#   tools/install-plugins.sh --install BUILD_DIR
#   tools/install-plugins.sh --uninstall
set -euo pipefail
cd "$(dirname "$0")/.."

# JUCE's documents folder, where the preset bar starts: XDG_DOCUMENTS_DIR from
# ~/.config/user-dirs.dirs when that folder exists, otherwise ~/Documents.
documents_folder() {
    local dirs="$HOME/.config/user-dirs.dirs" folder=""
    if [ -f "$dirs" ]; then
        folder=$(sed -n 's/^[[:space:]]*XDG_DOCUMENTS_DIR=//p' "$dirs" | head -n 1)
        folder=${folder//[\"$'\r']/}
        folder=${folder//\$HOME/$HOME}
    fi
    if [ -n "$folder" ] && [ -d "$folder" ]; then echo "$folder"; else echo "$HOME/Documents"; fi
}

PRESETS_DIR="$(documents_folder)/Brindle"
VST3_PRESETS_DIR="$HOME/.vst3/presets/Kestrel/Brindle"
PLUGINS=("Brindle.so:$HOME/.vst/Brindle.so"
         "VST3/Brindle.vst3:$HOME/.vst3/Brindle.vst3"
         "LV2/Brindle.lv2:$HOME/.lv2/Brindle.lv2"
         "Brindle.clap:$HOME/.clap/Brindle.clap")
# One line a file ("file SHA256 PATH") and a folder the step made ("folder PATH").
RECORD="${XDG_DATA_HOME:-$HOME/.local/share}/brindle/installed-files"
NEW_RECORD=$(mktemp)
trap 'rm -f "$NEW_RECORD"' EXIT

content_hash() { sha256sum "$1" | cut -d ' ' -f 1; }

# The record's line for the file at the path, if any.
recorded_line() {
    [ -f "$RECORD" ] || return 0
    awk -v path="$1" '$1 == "file" && substr($0, length($1 $2) + 3) == path' "$RECORD"
}

# Makes the folder and records each level that did not exist.
make_folder() {
    local folder=$1 missing=()
    while [ ! -d "$folder" ]; do
        missing=("$folder" ${missing[@]+"${missing[@]}"})
        folder=$(dirname "$folder")
    done
    mkdir -p "$1"
    for folder in ${missing[@]+"${missing[@]}"}; do echo "folder $folder" >>"$NEW_RECORD"; done
}

install_file() {
    make_folder "$(dirname "$2")"
    cp "$1" "$2"
    echo "file $(content_hash "$2") $2" >>"$NEW_RECORD"
    echo "installed $2"
}

# A bundle is replaced whole, so that no file of an older build stays in it.
install_tree() {
    rm -rf "$2"
    if [ -f "$1" ]; then install_file "$1" "$2"; return; fi
    local file
    while IFS= read -r file; do
        install_file "$1/$file" "$2/$file"
    done < <(cd "$1" && find . -type f | sed 's|^\./||' | sort)
}

# A preset that differs both from the factory one and from what was installed is the user's.
install_preset() {
    local recorded
    recorded=$(recorded_line "$2")
    if [ -e "$2" ] && ! cmp -s "$1" "$2" && [ "$recorded" != "file $(content_hash "$2") $2" ]; then
        echo "kept $2 (changed since it was installed)"
        # Still named when it is uninstalled.
        if [ -n "$recorded" ]; then echo "$recorded" >>"$NEW_RECORD"; fi
        return
    fi
    install_file "$1" "$2"
}

# Without a record (an install by an older version of this script), the files at the plug-ins'
# places and the presets that are still the factory ones count as installed.
record_of_an_unrecorded_install() {
    local plugin preset file
    for plugin in "${PLUGINS[@]}"; do
        [ -e "${plugin#*:}" ] || continue
        find "${plugin#*:}" -type f | while IFS= read -r file; do echo "file $(content_hash "$file") $file"; done
        find "${plugin#*:}" -mindepth 1 -type d | sed 's/^/folder /'
        [ -d "${plugin#*:}" ] && echo "folder ${plugin#*:}"
    done
    for preset in presets/*.xml; do
        file="$PRESETS_DIR/$(basename "$preset")"
        if cmp -s "$preset" "$file"; then echo "file $(content_hash "$file") $file"; fi
    done
}

uninstall() {
    local record kind hash path
    if [ -f "$RECORD" ]; then record=$(cat "$RECORD"); else record=$(record_of_an_unrecorded_install); fi
    while read -r kind hash path; do
        [ "$kind" = file ] && [ -f "$path" ] || continue
        if [ "$(content_hash "$path")" = "$hash" ]; then
            rm "$path"
            echo "removed $path"
        else
            echo "kept $path (changed since it was installed)"
        fi
    done <<<"$record"
    rm -f "$RECORD"
    # Deepest first, so that a folder emptied by removing the one inside it goes too.
    grep '^folder ' <<<"$record" | cut -c 8- | awk '{ print length, $0 }' | sort -rn | cut -d ' ' -f 2- |
        while IFS= read -r path; do
            if [ -d "$path" ]; then rmdir --ignore-fail-on-non-empty "$path"; fi
        done
}

case "${1:-}" in
    --install)
        build_dir=${2:?the build folder}
        for plugin in "${PLUGINS[@]}"; do
            [ -e "$build_dir/${plugin%%:*}" ] || { echo "$build_dir/${plugin%%:*} is not built" >&2; exit 1; }
        done
        [ -d "$build_dir/VST3Presets" ] || { echo "$build_dir/VST3Presets is not built" >&2; exit 1; }
        for plugin in "${PLUGINS[@]}"; do install_tree "$build_dir/${plugin%%:*}" "${plugin#*:}"; done
        for preset in presets/*.xml; do install_preset "$preset" "$PRESETS_DIR/$(basename "$preset")"; done
        for preset in "$build_dir"/VST3Presets/*.vstpreset; do
            install_preset "$preset" "$VST3_PRESETS_DIR/$(basename "$preset")"
        done
        # The folders made by an earlier install are still the step's own.
        if [ -f "$RECORD" ]; then grep '^folder ' "$RECORD" >>"$NEW_RECORD" || true; fi
        make_folder "$(dirname "$RECORD")"
        awk '!seen[$0]++' "$NEW_RECORD" >"$RECORD"
        ;;
    --uninstall)
        uninstall
        ;;
    *)
        echo "usage: $0 --install BUILD_DIR | --uninstall" >&2
        exit 2
        ;;
esac
