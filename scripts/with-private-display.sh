#!/usr/bin/env bash
# Runs a command on a virtual display of its own, with the window manager beside it, so that
# windows other programs open at the same time (tests running in parallel) neither cover its
# windows nor take its keyboard focus. The X server picks a free display number itself, so
# several of these may start at once.
# Usage: with-private-display.sh <command> [args...]
set -euo pipefail

scripts_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
display_file="$(mktemp)"
server=""

stop_server() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -f "$display_file"
}
trap stop_server EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
server=$!

# The server writes its display number once it accepts connections.
for _ in $(seq 1 100); do
    if grep -q '^[0-9]' "$display_file" 2>/dev/null; then
        break
    fi
    if ! kill -0 "$server" 2>/dev/null; then
        echo "The X server did not start" >&2
        exit 1
    fi
    sleep 0.1
done

display_number="$(head -n 1 "$display_file")"
if [ -z "$display_number" ]; then
    echo "The X server gave no display number" >&2
    exit 1
fi

export DISPLAY=":$display_number"
"$scripts_dir/with-window-manager.sh" "$@"
