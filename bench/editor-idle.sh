#!/usr/bin/env bash
# What the plug-in's window costs while it is open and idle in a host: builds the VST3 and a small
# host (bench/EditorIdleHost.cpp) in a Release tree of its own, then runs the host on a virtual
# display of its own. The host plays audio at 48 kHz in blocks of 512 at real-time pace and
# measures the whole process over two spans, window closed and window open: CPU above the audio
# work, as a share of one core, and resident memory. Not part of CI: timings on a shared machine
# prove nothing there.
# Usage: bash bench/editor-idle.sh [--seconds <span, default 20>] [--settle <seconds, default 3>]
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/common.sh"

kelvo_install_packages "${KELVO_BUILD_PACKAGES[@]}" libbenchmark-dev "${KELVO_DISPLAY_PACKAGES[@]}"

build_dir="$KELVO_ROOT/build/bench-editor"
kelvo_build_targets "$build_dir" kelvo_editor_idle_host \
    -DCMAKE_BUILD_TYPE=Release -DKELVO_BUILD_BENCHMARKS=ON -DKELVO_BUILD_TESTS=OFF

"$KELVO_ROOT/scripts/with-private-display.sh" "$build_dir/bench/kelvo_editor_idle_host" "$@"
