#!/usr/bin/env python3
"""Checks the practice table's page in a running Chromium (under the X
display in $DISPLAY), through the screen and XTest only, against the ground
truth the page reports to its server (web-serve.py).

  browser_check.py --page-dir build/e2e/page --out build/e2e

1. Zoom to 125 % (Control+'='), screenshot; then back to 100 % (Control+'0'),
   or, with --locate, let the assistant's screen reading (tessarine-locate)
   reset the zoom and find the game area.
2. At 100 %: the screenshot shows the table's own frame pixel for pixel.
3. Clicks through the lobby, chooser and start dialog to a puzzle, then drags
   one loose piece to its place with XTest: the ground truth must count one
   more correct drop and the piece placed; the screen again shows the frame.
Prints one line per check and the measured figures; exits 1 on a failure.
"""

import argparse
import json
import os
import subprocess
import sys
import time

WIDTH, HEIGHT = 960, 580


class Failure(Exception):
    pass


class CheckFailed(Failure):
    """A check that has already printed its FAIL line."""


def run(*args):
    return subprocess.run(list(args), check=True, capture_output=True, text=True).stdout


def xdotool(*args):
    return run("xdotool", *[str(a) for a in args])


class Page:
    def __init__(self, directory):
        self.directory = directory

    def truth(self):
        try:
            with open(os.path.join(self.directory, "ground-truth.json")) as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def frame(self):
        """The last settled frame the page sent: (revision, RGB bytes)."""
        try:
            with open(os.path.join(self.directory, "frame.json")) as f:
                meta = json.load(f)
            with open(os.path.join(self.directory, "frame.rgba"), "rb") as f:
                rgba = f.read()
        except (OSError, ValueError):
            return None, None
        rgb = bytearray(WIDTH * HEIGHT * 3)
        rgb[0::3] = rgba[0::4]
        rgb[1::3] = rgba[1::4]
        rgb[2::3] = rgba[2::4]
        return meta["revision"], bytes(rgb)

    def frame_rgba(self):
        try:
            with open(os.path.join(self.directory, "frame.rgba"), "rb") as f:
                return f.read()
        except OSError:
            return None

    def wait(self, what, condition, timeout=15.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            t = self.truth()
            if t is not None and condition(t):
                return t
            time.sleep(0.05)
        raise Failure(f"timed out waiting for {what}; last ground truth: "
                      f"{json.dumps(summary(self.truth()))}")

    def settled_frame(self, timeout=10.0):
        """Waits until the page has sent the frame of its current revision."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            t = self.truth()
            revision, rgb = self.frame()
            if t is not None and revision == t["revision"]:
                time.sleep(0.3)  # the compositor shows what was drawn
                return t, rgb
            time.sleep(0.05)
        raise Failure("the page never sent a settled frame")


def summary(t):
    if t is None:
        return None
    c = t["counts"]
    return {"screen": t["screen"], "card": t["card"], "placed": t["placed"],
            "correctDrops": c["correctDrops"], "wrongDrops": c["wrongDrops"],
            "gamesFinished": c["gamesFinished"], "score": t["score"],
            "devicePixelRatio": t["view"]["devicePixelRatio"]}


def screenshot(path_png=None):
    """The whole screen as (width, height, RGB bytes); also a PNG if asked."""
    ppm = run_bytes("import", "-window", "root", "-depth", "8", "ppm:-")
    if path_png:
        subprocess.run(["convert", "ppm:-", path_png], input=ppm, check=True)
    # P6 header: magic, width, height, maxval, each followed by whitespace.
    fields, pos = [], 0
    while len(fields) < 4:
        while ppm[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not ppm[pos:pos + 1].isspace():
            pos += 1
        fields.append(ppm[start:pos])
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure("import gave an unexpected picture format")
    w, h = int(fields[1]), int(fields[2])
    return w, h, ppm[pos:pos + w * h * 3]


def run_bytes(*args):
    return subprocess.run(list(args), check=True, capture_output=True).stdout


def find_frame(screen, frame):
    """Where the frame lies on the screen: the offset with the fewest
    mismatching pixels among those where one of the frame's rows (its first,
    middle or last: a browser's bubble may cover one of them) starts with the
    same 64 pixels, and that count; (None, None) when no row matches."""
    sw, sh, pixels = screen
    best = (None, None)
    tried = set()
    for r in (0, HEIGHT // 2, HEIGHT - 1):
        probe = frame[r * WIDTH * 3:r * WIDTH * 3 + 64 * 3]
        for y in range(r, sh - HEIGHT + 1 + r):
            row = pixels[y * sw * 3:(y + 1) * sw * 3]
            x = row.find(probe)
            while x != -1:
                at = (x // 3, y - r)
                if x % 3 == 0 and x // 3 + WIDTH <= sw and at not in tried:
                    tried.add(at)
                    mismatches = count_mismatches(screen, frame, at[0], at[1], best[1])
                    if best[1] is None or mismatches < best[1]:
                        best = (at, mismatches)
                    if mismatches == 0:
                        return best
                x = row.find(probe, x + 1)
    return best


def differing_rows(screen, frame, ox, oy):
    """Each row of the frame that the screen at (ox, oy) shows otherwise, as
    (row, the columns that differ), top to bottom."""
    sw, _, pixels = screen
    for y in range(HEIGHT):
        start = ((oy + y) * sw + ox) * 3
        shown = pixels[start:start + WIDTH * 3]
        drawn = frame[y * WIDTH * 3:(y + 1) * WIDTH * 3]
        if shown != drawn:
            yield y, [x for x in range(WIDTH) if shown[x * 3:x * 3 + 3] != drawn[x * 3:x * 3 + 3]]


def differing_box(screen, frame, ox, oy):
    """The box (left, top, right, bottom, in frame pixels) around the pixels
    that differ, to say what covers the frame when a check fails."""
    box = None
    for y, xs in differing_rows(screen, frame, ox, oy):
        if box is None:
            box = [xs[0], y, xs[-1] + 1, y + 1]
        else:
            box = [min(box[0], xs[0]), box[1], max(box[2], xs[-1] + 1), y + 1]
    return box


def count_mismatches(screen, frame, ox, oy, stop_above=None):
    mismatches = 0
    for _, xs in differing_rows(screen, frame, ox, oy):
        mismatches += len(xs)
        if stop_above is not None and mismatches >= stop_above:
            break
    return mismatches


def same_as_native(args, page, name):
    """The page's WebAssembly frame against the native build's drawing of the
    same state (tessarine-web-frames), byte for byte."""
    if not args.native_frames:
        return
    with open(os.path.join(args.native_frames, name + ".rgba"), "rb") as f:
        native = f.read()
    drawn = page.frame_rgba()
    differing = sum(1 for i in range(0, len(native), 4) if drawn[i:i + 4] != native[i:i + 4]) \
        if drawn is not None and len(drawn) == len(native) else None
    check(f"the page draws the {name} exactly as the native build does", differing == 0,
          f"{differing} of {WIDTH * HEIGHT} pixels differ")


def key(window, keys):
    xdotool("windowactivate", "--sync", window)
    xdotool("key", "--clearmodifiers", keys)


def check(name, ok, detail=""):
    print(f"{'ok  ' if ok else 'FAIL'} {name}{': ' + detail if detail else ''}", flush=True)
    if not ok:
        raise CheckFailed(name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page-dir", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--timeout", type=float, default=60.0)
    parser.add_argument("--locate", help="tessarine-locate, to check the screen reading too")
    parser.add_argument("--native-frames",
                        help="tessarine-web-frames' output for the page's seed, to compare with")
    args = parser.parse_args()
    page = Page(args.page_dir)
    figures = {}

    # The browser's window, found as the assistant finds it: by class.
    deadline = time.monotonic() + args.timeout
    window = None
    while window is None and time.monotonic() < deadline:
        try:
            ids = xdotool("search", "--onlyvisible", "--class", "chromium").split()
        except subprocess.CalledProcessError:
            ids = []
        for w in ids:
            if "Velmoor Jigsaw" in xdotool("getwindowname", w):
                window = w
        time.sleep(0.2)
    check("Chromium shows the page titled 'Velmoor Jigsaw'", window is not None)
    print(f"     window {window}: {xdotool('getwindowname', window).strip()}")
    t = page.wait("the page's ground truth", lambda t: t["screen"] == "lobby", args.timeout)

    # 1. Zoomed in, the way a player may have left the browser.
    key(window, "ctrl+equal")
    key(window, "ctrl+equal")
    t = page.wait("125 % zoom", lambda t: abs(t["view"]["devicePixelRatio"] - 1.25) < 1e-6)
    check("the page is shown at 125 %", True, f"devicePixelRatio {t['view']['devicePixelRatio']}")
    t, frame = page.settled_frame()
    same_as_native(args, page, "lobby")
    time.sleep(0.5)
    shot = screenshot(os.path.join(args.out, "chromium-125.png"))
    where, mismatches = find_frame(shot, frame)
    check("at 125 % the screen does not show the frame unscaled", mismatches != 0,
          f"best offset {where}, {mismatches} mismatching pixels")

    # 2. Back to 100 %: by the assistant's own screen reading when it is
    # given (it resets the zoom after the browser has been in front for 3 s,
    # then finds the game area), else by the key itself. Then the screen shows
    # the table's frame pixel for pixel.
    located = None
    if args.locate:
        xdotool("windowactivate", "--sync", window)
        started = time.monotonic()
        result = subprocess.run([args.locate, "--timeout", "20"], capture_output=True, text=True)
        figures["locate, until found (s)"] = round(time.monotonic() - started, 1)
        lines = result.stdout.strip().splitlines()
        last = lines[-1] if lines else result.stderr.strip()
        check("the assistant's screen reading finds the game in Chromium",
              result.returncode == 0 and last.startswith("found"), last)
        located = dict(field.split("=", 1) for field in last.split()[1:])
        figures["mean reading (ms)"] = round(float(located["mean_reading_ms"]), 1)
    else:
        key(window, "ctrl+0")
    t = page.wait("100 % zoom", lambda t: t["view"]["devicePixelRatio"] == 1)
    if args.locate:
        check("the screen reading reset the zoom to 100 %", True)
    reset = time.monotonic()
    # Chromium shows its zoom bubble ("100 %  -  +  Reset") below the address
    # bar for a few seconds after a zoom key, over the page's top right.
    first = None
    while True:
        t, frame = page.settled_frame()
        shot = screenshot(os.path.join(args.out, "chromium-100.png"))
        started = time.monotonic()
        where, mismatches = find_frame(shot, frame)
        figures["frame search (s)"] = round(time.monotonic() - started, 2)
        if first is None:
            first = mismatches
            screenshot(os.path.join(args.out, "chromium-100-bubble.png"))
        if mismatches == 0 or time.monotonic() - reset > 15:
            break
        time.sleep(0.5)
    figures["zoom bubble gone after (s)"] = round(time.monotonic() - reset, 1)
    figures["pixels covered right after the reset"] = first
    check("at 100 % the screen shows the frame pixel for pixel", mismatches == 0,
          f"game area at screen {where}, {mismatches} of {WIDTH * HEIGHT} pixels differ"
          + (f", within {differing_box(shot, frame, *where)} of the frame" if mismatches else ""))
    origin = where
    if located is not None:
        # The lobby's anchor picture (994) is centred at (150, 100) of the
        # game area.
        expected = (origin[0] + 150, origin[1] + 100)
        seen = tuple(int(v) for v in located["screen"].split(","))
        check("the anchor lies where the page draws the lobby's anchor picture",
              located["kind"] == "1" and seen == expected,
              f"kind {located['kind']}, anchor on screen {seen}, expected {expected}, "
              f"screen state {located['state']}")

    def to_screen(p):
        return origin[0] + p[0], origin[1] + p[1]

    def click(p):
        x, y = to_screen(p)
        xdotool("mousemove", "--sync", x, y)
        xdotool("click", "1")

    # 3. Through the screens to a puzzle, clicking what the page shows.
    for _ in range(12):
        t = page.truth()
        if t["screen"] == "table" and t["card"] == "none":
            break
        element = t["elements"][0]
        left, top, right, bottom = element["area"]
        revision = t["revision"]
        click(((left + right) // 2, (top + bottom) // 2))
        page.wait(f"the page to take the click on element {element['k']}",
                  lambda t, r=revision: t["revision"] != r)
        time.sleep(0.1)
    t = page.wait("a puzzle on the table", lambda t: t["screen"] == "table" and t["card"] == "none")
    check("clicks through XTest reach a puzzle", True,
          f"{t['pieceCount']} pieces, games started {t['counts']['gamesStarted']}")

    page.settled_frame()
    same_as_native(args, page, "table")
    loose = [k for k, p in enumerate(t["pieces"]) if p["location"] == "table" and p["body"]]
    check("the table shows loose pieces", bool(loose), f"{len(loose)} loose")
    k = loose[0]
    piece = t["pieces"][k]
    grab = piece["body"]
    target = (grab[0] + piece["home"][0] - piece["box"][0], grab[1] + piece["home"][1] - piece["box"][1])
    before = t
    x0, y0 = to_screen(grab)
    x1, y1 = to_screen(target)
    started = time.monotonic()
    xdotool("mousemove", "--sync", x0, y0)
    xdotool("mousedown", "1")
    steps = 12
    for i in range(1, steps + 1):
        xdotool("mousemove", "--sync", x0 + (x1 - x0) * i // steps, y0 + (y1 - y0) * i // steps)
        time.sleep(0.02)
    time.sleep(0.4)
    screenshot(os.path.join(args.out, "chromium-drag.png"))
    xdotool("mouseup", "1")
    t = page.wait("the drop", lambda t: t["counts"]["correctDrops"] > before["counts"]["correctDrops"])
    figures["drag to ground truth (s)"] = round(time.monotonic() - started, 2)
    check("an XTest drag puts a piece in its place", t["pieces"][k]["location"] == "placed",
          f"piece {k} from {piece['box']} to {piece['home']}: placed {before['placed']} -> "
          f"{t['placed']}, correct drops {before['counts']['correctDrops']} -> "
          f"{t['counts']['correctDrops']}, wrong drops {t['counts']['wrongDrops']}, "
          f"score {before['score']} -> {t['score']}")
    # On a busy machine the browser shows its settled frame a moment after
    # the page has it: the screen is looked at again for up to 3 s.
    for look in range(10):
        t, frame = page.settled_frame()
        shot = screenshot(os.path.join(args.out, "chromium-table.png"))
        mismatches = count_mismatches(shot, frame, origin[0], origin[1])
        if mismatches == 0:
            break
        time.sleep(0.3)
    check("after the drop the screen shows the table's frame pixel for pixel", mismatches == 0,
          f"{mismatches} pixels differ (looks: {look + 1})"
          + (f", within {differing_box(shot, frame, *origin)} of the frame" if mismatches else ""))
    if args.locate:
        # The screen reading on the table screen, then ten more readings of
        # it, timed. (A new reader waits 3 s in front before its zoom reset,
        # as the assistant does, and sweeps the window again.)
        started = time.monotonic()
        result = subprocess.run([args.locate, "--timeout", "30", "--kind", "3", "--more", "10"],
                                capture_output=True, text=True)
        lines = result.stdout.strip().splitlines()
        last = lines[-1] if lines else result.stderr.strip()
        ok = result.returncode == 0 and last.startswith("found")
        located = dict(field.split("=", 1) for field in last.split()[1:]) if ok else {}
        seen = tuple(int(v) for v in located["screen"].split(",")) if ok else None
        # The table screen's anchor picture (157) is centred at (560, 80).
        expected = (origin[0] + 560, origin[1] + 80)
        check("the screen reading finds the table screen's anchor where the page draws it",
              ok and located["kind"] == "3" and seen == expected,
              f"{last}; expected the anchor at {expected}")
        figures["table screen found after (s)"] = round(time.monotonic() - started, 1)
        figures["mean reading of the table screen (ms)"] = round(
            float(located["mean_found_reading_ms"]), 1)
    print("figures: " + ", ".join(f"{k} {v}" for k, v in figures.items()))
    print("ground truth: " + json.dumps(summary(t)))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except CheckFailed:
        sys.exit(1)
    except (Failure, subprocess.CalledProcessError) as error:
        print(f"FAIL {error}", flush=True)
        sys.exit(1)
