#!/usr/bin/env bash
# Builds everything with the tests and runs them all.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kelvo_install_packages "${KELVO_BUILD_PACKAGES[@]}" "${KELVO_TEST_PACKAGES[@]}"

build_dir="$KELVO_ROOT/build/test"
kelvo_build "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKELVO_BUILD_TESTS=ON

# Some tests need a display (the framework's GUI side, hosted plug-ins); give them a virtual one.
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$KELVO_JOBS"
