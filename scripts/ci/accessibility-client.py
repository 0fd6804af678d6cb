#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A screen reader's view of the running game, through AT-SPI (the real accessibility bus and
# Atspi, the library screen readers use): finds the game's application by name, dumps the
# tree of the menu and of a board, checks the cards' names and screen extents against a
# screenshot, and (with --play) plays one whole one-player game through X input (XTEST, by
# xdotool), reading what the game announces and the names that change.
#
#   accessibility-client.py --out DIR [--play] [--assets DIR]
#
# Needs DISPLAY (the game's X server) and the session bus the game's accessibility runs on.
# Exits non-zero with a message on the first failed check.
import argparse
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

APP_NAME = "TeskraEarth"  # the application name (the windows are titled "Teskra Dunmira")
failures = []


def fail(message):
    print("accessibility-client: FAIL " + message, file=sys.stderr)
    failures.append(message)


def check(condition, message):
    if not condition:
        fail(message)
    return condition


def say(message):
    print("accessibility-client: " + message, flush=True)


# ---- events -------------------------------------------------------------------------------

events = []  # (type, role, name) in the order they came


def on_event(event):
    # The source's name as it is when the event is handled: an event from an object the game
    # has already let go cannot be read, and counts for nothing.
    try:
        source = event.source
        events.append((event.type, source.get_role_name(), source.get_name()))
    except GLib.Error:
        events.append((event.type, "", ""))


listener = Atspi.EventListener.new(on_event)
for kind in ("object:property-change:accessible-name", "object:state-changed:pressed",
             "object:state-changed:checked", "object:state-changed:focused", "object:state-changed:showing",
             "object:children-changed"):
    listener.register(kind)


def pump(seconds):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(predicate, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump(0.05)
        result = predicate()
        if result:
            return result
    fail("timed out waiting for " + what)
    return None


def announcements(since=0):
    return [name for kind, role, name in events[since:]
            if kind.startswith("object:property-change:accessible-name") and role == "notification"]


# ---- the tree -----------------------------------------------------------------------------

def children(node):
    node.clear_cache()
    out = []
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            out.append(child)
    return out


def find_app():
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app.get_name() == APP_NAME:
            return app
    return None


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def find(node, role, name=None):
    return [n for n in walk(node) if n.get_role_name() == role and (name is None or n.get_name() == name)]


def extents(node):
    e = node.get_extents(Atspi.CoordType.SCREEN)
    return (e.x, e.y, e.width, e.height)


STATES = [(Atspi.StateType.CHECKED, "checked"), (Atspi.StateType.PRESSED, "pressed"),
          (Atspi.StateType.FOCUSED, "focused"), (Atspi.StateType.SENSITIVE, "sensitive"),
          (Atspi.StateType.EDITABLE, "editable")]


def states(node):
    s = node.get_state_set()
    return [nick for state, nick in STATES if s.contains(state)]


def dump(node, depth=0):
    lines = ["%s%s %r at %d,%d size %dx%d%s" % ("  " * depth, node.get_role_name(), node.get_name(),
                                                 *extents(node),
                                                 (" [" + ", ".join(states(node)) + "]") if states(node) else "")]
    for child in children(node):
        lines += dump(child, depth + 1)
    return lines


def save_dump(app, path):
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(dump(app)) + "\n")
    say("tree written to " + path)


# ---- the screenshot -----------------------------------------------------------------------

class Image:
    def __init__(self, path):
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
        fields, offset = [], 0
        while len(fields) < 4:  # P6 width height maxval, each followed by whitespace
            while data[offset:offset + 1].isspace():
                offset += 1
            start = offset
            while not data[offset:offset + 1].isspace():
                offset += 1
            fields.append(data[start:offset])
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[offset + 1:]

    def at(self, x, y):
        x = min(max(int(x), 0), self.width - 1)
        y = min(max(int(y), 0), self.height - 1)
        i = 3 * (y * self.width + x)
        return self.pixels[i:i + 3]


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=True)
    return Image(path)


def looks_like(shot, rect, picture, covers=(), inset=0.0):
    """Mean colour difference between the screenshot within rect and the picture stretched over
    it, over a grid of sample points that no rectangle of covers hides; None without any."""
    x, y, w, h = rect
    total, count = 0, 0
    steps = 12
    for i in range(steps):
        for j in range(steps):
            fx = inset + (1 - 2 * inset) * (i + 0.5) / steps
            fy = inset + (1 - 2 * inset) * (j + 0.5) / steps
            px, py = x + fx * w, y + fy * h
            if any(cx <= px < cx + cw and cy <= py < cy + ch for cx, cy, cw, ch in covers):
                continue
            a = shot.at(px, py)
            b = picture.at(fx * picture.width, fy * picture.height)
            total += sum(abs(a[k] - b[k]) for k in range(3)) / 3
            count += 1
    return total / count if count else None


def uncovered_point(rect, covers):
    x, y, w, h = rect
    for fy in (0.5, 0.3, 0.7, 0.15, 0.85):
        for fx in (0.5, 0.3, 0.7, 0.15, 0.85):
            px, py = int(x + fx * w), int(y + fy * h)
            if not any(cx <= px < cx + cw and cy <= py < cy + ch for cx, cy, cw, ch in covers):
                return px, py
    return None


# ---- input (XTEST) ------------------------------------------------------------------------

def click(point):
    subprocess.run(["xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1"], check=True)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


# ---- keyboard play -------------------------------------------------------------------------

key_presses = 0


def press_key(name):
    global key_presses
    key_presses += 1
    key(name)


def focused(nodes):
    for node in nodes:
        if "focused" in states(node):
            return node
    return None


def focus_on(app, role, name, keys, limit=12):
    """Presses the key until the named item has the focus (read from the tree)."""
    for _ in range(limit):
        pump(0.15)
        node = focused(find(app, role))
        if node is not None and node.get_name() == name:
            return True
        press_key(keys)
    fail("the focus never reached %s %r" % (role, name))
    return False


def centre(rect):
    return (rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)


def focused_card(app):
    node = wait_for(lambda: focused(cards_of(app)), 3, "a card with the focus")
    return card_number(node) if node is not None else None


ARROWS = {"Right": (1, 0), "Left": (-1, 0), "Down": (0, 1), "Up": (0, -1)}


def go_to_card(app, target):
    """Moves the focus to a card by arrow keys, reading where each press took it: the arrow that
    points most towards the card, avoiding a press already seen to lead back to a card passed.
    When every arrow from a card has been seen to lead back (the arrows can pass a card by on a
    thinned board), Tab walks the cards by number the rest of the way."""
    seen_moves = {}
    visited = set()
    tabbing = False
    for _ in range(60):
        current = focused_card(app)
        if current is None:
            return False
        if current == target:
            return True
        visited.add(current)
        centres = {card_number(c): centre(extents(c)) for c in cards_of(app)}
        dx = centres[target][0] - centres[current][0]
        dy = centres[target][1] - centres[current][1]
        ranked = sorted(ARROWS, key=lambda k: -(ARROWS[k][0] * dx + ARROWS[k][1] * dy))
        fresh = [k for k in ranked if (current, k) not in seen_moves or seen_moves[(current, k)] not in visited]
        if not tabbing and not fresh:
            say("card %d: every arrow from card %d leads back; Tab the rest of the way" % (target, current))
            tabbing = True
        arrow = "Tab" if tabbing else fresh[0]
        press_key(arrow)
        pump(0.1)
        seen_moves[(current, arrow)] = focused_card(app)
    fail("the keys never reached card %d" % target)
    return False


# ---- the checks ---------------------------------------------------------------------------

MENU_ENTRIES = [("One Player", True), ("Player / Computer", False), ("Player / Player", False),
                ("2", True), ("3", False), ("4", False), ("5", False), ("6", False), ("7", False),
                ("On", True), ("Off", False)]


def check_menu(app, shot, assets):
    bars = find(app, "tool bar", "Menu")
    if not check(len(bars) == 1, "one menu strip, found %d" % len(bars)):
        return
    radios = find(bars[0], "radio button")
    got = [(r.get_name(), "checked" in states(r)) for r in radios]
    check(got == MENU_ENTRIES, "the strip's entries and their checked states: %s" % got)
    for name, picture in (("START", "Imagestart"), ("HIGH-SCORE", "Imagehigh"), ("QUIT", "Imagequit")):
        buttons = find(bars[0], "push button", name)
        if check(len(buttons) == 1, "one %s button" % name):
            diff = looks_like(shot, extents(buttons[0]), Image(os.path.join(assets, picture + ".png")))
            check(diff is not None and diff < 40, "%s's extents %s on the screenshot: difference %s"
                  % (name, extents(buttons[0]), diff))
    check(not find(app, "push button", None) or all(not b.get_name().startswith("Card")
                                                       for b in find(app, "push button")),
          "no card in the tree under the menu screen")


def cards_of(app):
    boards = find(app, "panel", "Board")
    if len(boards) != 1:
        return []
    return [c for c in children(boards[0]) if c.get_role_name() == "push button" and c.get_name().startswith("Card ")]


def card_number(card):
    return int(card.get_name().split(",")[0].split()[1])


def check_cards(cards, shot, back, expected_count):
    check(len(cards) == expected_count, "%d cards in the tree, expected %d" % (len(cards), expected_count))
    rects = [extents(c) for c in cards]
    numbers = sorted(card_number(c) for c in cards)
    check(numbers == list(range(1, expected_count + 1)), "cards numbered 1..%d: %s" % (expected_count, numbers))
    for index, card in enumerate(cards):
        name = card.get_name()
        check(name == "Card %d, face down" % card_number(card), "a new board's card named %r" % name)
        # Cards come bottom to top: later ones lie over earlier ones.
        diff = looks_like(shot, rects[index], back, covers=rects[index + 1:], inset=0.04)
        check(diff is None or diff < 40, "%s: extents %s do not frame the card back on the screenshot "
              "(difference %.1f)" % (name, rects[index], diff if diff is not None else -1))
        check(diff is not None or index < len(cards) - 1, "%s wholly covered" % name)


def play_one_player_game(app, out, shot_path, back, use_keys):
    # START, then the board.
    mark = len(events)
    if use_keys:
        if not focus_on(app, "push button", "START", "Tab"):
            return
        press_key("Return")
    else:
        click(uncovered_point(extents(find(app, "push button", "START")[0]), []))
    said = wait_for(lambda: [a for a in announcements(mark) if a.startswith("New game")], 10, "the new game's announcement")
    check(said and said[0] == "New game: One Player - 2 Cards.", "the new game announced: %s" % said)
    cards = wait_for(lambda: cards_of(app), 10, "the board's cards")
    pump(1.0)
    save_dump(app, os.path.join(out, "board-tree.txt"))
    shot = screenshot(shot_path)
    check_cards(cards_of(app), shot, back, 28)
    check(not find(app, "tool bar", "Menu"), "the menu strip has left the tree on the board")

    known = {}  # card number -> place
    errors_expected = 0
    sets = 0
    turns = 0
    deadline = time.monotonic() + 600
    while turns < 200:
        if time.monotonic() > deadline:
            fail("the game took more than ten minutes")
            return
        turns += 1
        cards = cards_of(app)
        if not cards:
            break
        by_number = {card_number(c): c for c in cards}
        for n in list(known):
            if n not in by_number:
                del known[n]
        unknown = [n for n in by_number if n not in known]
        places = {}
        pair = None
        for n, place in known.items():
            if place in places:
                pair = [places[place], n]
                break
            places[place] = n
        picks = pair if pair else [unknown[0]]
        flipped = []
        turn_mark = len(events)
        for step in range(2):
            if step < len(picks):
                n = picks[step]
            else:
                first_place = known[flipped[0]]
                match = [m for m, p in known.items() if p == first_place and m != flipped[0]]
                rest = [m for m in unknown if m not in flipped]
                n = match[0] if match else rest[0]
            mark = len(events)
            if use_keys:
                if not go_to_card(app, n):
                    return
                mark = len(events)
                press_key("space")
            else:
                cards = cards_of(app)
                rects = [extents(c) for c in cards]
                index = [card_number(c) for c in cards].index(n)
                click(uncovered_point(rects[index], rects[index + 1:]))
            name = wait_for(lambda: [nm for kind, role, nm in events[mark:]
                                     if kind.startswith("object:property-change:accessible-name")
                                     and nm.startswith("Card %d, " % n) and not nm.endswith("face down")],
                            5, "card %d's new name" % n)
            if not name:
                return
            place = name[0].split(", ", 1)[1]
            known[n] = place
            flipped.append(n)
            card = [c for c in cards_of(app) if card_number(c) == n]
            check(card and "pressed" in states(card[0]), "card %d pressed while face up" % n)
        said = wait_for(lambda: [a for a in announcements(turn_mark) if a.startswith(("Set found", "No set"))], 6,
                        "the turn's result")
        if not said:
            say("events since the turn began: %s" % events[turn_mark:])
            return
        say("turn %d: cards %s, %r" % (turns, " and ".join("%d (%s)" % (n, known[n]) for n in flipped), said[0]))
        match = known[flipped[0]] == known[flipped[1]]
        if match:
            sets += 1
            check(said[0].startswith("Set found."), "a set announced as %r" % said[0])
            gone = [n for n in flipped if n in {card_number(c) for c in cards_of(app)}]
            check(not gone, "found cards %s still in the tree" % gone)
        else:
            errors_expected += 1
            check(said[0] == "No set.", "a miss announced as %r" % said[0])
            down = {card_number(c): c.get_name() for c in cards_of(app)}
            check(all(down[n].endswith("face down") for n in flipped), "missed cards turned back: %s" % down)
            errors = [l.get_name() for l in find(app, "label") if l.get_name().isdigit()]
            check(str(errors_expected) in errors, "the wrong-move count %d among the labels %s" % (errors_expected, errors))
        if said[0].startswith("Set found. Game over"):
            break
    check(sets == 14, "14 sets found, found %d" % sets)
    final = announcements()[-1] if announcements() else ""
    check(final == "Set found. Game over: You Had %d Errors." % errors_expected, "the end announced as %r" % final)
    pump(0.5)
    name_box = wait_for(lambda: find(app, "text", "Name"), 5, "the name box")
    if name_box:
        check("focused" in states(name_box[0]), "the name box has the focus")
    result = [l.get_name() for l in find(app, "label") if l.get_name().startswith("You Had")]
    # The result stands on the board and over the name box.
    check(result and set(result) == {"You Had %d Errors" % errors_expected}, "the result labels: %s" % result)
    mark = len(events)
    type_text("Ada")
    key("Return")
    rows = wait_for(lambda: [r.get_name() for r in find(app, "label") if "Ada" in r.get_name()], 5,
                    "a high-score row with the name")
    check(rows and rows[0].startswith("1. 2 cards") and rows[0].endswith("Ada"), "the filed row: %s" % rows)
    changed = [nm for kind, role, nm in events[mark:] if kind.startswith("object:property-change:accessible-name")
               and "Ada" in nm]
    check(changed, "the row's name change was sent")
    save_dump(app, os.path.join(out, "high-score-tree.txt"))
    if use_keys:
        card_focus = [nm for kind, role, nm in events if kind.startswith("object:state-changed:focused")
                      and role == "push button" and nm.startswith("Card ")]
        check(card_focus, "the keyboard's focus on the cards was reported as focus")
    say("one-player game: %d sets, %d wrong moves, %d key presses" % (sets, errors_expected, key_presses))


def write_events(out):
    with open(os.path.join(out, "events.txt"), "w", encoding="utf-8") as f:
        for kind, role, name in events:
            f.write("%s %s %r\n" % (kind, role, name))


def check_error_box(app, out):
    """The box of a start without snd.sdl: an alert with its text, standing where the screenshot
    shows it (a light box over the dark screen), its OK a button inside it that closes it."""
    alerts = wait_for(lambda: find(app, "alert"), 30, "the error box")
    if not alerts:
        return
    pump(1.0)
    save_dump(app, os.path.join(out, "box-tree.txt"))
    alert = alerts[0]
    check(alert.get_description() == "Cannot open file snd.sdl.",
          "the box says %r" % alert.get_description())
    shot = screenshot(os.path.join(out, "box.png"))
    x, y, w, h = extents(alert)
    check(w > 100 and h > 50 and x >= 0 and y >= 0 and x + w <= shot.width and y + h <= shot.height,
          "the box's extents %r lie on the screen" % ((x, y, w, h),))
    # Qt's boxes are light grey; the menu and the loading window around it are dark.
    light, count = 0, 0
    for i in range(12):
        for j in range(12):
            r, g, b = shot.at(x + (i + 0.5) * w / 12, y + (j + 0.5) * h / 12)
            light += min(r, g, b) >= 200
            count += 1
    check(light >= 0.6 * count, "the box's extents cover the box on the screen (%d of %d points light)"
          % (light, count))
    buttons = find(alert, "push button", "OK")
    check(len(buttons) == 1, "the box has one OK button")
    if buttons:
        bx, by, bw, bh = extents(buttons[0])
        check(x <= bx and y <= by and bx + bw <= x + w and by + bh <= y + h,
              "OK %r lies inside the box" % ((bx, by, bw, bh),))
        buttons[0].do_action(0)  # its first action is press
        wait_for(lambda: not find(app, "alert"), 10, "OK to close the box")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "../../assets/pictures"))
    parser.add_argument("--play", action="store_true")
    parser.add_argument("--mouse", action="store_true", help="play by mouse clicks on the extents instead of keys")
    parser.add_argument("--box", action="store_true", help="read the error box of a start without snd.sdl")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    app = wait_for(find_app, 30, "the application %r on the accessibility bus" % APP_NAME)
    if not app:
        return 1
    if args.box:
        check_error_box(app, args.out)
        write_events(args.out)
        say("%d checks failed" % len(failures) if failures else "passed")
        return 1 if failures else 0
    if not wait_for(lambda: find(app, "push button", "START"), 30, "the menu"):
        return 1
    pump(1.0)
    save_dump(app, os.path.join(args.out, "menu-tree.txt"))
    shot = screenshot(os.path.join(args.out, "menu.png"))
    check_menu(app, shot, args.assets)
    back = Image(os.path.join(args.assets, "Back.png"))
    if args.play:
        try:
            play_one_player_game(app, args.out, os.path.join(args.out, "board.png"), back, not args.mouse)
        finally:
            write_events(args.out)
    else:
        start = find(app, "push button", "START")[0]
        click(uncovered_point(extents(start), []))
        if wait_for(lambda: cards_of(app), 10, "the board's cards"):
            pump(1.0)
            save_dump(app, os.path.join(args.out, "board-tree.txt"))
            check_cards(cards_of(app), screenshot(os.path.join(args.out, "board.png")), back, 28)
    write_events(args.out)
    if failures:
        say("%d checks failed" % len(failures))
        return 1
    say("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
