#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Click to sound: from a click (its button release through XTEST) to the first sample of its cue
# heard on a PulseAudio sink, for cue 9 (a click on the menu's game-type row) and cue 3 (a card
# turned), through a PulseAudio server of its own with a null sink recorded from its monitor
# (scripts/sound-monitor.py: both clocks are CLOCK_MONOTONIC). Also the wake-ups a second of
# OpenAL's mixer thread on its null device, while the menu music plays.
#
#   bench/click-latency.sh [--clicks N] [--alsoft-conf FILE]
#
# The game runs from build/ with assets/snd.sdl, its two pieces of music made silent (so that
# nothing but the cue sounds after a click). --alsoft-conf runs it with that OpenAL configuration
# (ALSOFT_CONF), for example "[general]" with "period_size=1024" and "periods=3" for OpenAL's own
# default. Prints the median and 95th percentile in ms of each cue, less the silence the cue's
# sound starts with.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/setup.sh"
source "$root/scripts/xvfb.sh"
clicks=20
conf=""
while [ $# -gt 0 ]; do
    case "$1" in
    --clicks) clicks="$2"; shift 2 ;;
    --alsoft-conf) conf="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"; shift 2 ;;
    *) echo "usage: $0 [--clicks N] [--alsoft-conf FILE]" >&2; exit 2 ;;
    esac
done
teskra_install_ci_packages >/dev/null
game="$root/build/TeskraEarth"
[ -x "$game" ] || { echo "build the game first (bash test.sh)" >&2; exit 1; }
monitor="$root/scripts/sound-monitor.py"

tmp="$(mktemp -d)"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}" ${teskra_pulse_pid:+"$teskra_pulse_pid"} ${teskra_xvfb_pid:+"$teskra_xvfb_pid"}; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# The library with silent music, and where each cue's sound first rises above the threshold.
threshold=300
mkdir "$tmp/game"
read -r offset3 offset9 < <(python3 - "$root/assets/snd.sdl" "$tmp/game/snd.sdl" "$threshold" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
threshold = int(sys.argv[3])
count = struct.unpack_from("<i", data, 4)[0]
out, at, offsets = bytearray(data[:8]), 8, {}
for i in range(count):
    header = bytearray(data[at:at + 44])
    size = struct.unpack_from("<i", header, 40)[0]
    samples = data[at + 44:at + 44 + size]
    rate, align = struct.unpack_from("<I", header, 4)[0], struct.unpack_from("<H", header, 12)[0]
    if i in (4, 10):
        samples = bytes(align * (rate // 10))  # a tenth of a second of silence
        struct.pack_into("<i", header, 40, len(samples))
    values = struct.unpack("<%dh" % (len(samples) // 2), samples[: len(samples) // 2 * 2])
    first = next((k for k, v in enumerate(values) if abs(v) > threshold), 0)
    offsets[i] = first // 2 * 1000.0 / rate
    out += header + samples
    at += 44 + size
open(sys.argv[2], "wb").write(out)
print("%.3f %.3f" % (offsets[3], offsets[9]))
EOF
)

teskra_start_xvfb 1024x768x24
teskra_start_pulse "$tmp/pulse"
python3 "$monitor" record teskra.monitor "$tmp/rec" &
pids+=($!)
for _ in $(seq 200); do [ -s "$tmp/rec.times" ] && break; sleep 0.025; done

(cd "$tmp/game" && exec env ALSOFT_DRIVERS=pulse ${conf:+ALSOFT_CONF="$conf"} QT_QPA_PLATFORM=xcb "$game") 2>"$tmp/game.log" &
game_pid=$!
pids+=("$game_pid")
sleep 6 # the menu opens about four seconds in, with its transition sound

# One click: prints the latency in ms, or nothing when no sound followed within 300 ms.
measure() {
    local x="$1" y="$2" offset="$3" at onset
    at="$(python3 "$monitor" click "$x" "$y")"
    sleep 0.45
    onset="$(python3 "$monitor" onset "$tmp/rec" "$at" "$(echo "$at + 300" | bc)" "$threshold")"
    [ "$onset" = none ] || echo "$onset - $at - $offset" | bc
}
summary() {
    sort -g | python3 -c '
import sys
v = [float(x) for x in sys.stdin if x.strip()]
if not v:
    print("no sound heard"); sys.exit()
v.sort()
p95 = v[min(len(v) - 1, int(round(0.95 * (len(v) - 1))))]
print("median %.1f ms, p95 %.1f ms, %d clicks (min %.1f, max %.1f)" % (v[len(v) // 2], p95, len(v), v[0], v[-1]))'
}

# Cue 9: the game-type row, one choice and then the other.
for i in $(seq "$clicks"); do
    if [ $((i % 2)) = 1 ]; then measure 180 123 "$offset9"; else measure 77 123 "$offset9"; fi
done >"$tmp/cue9"
echo "cue 9 (click):       $(summary <"$tmp/cue9")"

# Cue 3: one player, 2 cards, music off; two cards a turn, the turn resolved before the next.
python3 "$monitor" click 77 123 >/dev/null
python3 "$monitor" click 732 123 >/dev/null
sleep 0.3
python3 "$monitor" click 821 122 >/dev/null # START
sleep 2
cards=(790,210 567,235 910,250 105,290 490,565 167,580 315,570 810,580 855,435 550,380 285,405 720,290)
n=0
for turn in $(seq $(((clicks + 1) / 2))); do
    for k in 0 1; do
        card="${cards[$(((2 * turn + k) % ${#cards[@]}))]}"
        measure "${card%,*}" "${card#*,}" "$offset3"
        n=$((n + 1))
    done
    sleep 3.5 # the turn is resolved two seconds after its second card, with its sound
done >"$tmp/cue3"
echo "cue 3 (card turned): $(summary <"$tmp/cue3")"
kill "$game_pid" 2>/dev/null || true

# OpenAL's mixer on its null device: wake-ups a second of its threads while the menu music plays.
cd "$root"
env ALSOFT_DRIVERS=null ${conf:+ALSOFT_CONF="$conf"} "$root/build/bench_sound" --music 12 >"$tmp/music.log" 2>&1 &
bench=$!
sleep 3
switches() {
    local total=0 task
    for task in /proc/"$bench"/task/*; do
        [ "${task##*/}" = "$bench" ] && continue # the event loop's own thread
        total=$((total + $(awk '/ctxt_switches/ {s += $2} END {print s}' "$task/status" 2>/dev/null || echo 0)))
    done
    echo "$total"
}
first="$(switches)"
sleep 5
last="$(switches)"
wait "$bench" || true
echo "OpenAL's threads on the null device: $(((last - first) / 5)) wake-ups a second (music playing)"
