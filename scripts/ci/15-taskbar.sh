#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's windows as a taskbar sees them, under Xvfb with the openbox window manager.
#
# Start-up is sampled from the game's start until after the menu has opened (a 100 ms pause
# between samples; a sample itself takes about 50 to 150 ms of xprop calls): in every
# sample the window manager's client list must hold exactly one taskbar entry (a NORMAL window
# without SKIP_TASKBAR) titled "Teskra Dunmira". The one exception is the hand-over from the
# loading window to the main window about one second after start: the loading window is
# unmapped to become a splash window just before the main window is mapped, and a sample may
# fall between the two. Up to two consecutive samples without an entry are allowed there, once,
# in the first 3 s (a loaded machine may take that step later than 1 s); none at any other time.
#
# A second run without snd.sdl opens the sound library's error box at the first activation and
# leaves it open: the box is no taskbar entry, and it stays above both windows in the window
# manager's stacking order, also while the loading window is shown again (2 s to 4 s); the
# loading window stays in view behind it until start-up hides it at about 4 s.
#
# A third run beside a panel that reserves the top of the screen (tools/x-panel.py, a strut as
# desktop panels set): every window of the game has the WM_CLASS the desktop entry's
# StartupWMClass names; the main window is full screen, covers the whole screen and hides the
# panel; taken out of full screen as the window manager's keys do, it is the screen beside the
# panel (maximised) and the game draws into it. The scene's scale comes from the whole screen:
# the menu strip is pixel for pixel the one drawn with no panel at all (a run before the panel).
#
#   scripts/ci/15-taskbar.sh [GAME]      (default: build/TeskraEarth)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
game="${1:-$root/build/TeskraEarth}"
[ -x "$game" ] || { echo "15-taskbar: build the game first ($game)" >&2; exit 1; }
source "$root/scripts/setup.sh"
teskra_install_ci_packages

source "$root/scripts/xvfb.sh"
source "$root/scripts/images.sh"
work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
game_pid=""
panel_pid=""
cleanup() {
    for pid in "$game_pid" "$panel_pid" "$wm_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

teskra_start_xvfb 1024x768x24 || { echo "15-taskbar: Xvfb did not start" >&2; exit 1; }
xvfb_pid=$teskra_xvfb_pid
teskra_start_openbox || { echo "15-taskbar: openbox did not start" >&2; exit 1; }
wm_pid=$teskra_wm_pid
export ALSOFT_DRIVERS=null

# One line per managed window, bottom to top: id, kind (entry, splash, dialog, other), title.
windows() {
    local ids id props kind title
    ids="$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# //p' | tr -d ',')"
    for id in $ids; do
        props="$(xprop -id "$id" _NET_WM_WINDOW_TYPE _NET_WM_STATE WM_TRANSIENT_FOR _NET_WM_NAME 2>/dev/null)" || continue
        title="$(sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p' <<<"$props")"
        if grep -q '_NET_WM_STATE_SKIP_TASKBAR' <<<"$props"; then
            kind=other
        elif grep -q '_NET_WM_WINDOW_TYPE_SPLASH' <<<"$props"; then
            kind=splash
        elif grep -q '_NET_WM_WINDOW_TYPE_DIALOG' <<<"$props"; then
            kind=dialog
        elif grep -q '_NET_WM_WINDOW_TYPE_NORMAL' <<<"$props"; then
            kind=entry
        elif grep -q '_NET_WM_WINDOW_TYPE' <<<"$props"; then
            kind=other
        elif grep -q 'WM_TRANSIENT_FOR(WINDOW)' <<<"$props"; then
            kind=dialog # no type: a transient window counts as a dialog
        else
            kind=entry
        fi
        echo "$id $kind $title"
    done
}

# Runs the game in the working directory and samples its windows for the given seconds; prints "<ms> <id> <kind> <title>" lines, a "<ms> -" line for an empty sample.
sample_run() {
    local seconds="$1" start now ms list
    (cd "$work" && exec "$game") &
    game_pid=$!
    start=$(date +%s%N)
    while :; do
        now=$(date +%s%N)
        ms=$(((now - start) / 1000000))
        [ "$ms" -ge $((seconds * 1000)) ] && break
        list="$(windows)"
        if [ -z "$list" ]; then
            echo "$ms -"
        else
            sed "s/^/$ms /" <<<"$list"
        fi
        sleep 0.1
    done
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
}

failures=0
fail() {
    echo "15-taskbar: $*" >&2
    failures=$((failures + 1))
}

# Prints a check's summary line and counts each of its FAIL lines as a failure.
report_checks() {
    local what="$1" report="$2" line
    echo "15-taskbar: $what: $(grep -v '^FAIL' <<<"$report")"
    while read -r line; do
        [ -n "$line" ] && fail "$what: ${line#FAIL }"
    done < <(grep '^FAIL' <<<"$report" || true)
}

# ---- Start-up with a sound library: one entry, "Teskra Dunmira", in every sample.
cp "$root/assets/snd.sdl" "$work/snd.sdl"
samples="$(sample_run 6)"
report="$(awk '
    { ms = $1; if (!(ms in seen)) { seen[ms] = 1; order[++n] = ms } }
    $2 == "-" { next }
    $3 == "entry" { entries[ms]++; title = $0; sub(/^[^ ]+ [^ ]+ [^ ]+ /, "", title); titles[ms] = titles[ms] "[" title "]" }
    END {
        run = 0; runs = 0; first = -1
        for (i = 1; i <= n; i++) {
            ms = order[i]; e = entries[ms] + 0
            if (first < 0 && e > 0) first = ms
            if (e == 0 && first >= 0) {
                if (run == 0) runs++
                run++
                if (ms > 3000) print "FAIL " ms " ms: no taskbar entry"
                if (run > 2) print "FAIL " ms " ms: no taskbar entry for " run " samples"
                if (runs > 1 && run == 1) print "FAIL " ms " ms: no taskbar entry a second time"
                gaps++
            } else run = 0
            if (e > 1) print "FAIL " ms " ms: " e " taskbar entries " titles[ms]
            if (e == 1 && titles[ms] != "[Teskra Dunmira]") print "FAIL " ms " ms: entry titled " titles[ms]
        }
        if (first < 0) print "FAIL no taskbar entry in any sample"
        printf "samples %d, first entry at %d ms, samples in the hand-over gap %d\n", n, first, gaps
    }' <<<"$samples")"
report_checks "start-up" "$report"

# ---- Without a sound library: the error box stays above both windows and is no entry.
rm -f "$work/snd.sdl"
samples="$(sample_run 5)"
report="$(awk '
    { ms = $1; if (!(ms in seen)) { seen[ms] = 1; order[++n] = ms }; pos[ms]++ }
    $2 == "-" { next }
    $3 == "entry" { entries[ms]++ }
    $3 == "dialog" { box[ms] = pos[ms] }
    $3 == "splash" { loading[ms] = pos[ms] }
    $3 == "entry" { mainwin[ms] = pos[ms] }
    END {
        for (i = 1; i <= n; i++) {
            ms = order[i]
            if (entries[ms] > 1) print "FAIL " ms " ms: " entries[ms] " taskbar entries"
            if (!(ms in box)) continue
            boxes++
            if ((ms in loading) && loading[ms] > box[ms]) print "FAIL " ms " ms: the loading window lies above the error box"
            if ((ms in mainwin) && mainwin[ms] > box[ms]) print "FAIL " ms " ms: the main window lies above the error box"
            if (ms in loading) both++
            else if (ms < 3500) print "FAIL " ms " ms: the loading window is not in view behind the first error box"
        }
        if (boxes == 0) print "FAIL the error box never showed"
        if (both == 0) print "FAIL the loading window never showed with the error box open"
        printf "samples %d, with the box %d, with the box and the loading window %d\n", n, boxes, both
    }' <<<"$samples")"
report_checks "error box" "$report"

# ---- Beside a panel: the window's class, full screen over the panel, and out of it.
cp "$root/assets/snd.sdl" "$work/snd.sdl"
# The menu strip across the top (no animation in it), from a screenshot.
menu_strip() {
    convert "$1" -crop "$teskra_menu_strip" +repage "$2"
}
(cd "$work" && exec "$game") &
game_pid=$!
sleep 7 # the menu is open
import -window root "$work/no-panel.png"
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
menu_strip "$work/no-panel.png" "$work/strip-no-panel.png"
/usr/bin/python3 "$root/tools/x-panel.py" 32 >"$work/panel.out" &
panel_pid=$!
for _ in $(seq 50); do grep -q ready "$work/panel.out" && break; sleep 0.1; done
workarea="$(xprop -root _NET_WORKAREA | sed 's/.*= //' | cut -d, -f1-4 | tr -d ' ')"
[ "$workarea" = 0,32,1024,736 ] || fail "panel: the window manager's work area is $workarea, not 0,32,1024,736"
entry_class="$(sed -n 's/^StartupWMClass=//p' "$root/packaging/org.teskra.TeskraEarth.desktop")"
(cd "$work" && exec "$game") &
game_pid=$!
# The number of pure magenta pixels (the panel's colour) on the screen.
panel_pixels() {
    import -window root "$work/screen.png"
    teskra_count_pixels "$work/screen.png" -fill black +opaque magenta -fill white -opaque magenta
}
# geometry WINDOW: "X,Y WIDTHxHEIGHT" as the X server has it.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width/ {w = $NF} /^ *Height/ {h = $NF} END {print x "," y " " w "x" h}'
}
# The main window, once the menu is open: the game's one normal window (the loading window is a
# splash window by then).
sleep 7
main=""
for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ','); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_NORMAL && main="$id"
done
[ -n "$main" ] || fail "panel: the main window never showed"
if [ -n "$main" ]; then
    for id in $(xprop -root _NET_CLIENT_LIST | sed -n 's/.*# //p' | tr -d ','); do
        [ "$(xprop -id "$id" _NET_WM_PID | sed 's/.*= //')" = "$game_pid" ] || continue
        class="$(xprop -id "$id" WM_CLASS | sed 's/.*= //')"
        [ "$class" = "\"TeskraEarth\", \"$entry_class\"" ] ||
            fail "panel: window $id has WM_CLASS $class; the desktop entry's StartupWMClass is $entry_class"
    done
    state="$(xprop -id "$main" _NET_WM_STATE)"
    grep -q _NET_WM_STATE_FULLSCREEN <<<"$state" || fail "panel: the main window is not full screen ($state)"
    [ "$(geometry "$main")" = "0,0 1024x768" ] || fail "panel: the main window is at $(geometry "$main"), not the whole screen"
    shown="$(panel_pixels)"
    [ "$shown" = 0 ] || fail "panel: $shown pixels of the panel show over the full-screen game"
    cp "$work/screen.png" "$work/full-screen.png"
    menu_strip "$work/full-screen.png" "$work/strip-panel.png"
    differ="$(teskra_differing "$work/strip-no-panel.png" "$work/strip-panel.png")"
    [ "$differ" = 0 ] || fail "panel: the menu strip differs from the one with no panel in $differ pixels (the scale is not the whole screen's)"
    echo "15-taskbar: panel: WM_CLASS $class, full screen at $(geometry "$main"), panel pixels shown $shown"

    /usr/bin/python3 "$root/tools/x-panel.py" --leave-full-screen "$main"
    for _ in $(seq 50); do
        ! xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && break
        sleep 0.1
    done
    sleep 1 # drawn again at the new size
    state="$(xprop -id "$main" _NET_WM_STATE)"
    grep -q _NET_WM_STATE_MAXIMIZED_VERT <<<"$state" || fail "panel: out of full screen the window is not maximised ($state)"
    [ "$(geometry "$main")" = "0,32 1024x736" ] || fail "panel: out of full screen the window is at $(geometry "$main")"
    shown="$(panel_pixels)"
    [ "$shown" = $((1024 * 32)) ] || fail "panel: out of full screen $shown pixels of the panel show, not all $((1024 * 32))"
    colours="$(teskra_colours "$work/screen.png" -crop 1024x736+0+32 +repage)"
    [ "$colours" -ge 16 ] || fail "panel: out of full screen the game's window is blank ($colours colours)"
    kill -0 "$game_pid" 2>/dev/null || fail "panel: the game ended out of full screen"
    echo "15-taskbar: panel: out of full screen at $(geometry "$main"), $colours colours drawn"
fi
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=""

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "15-taskbar: passed"
