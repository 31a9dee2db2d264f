#!/usr/bin/env python3
"""The assistant (tessarine) playing the practice table's page in Chromium,
under the X display in $DISPLAY. Chromium must show the page (served by
web-serve.py); this script zooms it, then starts tessarine (--assistant) from
a folder of its own under --out with TESSARINE_TEST_STATE set, and stops it
at the end. Through real XTest clicks only:

1. the page is zoomed to 125 % before the assistant looks (it must reset it);
   with --cover, another window covers part of it when auto-play starts (the
   assistant must bring the browser back in front);
2. the assistant finds the game (its state says gamefound 1);
3. a click on its AutoPlay button starts auto-play, which plays until the
   page's ground truth shows a finished game with every piece placed;
4. the Games pane says 1.
With --scale S the browser draws at S device pixels per page pixel (its
display scale) and is left at 100 %: the assistant must step the zoom down
until the game shows at its real size (devicePixelRatio 1), and the game must
have no wrong drop; with --no-fit as well, no zoom step can do that and the
assistant's status pane must say what to change. --browser firefox drives
Firefox ESR instead of Chromium.
Screenshots of Chromium mid-game and of the assistant beside it go to --out.
Prints one line per check and the figures; exits 1 on a failure.
"""

import argparse
import json
import os
import subprocess
import sys
import time

from browser_check import CheckFailed, Failure, check, key, xdotool, Page


def values(path):
    out = {}
    try:
        with open(path) as f:
            for line in f:
                name, _, rest = line.rstrip("\n").partition(" ")
                out.setdefault(name, rest)
                if name == "button":
                    out.setdefault("buttons", {})[rest.split()[0]] = rest.split()[1:5]
    except OSError:
        pass
    return out


def wait_for(what, condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.2)
    raise Failure(f"timed out waiting for {what}")


def shot(out, name):
    subprocess.run(["import", "-window", "root", os.path.join(out, name + ".png")], check=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page-dir", required=True, help="web-serve.py's --out")
    parser.add_argument("--assistant", required=True, help="the tessarine program")
    parser.add_argument("--out", required=True)
    parser.add_argument("--game-seconds", type=float, default=900)
    parser.add_argument("--cover", action="store_true",
                        help="cover part of the page with another window before auto-play")
    parser.add_argument("--scale", type=float, default=1.0,
                        help="the browser's display scale (the page is not zoomed first)")
    parser.add_argument("--no-fit", action="store_true",
                        help="no zoom step makes up for --scale: check the status pane")
    parser.add_argument("--browser", choices=("chromium", "firefox"), default="chromium")
    parser.add_argument("--play-speed", type=int, default=0,
                        help="the assistant's PlaySpeed setting (default: its own)")
    args = parser.parse_args()
    truth_path = os.path.join(args.page_dir, "ground-truth.json")

    def truth():
        try:
            with open(truth_path) as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    page = Page(args.page_dir)
    window = wait_for(f"{args.browser}'s window", lambda: browser_window(args.browser), 60)
    page.wait("the page's ground truth", lambda t: t["screen"] == "lobby", 60)
    if args.browser == "firefox":
        # (Firefox takes no window size on its command line.)
        xdotool("windowsize", "--sync", window, 1000, 900)
        xdotool("windowmove", "--sync", window, 0, 0)
    if args.scale == 1:
        key(window, "ctrl+equal")
        key(window, "ctrl+equal")
        page.wait("125 % zoom", lambda t: abs(t["view"]["devicePixelRatio"] - 1.25) < 1e-6)
        check("the page is shown at 125 %", True)
    else:
        page.wait(f"display scale {args.scale}",
                  lambda t: abs(t["view"]["devicePixelRatio"] - args.scale) < 1e-6)
        check(f"{args.browser} shows the page at display scale {args.scale}, zoom 100 %", True)

    # Absolute: the assistant runs in its own folder.
    args.out = os.path.abspath(args.out)
    app = os.path.join(args.out, "app")
    os.makedirs(app, exist_ok=True)
    program = os.path.join(app, "tessarine")
    subprocess.run(["cp", args.assistant, program], check=True)
    # Its settings beside it: a news ticker address that answers at once.
    with open(os.path.join(app, "Quorvanta.ini"), "w") as f:
        f.write("[TICKER]\nUrl=http://127.0.0.1:9/ticker.txt\n")
        if args.play_speed:
            f.write(f"[SPEED]\nPlaySpeed:={args.play_speed}\n")
    args.state = os.path.join(args.out, "assistant.state")
    if os.path.exists(args.state):
        os.remove(args.state)  # an earlier run's
    env = dict(os.environ, TESSARINE_TEST_STATE=args.state, GSETTINGS_BACKEND="memory",
               NO_AT_BRIDGE="1", SDL_AUDIODRIVER="dummy")
    log = open(os.path.join(args.out, "assistant.log"), "w")
    assistant = subprocess.Popen([program], cwd=app, env=env, stdout=log, stderr=log)
    try:
        if args.no_fit:
            return no_fit(args, page, window)
        return play(args, page, window, truth)
    finally:
        assistant.terminate()
        assistant.wait(10)


def window_named(name):
    try:
        ids = xdotool("search", "--onlyvisible", "--name", name).split()
    except subprocess.CalledProcessError:
        return None
    return ids[0] if ids else None


def stacking():
    """The desktop's client windows, bottom to top (_NET_CLIENT_LIST_STACKING)."""
    text = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check=True,
                          capture_output=True, text=True).stdout
    return [int(w.strip().rstrip(","), 16) for w in text.split("#", 1)[1].split(",")]


def browser_window(browser="chromium"):
    try:
        ids = xdotool("search", "--onlyvisible", "--class",
                      "firefox" if browser == "firefox" else "chromium").split()
    except subprocess.CalledProcessError:
        return None
    for w in ids:
        if "Velmoor Jigsaw" in xdotool("getwindowname", w):
            return w
    return None


def play(args, page, window, truth):
    figures = {}
    started = time.monotonic()
    state = wait_for("the assistant's state", lambda: values(args.state).get("window") and
                     values(args.state), 30)
    check("the assistant runs", True, f"window {state['window']}")
    # The assistant's window beside the browser, the browser in front.
    # (The window may not be mapped yet when its id is first written.)
    wait_for("the assistant's window to move",
             lambda: subprocess.run(["xdotool", "windowmove", state["window"], "1010", "0"],
                                    capture_output=True).returncode == 0, 20)
    xdotool("windowactivate", "--sync", window)
    found = wait_for("the assistant to find the game",
                     lambda: values(args.state).get("gamefound") == "1", 60)
    t = truth()
    figures["game found after (s)"] = round(time.monotonic() - started, 1)
    check(f"the assistant finds the game in {args.browser} and brings it to its real size",
          found and t is not None and t["view"]["devicePixelRatio"] == 1,
          f"devicePixelRatio {t['view']['devicePixelRatio'] if t else None}, "
          f"status: {values(args.state).get('pane0')}")
    shot(args.out, "assistant-found")

    cover = None
    if args.cover:
        # Another program's window over part of the page, in front when
        # auto-play starts: the assistant must bring the browser back.
        cover = subprocess.Popen(["display", "-title", "Shopping list", "-size", "560x420",
                                  "xc:#c08040"])
        cover_window = wait_for("the covering window", lambda: window_named("Shopping list"), 20)
        xdotool("windowmove", "--sync", cover_window, 250, 300)
        xdotool("windowactivate", "--sync", cover_window)
        time.sleep(0.5)
        shot(args.out, "covered-before-autoplay")

    left, top, right, bottom = (int(v) for v in values(args.state)["buttons"]["1003"])
    xdotool("mousemove", "--sync", (left + right) // 2, (top + bottom) // 2)
    xdotool("click", "1")
    wait_for("auto-play", lambda: values(args.state).get("autoplay") == "1", 10)
    check("a click on AutoPlay starts auto-play", True)
    play_started = time.monotonic()
    mid_shot = False
    best = 0
    while time.monotonic() - play_started < args.game_seconds:
        t = truth()
        if t is not None:
            best = max(best, t["placed"])
            if not mid_shot and t["placed"] >= 15:
                shot(args.out, "chromium-mid-game")
                mid_shot = True
            if t["counts"]["gamesFinished"] >= 1:
                break
        if values(args.state).get("autoplay") != "1":
            break
        time.sleep(0.5)
        if cover is not None and mid_shot and "in front" not in figures:
            order = stacking()
            if int(window) in order and int(cover_window) in order:
                figures["in front"] = order.index(int(window)) > order.index(int(cover_window))
    play = time.monotonic() - play_started
    if cover is not None:
        check("keep-in-front brought the browser back over the covering window",
              figures.get("in front") is True, "stacking order read mid-game")
        cover.terminate()
        cover.wait(10)
    t = truth()
    c = t["counts"]
    moves = c["correctDrops"] + c["wrongDrops"]
    figures["game (s)"] = round(play, 1)
    if moves:
        figures["per drop (s)"] = round(play / moves, 2)
    check("auto-play finishes a 40-piece game with every piece placed",
          c["gamesFinished"] >= 1 and best == 40,
          f"placed at most {best}, correct drops {c['correctDrops']}, wrong drops "
          f"{c['wrongDrops']}, screen {t['screen']}, score shown {c['bestScore']}")
    try:
        wait_for("the Games pane", lambda: values(args.state).get("games") == "1", 30)
    except Failure:
        pass
    state = values(args.state)
    check("the Games pane says 1", state.get("games") == "1", state.get("pane2", ""))
    if args.scale != 1:
        check("no wrong drop at the scaled display", c["wrongDrops"] == 0,
              f"wrong drops {c['wrongDrops']}")
    # The score the assistant counted is the one it read off the results
    # screen; the page knows what it showed.
    check("the assistant read the results screen: its Best is the score the page showed",
          c["bestScore"] > 0 and state.get("best") == str(c["bestScore"]),
          f"{state.get('pane3')}, the page showed {c['bestScore']}")
    shot(args.out, "assistant-beside-chromium")
    for timer, what in (("105", "auto-play pass"), ("112", "deferred step")):
        count, microseconds = timer_use(args.state, timer)
        if count:
            figures[f"{what} (ms, {count} of them)"] = round(microseconds / count / 1000, 1)
    figures.update(reading_time(args, state))
    print("figures: " + ", ".join(f"{k} {v}" for k, v in figures.items()))
    return 0


# What the status pane says, in turns, when no zoom step shows the game at its
# real size (the assistant's own texts).
NO_FIT_TEXTS = ("Game shown scaled:", "set display scale to", "100, 125 or 200 %")


def no_fit(args, page, window):
    """A display scale that no zoom step makes up for: the assistant tries
    the steps, gives up, puts the page back at 100 % and says what to do."""
    state = wait_for("the assistant's state", lambda: values(args.state).get("window") and
                     values(args.state), 30)
    wait_for("the assistant's window to move",
             lambda: subprocess.run(["xdotool", "windowmove", state["window"], "1010", "0"],
                                    capture_output=True).returncode == 0, 20)
    xdotool("windowactivate", "--sync", window)
    started = time.monotonic()
    said = wait_for("the status pane's advice",
                    lambda: values(args.state).get("pane0") in NO_FIT_TEXTS, 90)
    shot(args.out, "no-zoom-fits")
    seen = {values(args.state).get("pane0")}
    deadline = time.monotonic() + 8
    while time.monotonic() < deadline and len(seen) < len(NO_FIT_TEXTS):
        seen.add(values(args.state).get("pane0"))
        time.sleep(0.25)
    check("no zoom step fits: the status pane says what to change, in turns",
          seen == set(NO_FIT_TEXTS),
          f"after {round(time.monotonic() - started)} s; seen {sorted(t for t in seen if t)}")
    t = page.wait("the page back at 100 %",
                  lambda t: abs(t["view"]["devicePixelRatio"] - args.scale) < 1e-6, 10)
    check("the page is left at 100 % zoom", t is not None,
          f"devicePixelRatio {t['view']['devicePixelRatio'] if t else None}")
    check("the game is not taken for found", values(args.state).get("gamefound") != "1")
    return 0


def timer_use(path, timer):
    """(firings, microseconds) of one of the assistant's timers, from its
    state file."""
    try:
        with open(path) as f:
            for line in f:
                fields = line.split()
                if fields[:2] == ["timer", timer]:
                    return int(fields[2]), int(fields[3])
    except OSError:
        pass
    return 0, 0


def reading_time(args, state):
    """The real time of one reading: with auto-play stopped, every pass of
    the monitor timer (104) captures the game window and reads it."""
    left, top, right, bottom = (int(v) for v in state["buttons"]["1003"])
    for _ in range(15):
        # While the assistant drags it moves the pointer itself: a user
        # clicks Stop again.
        xdotool("mousemove", "--sync", (left + right) // 2, (top + bottom) // 2)
        xdotool("click", "1")
        try:
            wait_for("auto-play to stop", lambda: values(args.state).get("autoplay") == "0", 2)
            break
        except Failure:
            pass
    else:
        return {"reading": "auto-play did not stop"}
    before = timer_use(args.state, "104")
    time.sleep(6)
    after = timer_use(args.state, "104")
    readings = after[0] - before[0]
    if readings <= 0:
        return {"reading": "no monitor pass in 6 s"}
    return {f"reading, auto-play off (ms, {readings} of them)":
            round((after[1] - before[1]) / readings / 1000, 1)}


if __name__ == "__main__":
    try:
        sys.exit(main())
    except CheckFailed:
        sys.exit(1)
    except (Failure, subprocess.CalledProcessError, OSError) as error:
        print(f"FAIL {error}", flush=True)
        sys.exit(1)
