# Shared by the scripts in this folder: package installation and the CMake configure step.
# Sourced, not run.

set -euo pipefail

KELVO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KELVO_JOBS="${KELVO_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# What building the plug-in needs on Debian 12.
KELVO_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config ccache patch
    juce-modules-source
    libfreetype-dev libasound2-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev
    libxcursor-dev libxrender-dev libgl-dev libpng-dev libjpeg-dev zlib1g-dev
    fonts-open-sans
)

# A virtual display with a window manager (xvfb-run, with-private-display.sh,
# with-window-manager.sh).
KELVO_DISPLAY_PACKAGES=(xvfb xauth openbox x11-utils)

# What the Standalone drive (tests/standalone) runs: real input, screenshots, the interpreter.
KELVO_DRIVE_PACKAGES=(xdotool imagemagick python3)

# What running the tests and building the benchmarks needs on top; the X server's test
# extension moves the display's pointer over a hosted plug-in's window, and valgrind checks the
# memory of the hosted bundle, which has no sanitizer.
KELVO_TEST_PACKAGES=(
    googletest libgtest-dev libbenchmark-dev libxtst-dev valgrind
    "${KELVO_DISPLAY_PACKAGES[@]}" "${KELVO_DRIVE_PACKAGES[@]}"
)

# Installs the given Debian packages that are not installed yet.
kelvo_install_packages() {
    local missing=()
    local package

    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done

    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi

    # sudo starts its command with a fresh environment, so the front end is set through env,
    # past sudo: without it a package's configuration questions would wait for an answer.
    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "Missing Debian packages: ${missing[*]}; install them as root, or install sudo" >&2
            return 1
        fi
        as_root=(sudo)
    fi

    echo "Installing Debian packages: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures one build tree. Usage: kelvo_configure <build dir> <cmake args...>
kelvo_configure() {
    local build_dir="$1"
    shift

    local launcher=()
    if command -v ccache >/dev/null 2>&1; then
        launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        export CCACHE_BASEDIR="$KELVO_ROOT"
        export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
    fi

    cmake -S "$KELVO_ROOT" -B "$build_dir" -G Ninja "${launcher[@]}" "$@"
}

# Configures and builds one build tree. Usage: kelvo_build <build dir> <cmake args...>
kelvo_build() {
    kelvo_configure "$@"
    cmake --build "$1" --parallel "$KELVO_JOBS"
}

# Configures one build tree and builds only the given targets.
# Usage: kelvo_build_targets <build dir> "<target> <target>..." <cmake args...>
kelvo_build_targets() {
    local build_dir="$1" targets="$2"
    shift 2

    kelvo_configure "$build_dir" "$@"
    # shellcheck disable=SC2086 # the targets are separate words
    cmake --build "$build_dir" --parallel "$KELVO_JOBS" --target $targets
}

# Runs a command under a virtual display with a window manager (the framework's GUI side,
# hosted plug-ins and the editor's windows need both). Usage: kelvo_with_display <command...>
kelvo_with_display() {
    xvfb-run -a -s "-screen 0 1280x1024x24" "$KELVO_ROOT/scripts/with-window-manager.sh" "$@"
}

# Runs a build tree's tests under a virtual display. Usage: kelvo_run_tests <build dir> <ctest args...>
kelvo_run_tests() {
    local build_dir="$1"
    shift

    kelvo_with_display ctest --test-dir "$build_dir" --output-on-failure --parallel "$KELVO_JOBS" "$@"
}
