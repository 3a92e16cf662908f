#!/usr/bin/env bash
# Retakes the screenshots of the plug-in window under docs/screenshots from the real Standalone
# application: builds it, runs it on a virtual display of its own and drives it into each state
# with real input (the Standalone drive's steps), then saves the plug-in window's part of the
# screen.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kelvo_install_packages "${KELVO_BUILD_PACKAGES[@]}" "${KELVO_DISPLAY_PACKAGES[@]}" "${KELVO_DRIVE_PACKAGES[@]}"

build_dir="$KELVO_ROOT/build/screenshots"
kelvo_build_targets "$build_dir" KelvoVoro_Standalone \
    -DCMAKE_BUILD_TYPE=Release -DKELVO_BUILD_TESTS=OFF -DKELVO_PLUGIN_HOSTING=OFF "$@"

# Debian's interpreter, the one the package above installs, before any other on the path (as the
# test does); the drive needs nothing beyond its standard library.
"$KELVO_ROOT/scripts/with-private-display.sh" /usr/bin/python3 -B "$KELVO_ROOT/tests/standalone/screenshots.py" \
    --app "$build_dir/KelvoVoro_artefacts/Release/Standalone/Kelvo Voro" \
    --factory-presets "$KELVO_ROOT/resources/FactoryPresets.xml" \
    --out "$KELVO_ROOT/docs/screenshots"
