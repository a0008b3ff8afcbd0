#!/usr/bin/env bash
# Installs the built plug-ins into the folders Linux hosts search and the factory presets into
# the folder where the preset bar's Load dialog starts, printing each file; or removes exactly
# those files.
#   tools/install-plugins.sh --install BUILD_DIR
#   tools/install-plugins.sh --uninstall
set -euo pipefail
cd "$(dirname "$0")/.."

# JUCE's documents folder, where the Load dialog opens: XDG_DOCUMENTS_DIR from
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
PLUGINS=("Brindle.so:$HOME/.vst/Brindle.so"
         "VST3/Brindle.vst3:$HOME/.vst3/Brindle.vst3"
         "LV2/Brindle.lv2:$HOME/.lv2/Brindle.lv2")

install_item() {
    mkdir -p "$(dirname "$2")"
    rm -rf "$2"
    cp -R "$1" "$2"
    find "$2" -type f | sort | sed 's/^/installed /'
}

remove_item() {
    [ -e "$1" ] || return 0
    find "$1" -type f | sort | sed 's/^/removed /'
    rm -rf "$1"
}

case "${1:-}" in
    --install)
        build_dir=${2:?the build folder}
        for plugin in "${PLUGINS[@]}"; do
            [ -e "$build_dir/${plugin%%:*}" ] || { echo "$build_dir/${plugin%%:*} is not built" >&2; exit 1; }
        done
        for plugin in "${PLUGINS[@]}"; do install_item "$build_dir/${plugin%%:*}" "${plugin#*:}"; done
        for preset in presets/*.xml; do install_item "$preset" "$PRESETS_DIR/$(basename "$preset")"; done
        ;;
    --uninstall)
        for plugin in "${PLUGINS[@]}"; do remove_item "${plugin#*:}"; done
        for preset in presets/*.xml; do remove_item "$PRESETS_DIR/$(basename "$preset")"; done
        # A folder the user keeps presets of their own in stays.
        if [ -d "$PRESETS_DIR" ]; then rmdir --ignore-fail-on-non-empty "$PRESETS_DIR"; fi
        ;;
    *)
        echo "usage: $0 --install BUILD_DIR | --uninstall" >&2
        exit 2
        ;;
esac
