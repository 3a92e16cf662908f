#!/usr/bin/env bash
# Runs a command on the current X display ($DISPLAY) with a window manager beside it, as on any
# desktop a host runs on: the framework's windows expect the window manager's atoms and
# protocols (window state, focus), and without one it stops at the first window it opens.
# Usage: with-window-manager.sh <command> [args...]
set -euo pipefail

openbox --sm-disable >/dev/null 2>&1 &
window_manager=$!
trap 'kill "$window_manager" 2>/dev/null || true; wait "$window_manager" 2>/dev/null || true' EXIT

# Ready once it has announced itself on the root window.
for _ in $(seq 1 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        break
    fi
    sleep 0.1
done

"$@"
