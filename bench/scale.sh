#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Resident memory and idle CPU of the game at scene scales 1, 1.5 and 2 (forced with --scale),
# on one big Xvfb screen, first on the open menu and then on a board of a game just started.
#
#   bench/scale.sh [--seconds N] [--size WxH] [--scales "1 1.5 2"]
#
# Memory is read from /proc/PID/smaps_rollup at the end of each window (RSS and PSS, MiB);
# CPU is the process's user + system time over the window, as a share of one core. Target:
# the resident memory at 2x stays within 1.5 times the 1x figure.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds=20
size="2048x1536"
scales="1 1.5 2"
while [ $# -gt 0 ]; do
    case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --size) size="$2"; shift 2 ;;
    --scales) scales="$2"; shift 2 ;;
    -h|--help) sed -n '3,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
    esac
done
game="$root/build/TeskraEarth"
[ -x "$game" ] || { echo "build the game first (bash test.sh)" >&2; exit 1; }
for tool in Xvfb xdotool xdpyinfo bc; do
    command -v "$tool" >/dev/null || { echo "missing $tool: bash run.sh installs it" >&2; exit 1; }
done
width="${size%x*}"
height="${size#*x}"

workdir="$(mktemp -d)"
cp "$root/assets/snd.sdl" "$workdir/"
source "$root/scripts/xvfb.sh"
teskra_start_xvfb "${size}x24" || { echo "Xvfb did not start" >&2; exit 1; }
xvfb_pid=$teskra_xvfb_pid
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT
export ALSOFT_DRIVERS=null

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
mib() { awk -v k="$2" '$1 == k":" {printf "%.1f", $2 / 1024}' "/proc/$1/smaps_rollup"; }

# Measures one window of the given length; prints "RSS PSS CPU%".
measure() {
    local pid="$1" before after
    before=$(cpu_ticks "$pid")
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    echo "$(mib "$pid" Rss) $(mib "$pid" Pss) $(echo "scale=2; 100 * ($after - $before) / $ticks / $seconds" | bc -l)"
}

printf '%-6s %-6s %9s %9s %7s\n' scale screen "RSS MiB" "PSS MiB" "CPU %"
declare -A rss
for s in $scales; do
    (cd "$workdir" && exec "$game" "--scale=$s") >/dev/null 2>&1 &
    game_pid=$!
    sleep 6 # start-up: the menu opens after about four seconds
    read -r r p c < <(measure "$game_pid")
    printf '%-6s %-6s %9s %9s %7s\n' "$s" menu "$r" "$p" "$c"
    # START, at its place in the menu strip: the strip lies at (W/2 - 500, H/2 - 299) on the
    # logical screen of W x H = the screen divided by the scale; START's centre is at 810,33 in it.
    lw=$(echo "$width / $s" | bc)
    lh=$(echo "$height / $s" | bc)
    x=$(echo "($lw / 2 - 500 + 810) * $s" | bc -l | cut -d. -f1)
    y=$(echo "($lh / 2 - 299 + 33) * $s" | bc -l | cut -d. -f1)
    xdotool mousemove "$x" "$y" click 1
    sleep 2
    xdotool mousemove 0 0
    read -r r p c < <(measure "$game_pid")
    printf '%-6s %-6s %9s %9s %7s\n' "$s" board "$r" "$p" "$c"
    rss[$s]="$r"
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=""
done
if [ -n "${rss[1]:-}" ] && [ -n "${rss[2]:-}" ]; then
    echo "board RSS at 2x / 1x: $(echo "scale=2; ${rss[2]} / ${rss[1]}" | bc -l) (target <= 1.5)"
fi
