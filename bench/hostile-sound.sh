#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sound steps of an activation and the game's start-up with a hostile snd.sdl beside the
# shipped one: 2 000 000 one-byte sounds (86 MiB), and 8 192 sounds of 512 KiB in a sparse file
# (4 GiB, a few MiB on disk). For each: bench_sound --activation (time, peak and resident memory
# of the sound steps), bench_startup run in a folder holding it (start-up to the menu and the
# resident memory then) and the game itself six seconds in, on OpenAL's null device.
#
#   bench/hostile-sound.sh        (after a build: bash test.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
[ -x "$build/bench_sound" ] && [ -x "$build/bench_startup" ] || { echo "build first (bash test.sh)" >&2; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

mkdir "$tmp/shipped" "$tmp/one-byte" "$tmp/sparse"
cp "$root/assets/snd.sdl" "$tmp/shipped/"
python3 - "$tmp" <<'EOF'
import os, struct, sys
tmp = sys.argv[1]
def header(size):
    # PCM, 2 channels, 44 100 Hz, 16 bits; a name; pan and volume 0.
    return struct.pack("<HHIIHHHH", 1, 2, 44100, 176400, 4, 16, 0, 0) + bytes([1]) + b"x" + bytes(10) + \
        struct.pack("<iii", 0, 0, size)
with open(os.path.join(tmp, "one-byte", "snd.sdl"), "wb") as f:
    f.write(b"SL10" + struct.pack("<i", 2000000))
    f.write((header(1) + b"\0") * 2000000)
with open(os.path.join(tmp, "sparse", "snd.sdl"), "wb") as f:
    f.write(b"SL10" + struct.pack("<i", 8192))
    at = 8
    for _ in range(8192):
        f.seek(at)
        f.write(header(512 * 1024))
        at += 44 + 512 * 1024
    f.truncate(at)
EOF
for name in shipped one-byte sparse; do
    echo "== $name: $(du -h --apparent-size "$tmp/$name/snd.sdl" | cut -f1) ($(du -h "$tmp/$name/snd.sdl" | cut -f1) on disk)"
    "$build/bench_sound" --activation "$tmp/$name/snd.sdl" 2>/dev/null | sed "s|$tmp/||"
    (cd "$tmp/$name" && QT_QPA_PLATFORM=offscreen ALSOFT_DRIVERS=null "$build/bench_startup" 2>/dev/null) |
        grep -E "start to main window|resident"
    # The game itself six seconds in (the menu open, or for the one-byte sounds the box
    # "CreateSoundBuffer Failed" waiting for its OK): resident memory now and at its peak.
    (cd "$tmp/$name" && QT_QPA_PLATFORM=offscreen ALSOFT_DRIVERS=null exec "$build/TeskraEarth" 2>/dev/null) &
    game=$!
    sleep 6
    echo "the game at 6 s: resident $(awk '/VmRSS/ {printf "%.1f", $2 / 1024}' /proc/$game/status) MiB," \
        "peak $(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' /proc/$game/status) MiB"
    kill "$game"
    wait "$game" 2>/dev/null || true
done
