#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the game under Xvfb with a window manager and saves PNG screenshots at given times,
# optionally clicking at given times and places first.
#
#   tools/screenshot.sh [--size WxH] [--out DIR] [--workdir DIR] [--end SECONDS]
#                       [--shot SECONDS]... [--click SECONDS:X,Y]...
#                       [--type SECONDS:TEXT]... [--press SECONDS:KEYNAME]...
#                       [--arg GAME-ARGUMENT]...
#
# Times count from the game's start. Screenshots are DIR/shot-<seconds>.png. The game runs in
# a fresh working directory holding a copy of assets/snd.sdl unless --workdir names one. Each
# --arg is passed to the game (for example --arg --scale=1.5).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
size="1024x768"
out="shots"
workdir=""
end=""
events=()
game_args=()

usage() { sed -n '3,13p' "$0" | sed 's/^# \{0,1\}//'; }

while [ $# -gt 0 ]; do
    case "$1" in
    --size) size="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --workdir) workdir="$2"; shift 2 ;;
    --end) end="$2"; shift 2 ;;
    --shot) events+=("$2 shot"); shift 2 ;;
    --click) events+=("${2%%:*} click ${2#*:}"); shift 2 ;;
    --type) events+=("${2%%:*} type ${2#*:}"); shift 2 ;;
    --press) events+=("${2%%:*} press ${2#*:}"); shift 2 ;;
    --arg) game_args+=("$2"); shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) echo "unknown option: $1" >&2; usage >&2; exit 2 ;;
    esac
done

game="$root/build/TeskraEarth"
[ -x "$game" ] || { echo "build the game first (bash test.sh or bash run.sh)" >&2; exit 1; }
for tool in Xvfb openbox xprop xdotool import; do
    command -v "$tool" >/dev/null || { echo "missing $tool: bash run.sh installs it" >&2; exit 1; }
done

mkdir -p "$out"
out="$(cd "$out" && pwd)"
if [ -z "$workdir" ]; then
    workdir="$(mktemp -d)"
    [ -f "$root/assets/snd.sdl" ] && cp "$root/assets/snd.sdl" "$workdir/"
fi

source "$root/scripts/xvfb.sh"
teskra_start_xvfb "${size}x24" || { echo "Xvfb did not start" >&2; exit 1; }
xvfb_pid=$teskra_xvfb_pid
cleanup() { kill "${game_pid:-}" "${wm_pid:-}" "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
teskra_start_openbox || { echo "openbox did not start" >&2; exit 1; }
wm_pid=$teskra_wm_pid

# OpenAL's null driver: the game plays its sounds to no device, so the run is silent.
export ALSOFT_DRIVERS=null
(cd "$workdir" && exec "$game" ${game_args[@]+"${game_args[@]}"}) &
game_pid=$!
start=$(date +%s.%N)

mapfile -t sorted < <(printf '%s\n' "${events[@]}" | sort -g -k1,1)
last=0
for event in "${sorted[@]}"; do
    read -r at kind arg <<<"$event"
    now=$(date +%s.%N)
    wait_for=$(echo "$start + $at - $now" | bc -l)
    if [ "$(echo "$wait_for > 0" | bc -l)" = 1 ]; then sleep "$wait_for"; fi
    case "$kind" in
    shot) import -window root "$out/shot-$at.png" && echo "$out/shot-$at.png" ;;
    click) xdotool mousemove "${arg%%,*}" "${arg#*,}" click 1 ;;
    type) xdotool type --delay 50 "$arg" ;;
    press) xdotool key "$arg" ;;
    esac
    last="$at"
done
if [ -n "$end" ]; then
    now=$(date +%s.%N)
    wait_for=$(echo "$start + $end - $now" | bc -l)
    if [ "$(echo "$wait_for > 0" | bc -l)" = 1 ]; then sleep "$wait_for"; fi
fi
: "$last"
