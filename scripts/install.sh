#!/usr/bin/env bash
# Builds the plug-in and installs it for the current user:
#   VST3 into ~/.vst3, LV2 into ~/.lv2, the standalone application into ~/.local/bin.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kelvo_install_packages "${KELVO_BUILD_PACKAGES[@]}"

build_dir="$KELVO_ROOT/build/release"
kelvo_build "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKELVO_BUILD_TESTS=OFF

artefacts="$build_dir/KelvoVoro_artefacts/Release"

install_bundle() {
    local bundle="$1" destination="$2"
    mkdir -p "$destination"
    rm -rf "$destination/$(basename "$bundle")"
    cp -R "$bundle" "$destination/"
    echo "Installed $destination/$(basename "$bundle")"
}

install_bundle "$artefacts/VST3/Kelvo Voro.vst3" "$HOME/.vst3"
install_bundle "$artefacts/LV2/Kelvo Voro.lv2" "$HOME/.lv2"
install_bundle "$artefacts/Standalone/Kelvo Voro" "$HOME/.local/bin"
