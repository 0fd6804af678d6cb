# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the game under X. Starts an Xvfb on a display number the
# server chooses itself (-displayfd), so that it never takes one another X server on the
# machine uses.
#
#   teskra_start_xvfb WxHxDEPTH [COMMAND...]
#
# COMMAND, when given, runs the server (for example `setsid nice -n 10`). Exports DISPLAY and sets
# teskra_xvfb_pid once the server accepts clients; returns non-zero when it does not come up.
teskra_start_xvfb() {
    local screen="$1" dir number=""
    shift
    dir="$(mktemp -d)"
    mkfifo "$dir/display"
    # The server writes its number when it is ready; an ended server closes the pipe (no hang).
    "$@" Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" >/dev/null 2>&1 &
    teskra_xvfb_pid=$!
    read -r number <"$dir/display" || true
    rm -rf "$dir"
    [ -n "$number" ] || return 1
    export DISPLAY=":$number"
}

#   teskra_start_openbox [COMMAND...]
#
# Starts the openbox window manager on DISPLAY (through COMMAND, as above) and sets teskra_wm_pid.
# Returns once openbox manages the screen (it has set _NET_SUPPORTING_WM_CHECK on the root
# window); when it does not within 5 s, stops it and returns non-zero.
teskra_start_openbox() {
    "$@" openbox >/dev/null 2>&1 &
    teskra_wm_pid=$!
    local _
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.1
    done
    kill "$teskra_wm_pid" 2>/dev/null || true
    return 1
}
