#!/usr/bin/env bash
# Redraws docs/controls.png: every kind of control of the plug-in window, drawn by the controls'
# own classes at their sizes in the window and at a few values. Builds only the gallery tool.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kelvo_install_packages "${KELVO_BUILD_PACKAGES[@]}"

build_dir="$KELVO_ROOT/build/gallery"
kelvo_build_targets "$build_dir" kelvo_control_gallery \
    -DCMAKE_BUILD_TYPE=Release -DKELVO_BUILD_PLUGIN=OFF -DKELVO_BUILD_TESTS=OFF -DKELVO_PLUGIN_HOSTING=OFF "$@"

mkdir -p "$KELVO_ROOT/docs"
"$build_dir/tools/control-gallery/kelvo_control_gallery" "$KELVO_ROOT/docs/controls.png"
echo "Wrote $KELVO_ROOT/docs/controls.png"
