#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game read by a real accessibility client, as a screen reader reads it: the game runs on
# Xvfb with Qt's AT-SPI bridge on (QT_ACCESSIBILITY=1, QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1) on a
# private session bus (dbus-run-session, which starts the AT-SPI bus of at-spi2-core on demand),
# and scripts/ci/accessibility-client.py (Atspi through GObject introspection) finds the game
# by name, dumps the tree of the menu and of a board, checks the names and the screen extents
# of the strip's buttons and the cards against a screenshot, and at scale 1 plays one whole
# one-player game by keys through XTEST (xdotool), reading the announcements and the names that
# change, to the name entry and the saved high-score file. The extents are checked again at
# 1440 x 1080 (scale 1.40625), 1280 x 800 (1:1 with a margin around the scene) and 800 x 600
# (0.78125, drawn through a graphics view).
#
#   scripts/ci/35-accessibility.sh [GAME] [OUT]   (default: build/TeskraEarth, a temp folder)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/scripts/setup.sh"
teskra_install_ci_packages
game="${1:-$root/build/TeskraEarth}"
[ -x "$game" ] || { echo "35-accessibility: build the game first ($game)" >&2; exit 1; }
game="$(cd "$(dirname "$game")" && pwd)/$(basename "$game")"
out="${2:-}"
work="$(mktemp -d)"
[ -n "$out" ] || out="$work/out"
mkdir -p "$out"
cleanup() { [ -n "${KEEP:-}" ] || rm -rf "$work"; }
trap cleanup EXIT

# One run: Xvfb of the given size, the game in a fresh working folder, the client with its
# arguments; all inside a private session bus. Everything started here is stopped by its pid.
run_one() {
    local size="$1" dir="$2"
    shift 2
    local run="$work/run-$(basename "$dir")"
    mkdir -p "$run/game" "$dir"
    # --box: a start without the sound library, whose error box the client reads.
    if [ "${1:-}" != --box ]; then
        cp "$root/assets/snd.sdl" "$run/game/"
    fi
    dbus-run-session -- bash -s "$game" "$size" "$run" "$dir" "$root" "$@" <<'EOF'
set -euo pipefail
game="$1" size="$2" run="$3" dir="$4" root="$5"
shift 5
xvfb_pid="" game_pid=""
# The game first (it ends on a broken X connection), then its X server.
stop() {
    for pid in "$game_pid" "$xvfb_pid"; do
        if [ -n "$pid" ]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
}
trap stop EXIT
source "$root/scripts/xvfb.sh"
teskra_start_xvfb "${size}x24" || { echo "35-accessibility: Xvfb did not start" >&2; exit 1; }
xvfb_pid="$teskra_xvfb_pid"
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ALSOFT_DRIVERS=null
export XDG_RUNTIME_DIR="$run/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# The accessibility bus is up before the game starts, as on a desktop: the bus launcher,
# started on demand by the session bus, answers before the game asks for it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
(cd "$run/game" && exec "$game") >"$run/game.log" 2>&1 &
game_pid=$!
status=0
/usr/bin/python3 "$root/scripts/ci/accessibility-client.py" --out "$dir" --assets "$root/assets/pictures" "$@" || status=$?
if [ -f "$run/game/teskra.qwe" ]; then
    cp "$run/game/teskra.qwe" "$dir/teskra.qwe"
fi
exit "$status"
EOF
}

failures=0
if run_one 1024x768 "$out/1024x768" --play; then
    # The entry the client typed was saved by the game.
    if ! grep -a -q 'Ada' "$out/1024x768/teskra.qwe" 2>/dev/null; then
        echo "35-accessibility: the high-score file does not hold the name typed" >&2
        failures=$((failures + 1))
    fi
else
    failures=$((failures + 1))
fi
for size in 1440x1080 1280x800 800x600; do
    run_one "$size" "$out/$size" || failures=$((failures + 1))
done
# An error box where the scene is scaled up and where it is shrunk: read where it is seen,
# closed by its OK.
for size in 1440x1080 800x600; do
    run_one "$size" "$out/$size-box" --box || failures=$((failures + 1))
done
echo "35-accessibility: trees and screenshots in $out"
if [ -z "${2:-}" ]; then
    for size in 1024x768 1440x1080 1280x800 800x600 1440x1080-box 800x600-box; do
        for tree in "$out/$size"/*-tree.txt; do
            [ -f "$tree" ] && { echo "--- $size: $(basename "$tree")"; cat "$tree"; }
        done
    done
fi
if [ "$failures" -ne 0 ]; then
    echo "35-accessibility: $failures runs failed" >&2
    exit 1
fi
echo "35-accessibility: passed"
