#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the game needs (only those missing), then configures and builds
# it in Release into build/. Sourced by run.sh and test.sh.
set -euo pipefail

TESKRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TESKRA_BUILD="$TESKRA_ROOT/build"

# One package a line, so that changes merge cleanly.
teskra_packages=(
    # build
    g++
    make
    cmake
    pkg-config
    qt6-base-dev
    libopenal-dev
    libgtest-dev
    libebur128-dev
    clang # the second compiler: the code builds warning-free under g++ and clang++
    # run: the Qt platform plugins (X11; Wayland natively) and OpenAL's sound-server back ends
    # (only recommended)
    qt6-qpa-plugins
    qt6-wayland
    libasound2
    libpulse0
    # asset generators
    libgif-dev
    xplanet-images
    fonts-open-sans
    # tests and tools under X
    xvfb
    xauth
    xdotool
    x11-utils
    openbox
    imagemagick
    sox
    bc
    # the peer benchmark's X probe (bench/xprobe.c)
    libxtst-dev
    # install and package: desktop entry and AppStream checks, CPack's DEB (dpkg-shlibdeps)
    desktop-file-utils
    appstream
    dpkg-dev
    file
    man-db # the manual page rendered and checked for warnings (tests/install)
)

# What only CI's stages in scripts/ci/ need, installed by the stage that needs it
# (teskra_install_ci_packages).
teskra_ci_packages=(
    # the Debian packages checked as a distribution would (scripts/ci/40-package.sh)
    lintian
    # the fresh-machine check: a bare Debian 12 root, and the game played there through X
    debootstrap
    python3
    # a second compiler, sanitizers and libFuzzer
    clang
    libclang-rt-14-dev
    # the desktop stages: a panel that reserves a strip under X (tools/x-panel.py), and a
    # Wayland compositor with its screenshot client
    python3-xlib
    weston
    # the sound-server stage: a real PulseAudio server, pactl and parec
    pulseaudio
    pulseaudio-utils
    # the accessibility stage: the AT-SPI bus on a private session bus, and its client (Atspi
    # through GObject introspection; pyatspi is the same library's older Python face)
    at-spi2-core
    dbus
    python3-gi
    gir1.2-atspi-2.0
    python3-pyatspi
)

# The peer game that bench/versus-peer.sh measures us beside (a benchmark only, installed by it):
# GCompris draws its pictures from SVG, which needs Qt 5's SVG module, not among its dependencies.
teskra_peer_packages=(
    gcompris-qt
    libqt5svg5
)

# Installs those of the given packages that are missing.
teskra_install_missing() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    # Wait for another apt run to finish rather than fail on its lock.
    local apt=(apt-get -o DPkg::Lock::Timeout=600)
    "${sudo[@]}" "${apt[@]}" update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

teskra_install_packages() {
    teskra_install_missing "${teskra_packages[@]}"
}

teskra_install_ci_packages() {
    teskra_install_missing "${teskra_packages[@]}" "${teskra_ci_packages[@]}"
}

# Configures a clang++ 14 build (strict, RelWithDebInfo) in the given folder, with CI's packages
# installed first; further arguments go to cmake. The sanitized tests and the fuzzers use it.
teskra_configure_clang() {
    local build="$1"
    shift
    teskra_install_ci_packages # clang 14 and its sanitizer and libFuzzer runtimes
    cmake -S "$TESKRA_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESKRA_STRICT=ON \
        -DCMAKE_CXX_COMPILER=clang++-14 "$@" >/dev/null
}

teskra_build() {
    cmake -S "$TESKRA_ROOT" -B "$TESKRA_BUILD" -DCMAKE_BUILD_TYPE=Release ${TESKRA_CMAKE_ARGS:-} >/dev/null
    cmake --build "$TESKRA_BUILD" -j"$(nproc)"
}

# Starts a PulseAudio server of its own with its folder, socket (DIR/SOCKET, default DIR/native)
# and log in DIR and one null sink "teskra" (its monitor "teskra.monitor" records what it plays);
# exports PULSE_SERVER for the clients started after it and sets teskra_pulse_pid. Stop it by
# that pid.
teskra_start_pulse() {
    local dir="$1" socket="${2:-native}"
    mkdir -p "$dir"
    printf '%s\n' "load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/$socket" \
        "load-module module-null-sink sink_name=teskra rate=44100 channels=2" \
        "set-default-sink teskra" >"$dir/default.pa"
    # A server of its own (-n: none of the machine's default modules); as root it runs as this
    # user too, never as the system's server.
    PULSE_RUNTIME_PATH="$dir" PULSE_STATE_PATH="$dir" HOME="$dir" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no -F "$dir/default.pa" \
        --log-target=newfile:"$dir/pulseaudio-$socket.log" &
    teskra_pulse_pid=$!
    export PULSE_SERVER="unix:$dir/$socket"
    local _
    for _ in $(seq 200); do
        pactl info >/dev/null 2>&1 && return 0
        sleep 0.025
    done
    echo "PulseAudio did not start (see $dir/pulseaudio-$socket.log)" >&2
    return 1
}

# Puts a copy of SOURCE in place of TARGET: copied beside it, then renamed over it. A game that
# has TARGET open keeps reading the file it opened, and a copy that fails half-way (a full disk,
# a file-size limit) leaves TARGET as it was and returns 1.
teskra_replace_file() {
    local source="$1" target="$2"
    local tmp
    tmp="$(mktemp "$(dirname "$target")/.$(basename "$target").XXXXXX")" || return 1
    if ! (cp -f "$source" "$tmp" && chmod 0644 "$tmp" && mv -f "$tmp" "$target"); then
        rm -f "$tmp"
        echo "Cannot copy $source to $target" >&2
        return 1
    fi
}

# The game's working directory: it holds snd.sdl and keeps teskra.qwe between runs.
teskra_prepare_run_dir() {
    local dir="$TESKRA_ROOT/run"
    mkdir -p "$dir"
    if [ -f "$TESKRA_ROOT/assets/snd.sdl" ]; then
        teskra_replace_file "$TESKRA_ROOT/assets/snd.sdl" "$dir/snd.sdl" || return 1
    fi
    echo "$dir"
}
