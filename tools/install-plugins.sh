#!/usr/bin/env bash
# Installs the built plug-ins into the folders Linux hosts search and the factory presets into
# the folder where the preset bar's Load dialog starts, printing each file; or removes exactly
# those files. A preset whose content is no longer the factory one is the user's: it is kept, and
# named, by both.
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

# A preset that exists and differs from the factory one was changed by the user, or is theirs.
changed_by_user() {
    [ -e "$2" ] && ! cmp -s "$1" "$2"
}

install_preset() {
    if changed_by_user "$1" "$2"; then echo "kept $2 (changed since it was installed)"; return; fi
    install_item "$1" "$2"
}

remove_preset() {
    if changed_by_user "$1" "$2"; then echo "kept $2 (changed since it was installed)"; return; fi
    remove_item "$2"
}

# The folders the step puts files in, which it removes again once they are empty.
remove_if_empty() {
    if [ -d "$1" ]; then rmdir --ignore-fail-on-non-empty "$1"; fi
}

case "${1:-}" in
    --install)
        build_dir=${2:?the build folder}
        for plugin in "${PLUGINS[@]}"; do
            [ -e "$build_dir/${plugin%%:*}" ] || { echo "$build_dir/${plugin%%:*} is not built" >&2; exit 1; }
        done
        for plugin in "${PLUGINS[@]}"; do install_item "$build_dir/${plugin%%:*}" "${plugin#*:}"; done
        for preset in presets/*.xml; do install_preset "$preset" "$PRESETS_DIR/$(basename "$preset")"; done
        ;;
    --uninstall)
        for plugin in "${PLUGINS[@]}"; do remove_item "${plugin#*:}"; done
        for preset in presets/*.xml; do remove_preset "$preset" "$PRESETS_DIR/$(basename "$preset")"; done
        # A folder that still holds files of the user's stays.
        for plugin in "${PLUGINS[@]}"; do remove_if_empty "$(dirname "${plugin#*:}")"; done
        remove_if_empty "$PRESETS_DIR"
        ;;
    *)
        echo "usage: $0 --install BUILD_DIR | --uninstall" >&2
        exit 2
        ;;
esac
