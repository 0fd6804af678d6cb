#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's sound through a real PulseAudio server that goes away under it and comes back.
# A server of this stage's own (a null sink, recorded from its monitor with parec) and an X
# server that picks its display; the game plays its menu music. Then:
#   - the desktop's mixer names the game: "Teskra Earth", its icon, role game (pactl);
#   - sound before the server is killed;
#   - while it is away the game answers (a click on the menu changes the screen) and says once
#     on standard error that the device went away, no box opens; the new server's sink stays
#     silent until its socket takes the game's server address;
#   - sound again within 2 s of the server's return, the music going on, named as before.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=../setup.sh
source "$root/scripts/setup.sh"
source "$root/scripts/xvfb.sh"
teskra_install_ci_packages
teskra_build >/dev/null

tmp="$(mktemp -d)"
monitor="$root/scripts/sound-monitor.py"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}" ${teskra_pulse_pid:+"$teskra_pulse_pid"}; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "sound-server: $*" >&2
    echo "--- game's standard error" >&2
    cat "$tmp/game.log" >&2 || true
    exit 1
}
ms() { python3 "$monitor" now; }
# Peak of what was heard between two times (ms), 0 when nothing was.
peak() {
    local level
    level="$(python3 "$monitor" level "$1" "$2" "$3")"
    [ "$level" = none ] && echo 0 || echo "${level%% *}"
}
# A hash of a rectangle of the screen.
hash_of() { import -window root -crop "$1" png:- 2>/dev/null | md5sum | cut -d' ' -f1; }

teskra_start_xvfb 1024x768x24 || fail "Xvfb did not start"
pids+=("$teskra_xvfb_pid")

teskra_start_pulse "$tmp/pulse"
python3 "$monitor" record teskra.monitor "$tmp/before" &
recorder=$!
pids+=("$recorder")

mkdir "$tmp/game"
cp "$root/assets/snd.sdl" "$tmp/game/"
(cd "$tmp/game" && ALSOFT_DRIVERS=pulse QT_QPA_PLATFORM=xcb exec "$root/build/TeskraEarth") 2>"$tmp/game.log" &
game=$!
pids+=("$game")

# The menu opens about four seconds in, with its music.
heard=0
for _ in $(seq 60); do
    sleep 0.25
    now="$(ms)"
    if [ "$(peak "$tmp/before" "$(echo "$now - 500" | bc)" "$now")" -gt 1000 ]; then
        heard=1
        break
    fi
done
[ "$heard" = 1 ] || fail "no sound before the server went away"
sleep 1
echo "sound-server: the menu music plays (peak $(peak "$tmp/before" "$(echo "$(ms) - 1000" | bc)" "$(ms)"))"

# The mixer's names, on the client and on its stream.
clients="$(pactl list clients)"
inputs="$(pactl list sink-inputs)"
for property in 'application.name = "Teskra Earth"' 'application.icon_name = "org.teskra.TeskraEarth"' \
    'media.role = "game"'; do
    grep -qF "$property" <<<"$clients" || fail "the game's client lacks $property: $clients"
done
for property in 'application.name = "Teskra Earth"' 'application.icon_name = "org.teskra.TeskraEarth"'; do
    grep -qF "$property" <<<"$inputs" || fail "the game's stream lacks $property: $inputs"
done
echo "sound-server: the mixer names the game (application.name, icon, role)"

# The server dies, as in a crash; the recorder ends with it.
kill -KILL "$teskra_pulse_pid"
wait "$teskra_pulse_pid" 2>/dev/null || true
teskra_pulse_pid=
wait "$recorder" 2>/dev/null || true
sleep 1

# While it is away the game answers: a click on the game-type row lights another choice.
row=300x20+40+114
before="$(hash_of $row)"
python3 "$monitor" click 180 123 >/dev/null
sleep 0.5
after="$(hash_of $row)"
[ "$before" != "$after" ] || fail "the menu did not answer a click while the server was away"
kill -0 "$game" 2>/dev/null || fail "the game ended while the server was away"
python3 "$monitor" click 77 123 >/dev/null
sleep 1
grep -q "the sound device went away" "$tmp/game.log" || fail "the game did not notice the server going away"
windows="$(xdotool search --onlyvisible --name 'Teskra Dunmira' 2>/dev/null | wc -l)"
[ "$windows" = 1 ] || fail "$windows windows of the game are shown while the server is away (a box opened?)"
echo "sound-server: while the server is away the game answers clicks"

# The server returns. It starts on a socket of its own, and the recording of its sink is under
# way (a new recording delivers its first samples up to two seconds late) before the socket
# takes the game's server address: that is the moment of its return.
teskra_start_pulse "$tmp/pulse" native.new
python3 "$monitor" record teskra.monitor "$tmp/after" &
recorder=$!
pids+=("$recorder")
for _ in $(seq 200); do [ -s "$tmp/after.times" ] && break; sleep 0.025; done
[ -s "$tmp/after.times" ] || fail "the recording of the new server did not start"
sleep 0.5
# The moment of the return is read just before the rename: read after it, on a loaded machine
# the clock could be read only once the game had already reached the new server.
back="$(ms)"
mv "$tmp/pulse/native.new" "$tmp/pulse/native"
export PULSE_SERVER="unix:$tmp/pulse/native"
sleep 3
# Silence on the new server until the game can reach it.
[ "$(peak "$tmp/after" 0 "$back")" -le 2 ] || fail "the new server played something before the game reached it"
onset="$(python3 "$monitor" onset "$tmp/after" "$back" "$(ms)" 1000)"
[ "$onset" != none ] || fail "no sound after the server came back"
delay="$(echo "$onset - $back" | bc)"
echo "sound-server: sound again $delay ms after the server's return"
[ "$(echo "$delay <= 2000" | bc)" = 1 ] || fail "sound came back $delay ms after the server, more than 2 s"
grep -q "the sound device is back" "$tmp/game.log" || fail "the game did not say the device is back"
grep -qF 'application.name = "Teskra Earth"' <<<"$(pactl list sink-inputs)" ||
    fail "the game's stream is not named after its return"
kill -0 "$game" 2>/dev/null || fail "the game ended"
[ "$(grep -c "went away" "$tmp/game.log")" = 1 ] || fail "the game said more than once that the device went away"
echo "sound-server: passed"
