#!/usr/bin/env bash
# Builds everything with the tests and the benchmarks and runs the tests; then runs the unit
# tests and the window's open-and-close test again under AddressSanitizer with
# UndefinedBehaviorSanitizer (and the framework's leak detector), and the real-time tests (the
# audio thread beside the message thread, and beside the open window) under ThreadSanitizer.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

kelvo_install_packages "${KELVO_BUILD_PACKAGES[@]}" "${KELVO_TEST_PACKAGES[@]}"

build_dir="$KELVO_ROOT/build/test"
kelvo_build "$build_dir" -DCMAKE_BUILD_TYPE=Release -DKELVO_BUILD_TESTS=ON -DKELVO_BUILD_BENCHMARKS=ON
kelvo_run_tests "$build_dir"

# The sanitizer trees build no plug-in and no plug-in hosting (the host-level tests load the
# release bundles above) and only the test binaries they run. Every report fails the run; no
# report is suppressed (the framework's code runs clean under both; the tests that open windows
# keep libX11 loaded to the end, see tests/gui/TestWindow.cpp).
sanitizer_tree_options=(
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DKELVO_BUILD_TESTS=ON
    -DKELVO_BUILD_PLUGIN=OFF
    -DKELVO_PLUGIN_HOSTING=OFF
)

asan_dir="$KELVO_ROOT/build/asan"
asan_tests="kelvo_engine_tests kelvo_preset_tests kelvo_realtime_tests kelvo_tool_tests kelvo_control_tests kelvo_preset_bar_tests kelvo_editor_lifetime_tests"
kelvo_build_targets "$asan_dir" "$asan_tests" -DKELVO_SANITIZER=address "${sanitizer_tree_options[@]}"
ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    kelvo_run_tests "$asan_dir" -L "^(${asan_tests// /|})\$"

tsan_dir="$KELVO_ROOT/build/tsan"
tsan_tests="kelvo_realtime_tests kelvo_editor_realtime_tests"
kelvo_build_targets "$tsan_dir" "$tsan_tests" -DKELVO_SANITIZER=thread "${sanitizer_tree_options[@]}"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
    kelvo_run_tests "$tsan_dir" -L "^(${tsan_tests// /|})\$"
