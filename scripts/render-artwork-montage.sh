#!/usr/bin/env bash
# Redraws docs/artwork.png: every picture the plug-in embeds, shown at its display size.
# Builds only the artwork generator and runs it in its montage mode.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kelvo_install_packages "${KELVO_BUILD_PACKAGES[@]}"

build_dir="$KELVO_ROOT/build/artwork"
launcher=()
if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="$KELVO_ROOT"
fi

cmake -S "$KELVO_ROOT" -B "$build_dir" -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DKELVO_BUILD_PLUGIN=OFF -DKELVO_BUILD_TESTS=OFF "$@"
cmake --build "$build_dir" --parallel "$KELVO_JOBS" --target kelvo_artwork_generator

# The same faces the build draws with, as configured.
cache_value() {
    sed -n "s/^$1:[A-Z]*=//p" "$build_dir/CMakeCache.txt"
}

mkdir -p "$KELVO_ROOT/docs"
"$build_dir/tools/artwork/kelvo_artwork" \
    --light-font "$(cache_value KELVO_FONT_FILE)" \
    --caption-font "$(cache_value KELVO_CAPTION_FONT_FILE)" \
    --montage "$KELVO_ROOT/docs/artwork.png"

echo "Wrote $KELVO_ROOT/docs/artwork.png"
