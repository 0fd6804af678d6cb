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
#   scripts/ci/15-taskbar.sh [GAME]      (default: build/TeskraEarth)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
game="${1:-$root/build/TeskraEarth}"
[ -x "$game" ] || { echo "15-taskbar: build the game first ($game)" >&2; exit 1; }
for tool in Xvfb openbox xprop xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "15-taskbar: missing $tool (scripts/setup.sh)" >&2; exit 1; }
done

work="$(mktemp -d)"
display=":$(((RANDOM % 400) + 500))"
xvfb_pid=""
wm_pid=""
game_pid=""
cleanup() {
    for pid in "$game_pid" "$wm_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm_pid=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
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

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "15-taskbar: passed"
