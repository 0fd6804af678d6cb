#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a PulseAudio sink plays, with the time each sample was heard, and clicks through XTEST
on the same clock (CLOCK_MONOTONIC), for the sound-server stage and the click-to-sound benchmark.

  sound-monitor.py record SOURCE OUT          records SOURCE (a sink's monitor) with parec until
                                              stopped (SIGTERM): OUT.raw (16-bit stereo, 44 100
                                              Hz) and OUT.times (per block: ms, frames so far)
  sound-monitor.py level OUT FROM TO          peak and RMS of the samples heard between two times
                                              (ms, CLOCK_MONOTONIC); "none" when none were
  sound-monitor.py onset OUT FROM TO LEVEL    ms of the first sample louder than LEVEL heard in
                                              FROM..TO, or "none"
  sound-monitor.py click X Y                  clicks at X,Y on $DISPLAY; prints the ms of the
                                              button release (the game acts on the release)
  sound-monitor.py now                        prints the ms of now
"""
import ctypes
import math
import os
import signal
import subprocess
import sys
import time

RATE = 44100
FRAME = 4  # bytes: 16-bit stereo
BLOCK_FRAMES = 441  # 10 ms


def now_ms():
    return time.clock_gettime_ns(time.CLOCK_MONOTONIC) / 1e6


def record(source, out):
    # A small fragment, so a block arrives soon after the sink played it.
    parec = subprocess.Popen(
        ["parec", "-d", source, "--raw", "--format=s16le", "--rate=%d" % RATE, "--channels=2",
         "--latency-msec=5", "--process-time-msec=5"],
        stdout=subprocess.PIPE, bufsize=0)
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    frames = 0
    pending = b""
    with open(out + ".raw", "wb") as raw, open(out + ".times", "w") as times:
        while not stop:
            try:
                chunk = parec.stdout.read(BLOCK_FRAMES * FRAME)
            except InterruptedError:
                continue
            if not chunk:
                break  # the server went away
            at = now_ms()
            pending += chunk
            whole = len(pending) - len(pending) % FRAME
            raw.write(pending[:whole])
            pending = pending[whole:]
            frames += whole // FRAME
            times.write("%.3f %d\n" % (at, frames))
            times.flush()
    parec.terminate()


def load(out):
    """The samples (as left+right pairs folded to the louder) and the time of each frame."""
    with open(out + ".raw", "rb") as f:
        data = f.read()
    blocks = []
    with open(out + ".times") as f:
        for line in f:
            at, frames = line.split()
            blocks.append((float(at), int(frames)))
    return data, blocks


def frame_time(blocks, index):
    # A block's last frame was heard when the block arrived; the others before it, one frame
    # period apart.
    lo, hi = 0, len(blocks) - 1
    while lo < hi:
        mid = (lo + hi) // 2
        if blocks[mid][1] > index:
            hi = mid
        else:
            lo = mid + 1
    at, frames = blocks[lo]
    return at - (frames - 1 - index) * 1000.0 / RATE


def frames_between(data, blocks, start, end):
    import array
    samples = array.array("h")
    samples.frombytes(data[: len(data) - len(data) % FRAME])
    total = len(samples) // 2
    if not blocks or total == 0:
        return
    lo, hi = 0, total
    while lo < hi:  # the first frame heard at or after start
        mid = (lo + hi) // 2
        if frame_time(blocks, mid) < start:
            lo = mid + 1
        else:
            hi = mid
    for i in range(lo, total):
        t = frame_time(blocks, i)
        if t > end:
            break
        yield t, max(abs(samples[2 * i]), abs(samples[2 * i + 1]))


def level(out, start, end):
    data, blocks = load(out)
    peak, energy, n = 0, 0.0, 0
    for _, v in frames_between(data, blocks, start, end):
        peak = max(peak, v)
        energy += v * v
        n += 1
    if n == 0:
        print("none")
    else:
        print("%d %.1f" % (peak, math.sqrt(energy / n)))


def onset(out, start, end, threshold):
    data, blocks = load(out)
    for t, v in frames_between(data, blocks, start, end):
        if v > threshold:
            print("%.3f" % t)
            return
    print("none")


def click(x, y):
    xlib = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("sound-monitor: cannot open the display")
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_ulong]
    xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    xtst.XTestFakeButtonEvent(display, 1, 1, 0)
    xlib.XSync(display, 0)
    time.sleep(0.03)
    at = now_ms()
    xtst.XTestFakeButtonEvent(display, 1, 0, 0)
    xlib.XSync(display, 0)
    print("%.3f" % at)


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    command = args[0]
    if command == "record":
        record(args[1], args[2])
    elif command == "level":
        level(args[1], float(args[2]), float(args[3]))
    elif command == "onset":
        onset(args[1], float(args[2]), float(args[3]), int(args[4]))
    elif command == "click":
        click(int(args[1]), int(args[2]))
    elif command == "now":
        print("%.3f" % now_ms())
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
