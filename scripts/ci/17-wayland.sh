#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game natively on Wayland (QT_QPA_PLATFORM=wayland, no XWayland), under a headless weston
# with its desktop shell and panel, its own XDG_RUNTIME_DIR and socket. Screenshots come from
# weston-screenshooter (weston runs with --debug for it).
#
# - The loading window is drawn above the main window: while it is shown again (from about 2 s
#   to 4 s), one of the screenshots holds its picture, pixel for pixel, at the screen's centre.
# - The menu is drawn full screen over weston's panel: the panel's strip is gone (its pixels are
#   the game's), and the menu strip is pixel for pixel the one the game draws full screen under
#   X (Xvfb with openbox, a run beside), so the scene is at scale 1 from the screen's corner.
# - The error box is in front: started without snd.sdl, the game opens "Cannot open file snd.sdl."
#   over the full-screen game, which keeps drawing; five screenshots over 2 s each show the box
#   (a light panel of its size at the screen's centre, the error icon's red) where the menu has
#   none. On weston's X11 back end (below), which has a seat, a click on QUIT behind the box does
#   nothing and Return closes the box.
# - The cursor: headless weston has no pointer, so a second weston runs on its X11 back end (a
#   window in an Xvfb, whose pointer xdotool moves in). Over empty space the game shows the arrow,
#   over START another cursor (the pointing hand): the cursor's bright outline, found against
#   the X run's screenshot of the same place (the same pixels at scale 1), differs in shape
#   between the two places, aligned at the pointer's hot spot.
#
#   scripts/ci/17-wayland.sh [GAME]      (default: build/TeskraEarth)
#
# With TESKRA_WAYLAND_SHOTS naming a folder, the stage copies three of its screenshots there:
# menu.png (the menu over weston's panel), loading-shown.png (the loading window above the main
# window) and box-3.png (the error box in front of the full-screen game).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
game="${1:-$root/build/TeskraEarth}"
[ -x "$game" ] || { echo "17-wayland: build the game first ($game)" >&2; exit 1; }
source "$root/scripts/setup.sh"
teskra_install_ci_packages
source "$root/scripts/xvfb.sh"
source "$root/scripts/images.sh"

work="$(mktemp -d)"
runtime="$work/runtime"
mkdir -m 700 "$runtime" "$work/shots" "$work/game"
cp "$root/assets/snd.sdl" "$work/game/"
started=()
cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "17-wayland: $*" >&2
    failures=$((failures + 1))
}

# crop IMAGE GEOMETRY OUT
crop() {
    convert "$1" -crop "$2" +repage "$3"
}
panel_strip=1024x32+0+0
loading_place=200x166+412+301
crop "$root/assets/pictures/Form2_StorBild1.png" 200x166+0+0 "$work/loading.png"

# ---- The reference: the menu full screen under X.
teskra_start_xvfb 1024x768x24 || { echo "17-wayland: Xvfb did not start" >&2; exit 1; }
started+=("$teskra_xvfb_pid")
teskra_start_openbox || { echo "17-wayland: openbox did not start" >&2; exit 1; }
started+=("$teskra_wm_pid")
(cd "$work/game" && exec env ALSOFT_DRIVERS=null QT_QPA_PLATFORM=xcb "$game") >/dev/null 2>&1 &
x_game=$!
started+=("$x_game")
sleep 8
import -window root "$work/x-menu.png"
kill "$x_game"
crop "$work/x-menu.png" "$teskra_menu_strip" "$work/x-strip.png"
unset DISPLAY

# ---- weston, headless, with its panel.
export XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=teskra-weston
weston --backend=headless-backend.so --use-pixman --debug --socket="$WAYLAND_DISPLAY" \
    --width=1024 --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
started+=($!)
for _ in $(seq 100); do [ -S "$runtime/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
[ -S "$runtime/$WAYLAND_DISPLAY" ] || { cat "$work/weston.log" >&2; echo "17-wayland: weston did not start" >&2; exit 1; }

# screenshot OUT: the whole output as weston draws it.
screenshot() {
    local made
    rm -f "$work/shots"/*.png
    (cd "$work/shots" && weston-screenshooter) >/dev/null 2>&1 || return 1
    made="$(ls "$work/shots"/*.png 2>/dev/null | head -n 1)"
    [ -n "$made" ] && mv "$made" "$1"
}
# The desktop alone: weston's panel across the top.
sleep 1 # the shell's panel and background are drawn
screenshot "$work/desktop.png" || fail "weston-screenshooter made no screenshot"

(cd "$work/game" && exec env ALSOFT_DRIVERS=null QT_QPA_PLATFORM=wayland "$game") >"$work/game.log" 2>&1 &
game_pid=$!
started+=("$game_pid")
start=$(date +%s%N)
# Every 0.2 s until 6 s: does a screenshot show the loading window above the main window?
loading_seen=""
while [ $((($(date +%s%N) - start) / 1000000)) -lt 6000 ]; do
    if screenshot "$work/now.png"; then
        crop "$work/now.png" "$loading_place" "$work/now-loading.png"
        if [ "$(teskra_differing "$work/now-loading.png" "$work/loading.png")" = 0 ]; then
            loading_seen="$((($(date +%s%N) - start) / 1000000)) ms"
            cp "$work/now.png" "$work/loading-shown.png"
        fi
    fi
    sleep 0.2
done
if [ -n "$loading_seen" ]; then
    echo "17-wayland: the loading window is drawn above the main window (last seen at $loading_seen)"
else
    fail "the loading window was never drawn at the screen's centre"
fi

sleep 3 # the menu is open
kill -0 "$game_pid" 2>/dev/null || { cat "$work/game.log" >&2; fail "the game has ended"; }
grep -i "could not \(load\|find\|connect\)" "$work/game.log" >&2 && fail "the game did not start on Wayland"
screenshot "$work/menu.png" || fail "weston-screenshooter made no screenshot of the menu"
if [ -f "$work/menu.png" ] && [ -f "$work/desktop.png" ]; then
    crop "$work/desktop.png" "$panel_strip" "$work/desktop-panel.png"
    crop "$work/menu.png" "$panel_strip" "$work/menu-panel.png"
    left="$(teskra_differing "$work/desktop-panel.png" "$work/menu-panel.png")"
    left=$((1024 * 32 - left))
    # Where the game draws black over black, the pixels may agree by chance: the panel is grey.
    [ "$left" -lt 300 ] || fail "the panel's strip still shows $left of its pixels over the game"
    crop "$work/menu.png" "$teskra_menu_strip" "$work/wayland-strip.png"
    differ="$(teskra_differing "$work/x-strip.png" "$work/wayland-strip.png")"
    [ "$differ" = 0 ] || fail "the menu strip differs from the one under X in $differ pixels"
    echo "17-wayland: the menu full screen over the panel ($left of the panel's pixels left), the menu strip as under X ($differ pixels differ)"
fi
kill "$game_pid" 2>/dev/null || true

# ---- The error box in front: a start without snd.sdl opens "Cannot open file snd.sdl." over the
# full-screen game, which keeps drawing (weston restacks a full-screen window at each of its
# commits). Several screenshots, once the loading window is gone, must each show the box: a
# light panel of the box's size at the screen's centre, with the error icon's red at its left,
# where the menu (the X run's screenshot) has neither.
# light SHOT GEOMETRY: the percentage of near-white pixels; red SHOT GEOMETRY: pure red pixels.
light() {
    convert "$1" -crop "$2" +repage -colorspace gray -threshold 85% -format '%[fx:round(100*mean)]' info:
}
red() {
    teskra_count_pixels "$1" -crop "$2" +repage -fx 'r>0.75&&g<0.35&&b<0.35'
}
# box_in_front SHOT: empty when the box is there, else what is wrong. The box is about 218 x 79.
box_in_front() {
    local inner sides red_icon
    inner="$(light "$1" 180x50+422+359)"
    sides="$(($(light "$1" 24x60+366+354) + $(light "$1" 24x60+634+354) + $(light "$1" 160x16+432+318) + $(light "$1" 160x16+432+434)))"
    red_icon="$(red "$1" 40x40+405+348)"
    if [ "$inner" -lt 70 ] || [ "$sides" -gt 30 ] || [ "$red_icon" -lt 100 ]; then
        echo "centre $inner % light (box: 70 or more), around it $sides (at most 30), $red_icon red pixels of the icon (100 or more)"
    fi
}
[ -z "$(box_in_front "$work/x-menu.png")" ] && fail "the box check finds a box on the menu without one"
mkdir "$work/bare"
(cd "$work/bare" && exec env ALSOFT_DRIVERS=null QT_QPA_PLATFORM=wayland "$game") >"$work/game-bare.log" 2>&1 &
game_pid=$!
started+=("$game_pid")
sleep 5 # the main window shown, the loading window hidden again, the box open
box_shots=0
box_missing=""
for shot in 1 2 3 4 5; do
    screenshot "$work/box-$shot.png" || continue
    box_shots=$((box_shots + 1))
    wrong="$(box_in_front "$work/box-$shot.png")"
    [ -z "$wrong" ] || box_missing="$box_missing; screenshot $shot: $wrong"
    sleep 0.3
done
kill -0 "$game_pid" 2>/dev/null || fail "the game without snd.sdl has ended"
if [ "$box_shots" -lt 5 ]; then
    fail "weston-screenshooter made $box_shots of 5 screenshots of the box"
elif [ -n "$box_missing" ]; then
    fail "the error box is not in front of the full-screen game${box_missing}"
else
    echo "17-wayland: the error box is in front of the full-screen game in 5 screenshots over 2 s"
fi
kill "$game_pid" 2>/dev/null || true

# ---- The cursor, under weston's X11 back end in an Xvfb larger than its window.
teskra_start_xvfb 1100x800x24 || { echo "17-wayland: Xvfb did not start" >&2; exit 1; }
started+=("$teskra_xvfb_pid")
runtime_x11="$work/runtime-x11"
mkdir -m 700 "$runtime_x11"
export XDG_RUNTIME_DIR="$runtime_x11"
weston --backend=x11-backend.so --use-pixman --debug --socket="$WAYLAND_DISPLAY" \
    --width=1024 --height=768 --idle-time=0 >"$work/weston-x11.log" 2>&1 &
started+=($!)
for _ in $(seq 100); do [ -S "$runtime_x11/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
[ -S "$runtime_x11/$WAYLAND_DISPLAY" ] ||
    { cat "$work/weston-x11.log" >&2; echo "17-wayland: weston on X11 did not start" >&2; exit 1; }
(cd "$work/game" && exec env ALSOFT_DRIVERS=null QT_QPA_PLATFORM=wayland "$game") >"$work/game-x11.log" 2>&1 &
game_pid=$!
started+=("$game_pid")
sleep 8 # the menu is open
# The pointer comes into weston's window from outside it.
xdotool mousemove 1080 790
sleep 0.3
# outline SHOT X Y OUT: the cursor's bright outline near the hot spot X,Y (24 x 28 pixels from
# 8 left and 2 above it): bright pixels of SHOT that are not bright in the X run's screenshot.
outline() {
    local area="24x28+$(($2 - 8))+$(($3 - 2))"
    convert "$1" -crop "$area" +repage -colorspace gray -threshold 85% "$work/a.png"
    convert "$work/x-menu.png" -crop "$area" +repage -colorspace gray -threshold 85% "$work/b.png"
    convert "$work/a.png" "$work/b.png" -compose minus_src -composite "$4"
}
xdotool mousemove 300 700
sleep 1
screenshot "$work/pointer-empty.png" && outline "$work/pointer-empty.png" 300 700 "$work/arrow.png"
xdotool mousemove 800 110
sleep 1
screenshot "$work/pointer-start.png" && outline "$work/pointer-start.png" 800 110 "$work/over-start.png"
if [ -f "$work/arrow.png" ] && [ -f "$work/over-start.png" ]; then
    arrow="$(teskra_count_pixels "$work/arrow.png")"
    over="$(teskra_count_pixels "$work/over-start.png")"
    both="$(teskra_count_pixels "$work/arrow.png" "$work/over-start.png" -compose multiply -composite)"
    # Shared outline pixels over all outline pixels: the same cursor gives about 1.
    overlap=$((100 * both / (arrow + over - both + 1)))
    [ "$arrow" -ge 20 ] || fail "no cursor drawn over empty space ($arrow outline pixels)"
    [ "$over" -ge 20 ] || fail "no cursor drawn over START ($over outline pixels)"
    [ "$overlap" -lt 50 ] || fail "over START the cursor is the arrow (outlines overlap $overlap %)"
    echo "17-wayland: cursor: outline of $arrow pixels over empty space, $over over START, overlapping $overlap %"
else
    fail "no screenshots of the cursor"
fi

kill "$game_pid" 2>/dev/null || true

# ---- The box by mouse and keyboard, on this weston with its seat: a click on QUIT behind the
# box does nothing (the box is modal), Return closes the box (each of the start's boxes).
mkdir "$work/bare-x11"
(cd "$work/bare-x11" && exec env ALSOFT_DRIVERS=null QT_QPA_PLATFORM=wayland "$game") >"$work/game-bare-x11.log" 2>&1 &
game_pid=$!
started+=("$game_pid")
sleep 5
xdotool mousemove 960 122 click 1 # QUIT
sleep 0.5
screenshot "$work/box-x11.png" || fail "no screenshot of the box on weston's X11 back end"
wrong="$(box_in_front "$work/box-x11.png" 2>/dev/null || echo "no screenshot")"
[ -z "$wrong" ] || fail "on weston's X11 back end the error box is not in front ($wrong)"
kill -0 "$game_pid" 2>/dev/null || fail "a click on QUIT behind the box ended the game"
xdotool mousemove 500 600
returns=0
while [ "$returns" -lt 4 ] && [ -z "$(box_in_front "$work/box-x11.png" 2>/dev/null || echo gone)" ]; do
    xdotool key Return
    returns=$((returns + 1))
    sleep 0.7
    screenshot "$work/box-x11.png" || rm -f "$work/box-x11.png"
done
if [ -n "$wrong" ]; then
    : # no box to close
elif [ -f "$work/box-x11.png" ] && [ -n "$(box_in_front "$work/box-x11.png")" ]; then
    echo "17-wayland: the box took no click behind it, and closed by Return ($returns pressed)"
else
    fail "Return did not close the error box ($returns pressed)"
fi
kill -0 "$game_pid" 2>/dev/null || fail "the game ended when its boxes closed"

[ -z "${TESKRA_WAYLAND_SHOTS:-}" ] || cp "$work"/menu.png "$work"/loading-shown.png "$work"/box-3.png "$TESKRA_WAYLAND_SHOTS"/ 2>/dev/null || true

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "17-wayland: passed"
