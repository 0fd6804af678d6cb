#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays one whole one-player game of sets of two through X, as a player would: clicks and
# screenshots only, no look inside the game. The game must show its menu on a 1024x768 screen
# (scale 1, the exact layout) with its first choices (ONE PLAYER, 2 cards) lit.
#
#   scripts/play-one-player-game.sh DISPLAY OUT-DIR [NAME]
#
# It clicks START, turns cards, tells a turned card's face by comparing the pixels that
# changed with the 50 face pictures of assets/pictures (drawn into the card's inside), keeps
# every face it has seen and takes pairs from that memory, waits out each turn's resolution
# by polling the screen, and checks that a pair it expects to match leaves the board and a
# wrong pair turns back. When the board is empty it types NAME (default "Player") into the
# high-score panel, presses Return and waits for the menu. The last line of its output is
# "wrong moves: N". The run is bounded (300 s); when it gets stuck it saves the screen as
# OUT-DIR/play-stuck.png and fails. Needs python3, xdotool and ImageMagick.
set -euo pipefail

[ $# -ge 2 ] || { sed -n '3,17p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export PLAY_DISPLAY="$1" PLAY_OUT="$2" PLAY_NAME="${3:-Player}" PLAY_PICTURES="$repo/assets/pictures"
mkdir -p "$PLAY_OUT"
exec python3 - <<'EOF'
import os, signal, subprocess, sys, time

DISPLAY = os.environ["PLAY_DISPLAY"]
OUT = os.environ["PLAY_OUT"]
NAME = os.environ["PLAY_NAME"]
PICTURES = os.environ["PLAY_PICTURES"]
TIME_LIMIT = 300
CARD_W, CARD_H = 135, 120
# The card's raised edge: the back is drawn inside its outer line, a face inside both lines.
BACK_INSET, FACE_INSET = 1, 2
FACE_COUNT = 50
# Where each of the 28 spots lies on the board, and the order the cards stack (last on top).
SPOTS = {1: (640, 310), 2: (240, 20), 3: (676, 192), 4: (112, 32), 5: (832, 64), 6: (48, 184),
         7: (56, 296), 8: (400, 96), 9: (488, 48), 10: (112, 272), 11: (640, 104), 12: (25, 104),
         13: (160, 120), 14: (572, 384), 15: (280, 280), 16: (488, 304), 17: (304, 128),
         18: (208, 216), 19: (384, 232), 20: (733, 392), 21: (410, 376), 22: (710, 24),
         23: (845, 184), 24: (836, 328), 25: (88, 392), 26: (472, 192), 27: (236, 384),
         28: (776, 248)}
# A card comes to the top when it is turned.
STACK = [2, 1] + list(range(3, 29))


def log(*args):
    print(*args, flush=True)


def run(*cmd):
    out = subprocess.run(cmd, check=True, stdout=subprocess.PIPE,
                         env=dict(os.environ, DISPLAY=DISPLAY)).stdout
    return out


def parse_ppm(data):
    # P6, width, height, maxval, one whitespace byte, then the pixels.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit binary PPM")
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:pos + 1 + w * h * 3]


class Screen:
    def __init__(self, data):
        self.w, self.h, self.px = parse_ppm(data)

    def rgb(self, x, y):
        i = (y * self.w + x) * 3
        return self.px[i], self.px[i + 1], self.px[i + 2]


def grab():
    return Screen(run("import", "-window", "root", "-depth", "8", "ppm:-"))


def save_screen(name):
    path = os.path.join(OUT, name)
    subprocess.run(["import", "-window", "root", path], env=dict(os.environ, DISPLAY=DISPLAY))
    return path


def stuck(what):
    path = save_screen("play-stuck.png")
    log(f"stuck: {what} (screen: {path})")
    sys.exit(1)


signal.signal(signal.SIGALRM, lambda *_: stuck(f"the game took more than {TIME_LIMIT} s"))
signal.alarm(TIME_LIMIT)


def click(x, y):
    run("xdotool", "mousemove", str(x), str(y), "click", "1")


def picture(path, inset):
    # The picture as drawn into a card: stretched to the inside of the card's edge.
    w, h = CARD_W - 2 * inset, CARD_H - 2 * inset
    _, _, px = parse_ppm(run("convert", path, "-resize", f"{w}x{h}!", "-depth", "8", "ppm:-"))
    return px, w, inset


faces = {n: picture(os.path.join(PICTURES, f"Rb{n}.png"), FACE_INSET) for n in range(1, FACE_COUNT + 1)}
back = picture(os.path.join(PICTURES, "Back.png"), BACK_INSET)

first = grab()
if (first.w, first.h) != (1024, 768):
    stuck(f"the screen is {first.w}x{first.h}, not 1024x768")
# The layout: the board centred, 20 pixels below the centre; the menu strip 43 above it.
BX, BY = first.w // 2 - 500, first.h // 2 - 276 + 20
SX, SY = BX, BY - 43


def green(screen, x, y, w, h):
    # How many pixels of the box are green: the chosen entry of the strip sits on a green chip.
    return sum(1 for j in range(y, y + h) for i in range(x, x + w)
               if (lambda r, g, b: g > r + 60 and g > b + 60)(*screen.rgb(i, j)))


# The menu's first choices are chosen: ONE PLAYER rather than PLAYER / COMPUTER, 2 rather than 3.
one, computer = green(first, SX + 32, SY + 30, 69, 17), green(first, SX + 115, SY + 27, 108, 21)
two, three = green(first, SX + 394, SY + 29, 13, 18), green(first, SX + 407, SY + 29, 13, 18)
log(f"menu: green pixels ONE PLAYER {one}, PLAYER / COMPUTER {computer}; 2 cards {two}, 3 cards {three}")
if one < 3 * computer + 50 or two < 3 * three + 20:
    stuck("the menu does not show ONE PLAYER with 2 cards chosen")

# Boxes drawn over the board in a one-player game: the wrong-move box and the MENU button.
OVERLAYS = [(BX + 1, BY + 1, 87, 79), (BX + 886, BY + 21, 81, 33)]
present = set(SPOTS)


def card_rect(s):
    x, y = SPOTS[s]
    return BX + x, BY + y, CARD_W, CARD_H


def covers(rect, x, y):
    rx, ry, rw, rh = rect
    return rx <= x < rx + rw and ry <= y < ry + rh


def visible(s):
    # The inside points of card s that no card above it and no box covers, with the click
    # point: the one with the widest free square around it.
    above = [card_rect(t) for t in STACK[STACK.index(s) + 1:] if t in present] + OVERLAYS
    x0, y0, _, _ = card_rect(s)
    points = [(x, y) for y in range(y0 + FACE_INSET, y0 + CARD_H - FACE_INSET)
              for x in range(x0 + FACE_INSET, x0 + CARD_W - FACE_INSET)
              if not any(covers(r, x, y) for r in above)]
    free = set(points)
    best, at = -1, None
    for x, y in points[::7]:
        k = 0
        while k < 30 and all((x + d, y + e) in free for d in (-k - 1, k + 1) for e in (-k - 1, k + 1)):
            k += 1
        if k > best:
            best, at = k, (x, y)
    return points, at


def region(screen, points):
    return [screen.rgb(x, y) for x, y in points]


def distance(screen, s, points, drawn):
    # Mean difference per channel between the screen and a picture drawn into card s.
    pic, w, inset = drawn
    x0, y0, _, _ = card_rect(s)
    total = 0
    for x, y in points:
        i = ((y - y0 - inset) * w + (x - x0 - inset)) * 3
        r, g, b = screen.rgb(x, y)
        total += abs(r - pic[i]) + abs(g - pic[i + 1]) + abs(b - pic[i + 2])
    return total / (3 * max(1, len(points)))


def settle(check, what, timeout=8.0, steady=True):
    # Polls the screen until check(screen) holds on two grabs in a row that show the board
    # the same (with steady false: on one grab).
    end, last = time.time() + timeout, None
    while time.time() < end:
        screen = grab()
        board = screen.px[BY * screen.w * 3:(BY + 537) * screen.w * 3]
        if check(screen) and (not steady or (last is not None and board == last)):
            return screen
        last = board if check(screen) else None
        time.sleep(0.15)
    stuck(what)


def turn(s):
    points, at = visible(s)
    if not points:
        stuck(f"card {s} has no visible point")
    before = grab()
    old = region(before, points)
    click(*at)
    changed = lambda screen: sum(a != b for a, b in zip(old, region(screen, points))) > len(points) // 2
    after = settle(changed, f"card {s} did not turn")
    # The turned card has come to the top: all of its face shows.
    STACK.remove(s)
    STACK.append(s)
    points, _ = visible(s)
    # The pixels that changed are the face's; every third one is enough to tell it.
    shown = [p for p, a, b in zip(points, region(before, points), region(after, points)) if a != b][::3]
    scores = sorted((distance(after, s, shown, pic), n) for n, pic in faces.items())
    (best, face), (second, _) = scores[0], scores[1]
    log(f"card {s:2d} at {at}: face {face:2d} (difference {best:.1f}, next {second:.1f}, "
        f"told by {len(shown)} changed pixels)")
    if best > 8 or second < 3 * best + 4:
        stuck(f"the face of card {s} is not clear")
    return face, points, after


def resolve(s1, p1, s2, p2, face, match):
    # Waits until both cards have left their faces: gone for a pair (the board or the cards
    # below show), turned back otherwise. Where the two overlap, either may end on top, so the
    # wait looks only at what each shows outside the other.
    p1 = [p for p in p1 if not covers(card_rect(s2), *p)][::5]
    p2 = [p for p in p2 if not covers(card_rect(s1), *p)][::5]

    def gone(screen, s, p):
        return distance(screen, s, p, faces[face]) > 12 and distance(screen, s, p, back) > 8

    def done(screen):
        return all(gone(screen, s, p) if match else distance(screen, s, p, back) < 6
                   for s, p in ((s1, p1), (s2, p2)))

    # After the last pair the high-score panel comes up, whose stars twinkle.
    last = match and present == {s1, s2}
    screen = settle(done, f"cards {s1} and {s2} did not {'leave the board' if match else 'turn back'}",
                    steady=not last)
    if not match:
        # Which of the two lies on top now: the order whose backs fit the screen best.
        def misfit(order):
            STACK[-2:] = order
            return sum(distance(screen, s, visible(s)[0][::5], back) for s in order)

        STACK[-2:] = min(([s1, s2], [s2, s1]), key=misfit)


click(SX + 786 + 24, SY + 16 + 17)      # START
settle(lambda screen: distance(screen, 28, visible(28)[0][::9], back) < 5, "no board after START")
log("board dealt")

known = {}          # spot -> face, for cards seen and still on the board
errors = 0
pairs = 0


def partner(face, spot):
    return next((t for t, f in known.items() if f == face and t != spot), None)


def unseen():
    # The uppermost card not yet seen: its removal uncovers the most of the others.
    return next(s for s in reversed(STACK) if s in present and s not in known)


while present:
    pair = next(((a, b) for a in known for b in known if a < b and known[a] == known[b]), None)
    if pair:
        a, b = pair
        fa, pa, _ = turn(a)
        fb, pb, _ = turn(b)
    else:
        a = unseen()
        fa, pa, _ = turn(a)
        known[a] = fa
        b = partner(fa, a)
        if b is None:
            b = unseen()
        fb, pb, _ = turn(b)
    known[a], known[b] = fa, fb
    match = fa == fb
    resolve(a, pa, b, pb, fa, match)
    if match:
        present -= {a, b}
        del known[a], known[b]
        pairs += 1
        log(f"pair {pairs}: cards {a} and {b}")
    else:
        errors += 1

log(f"board empty after {errors} wrong moves")
# The high-score panel asks for a name.
time.sleep(1.5)
save_screen("play-name-entry.png")
run("xdotool", "type", "--delay", "60", NAME)
time.sleep(0.3)
run("xdotool", "key", "Return")
settle(lambda screen: green(screen, SX + 32, SY + 30, 69, 17) > 50, "no menu after the name",
       timeout=15, steady=False)
save_screen("play-menu-after.png")
log(f"wrong moves: {errors}")
EOF
