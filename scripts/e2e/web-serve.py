#!/usr/bin/env python3
"""Serves the practice table's web page on the loopback interface and keeps
what the page reports about itself, for the browser tests.

  web-serve.py --root build/web/web --port 8765 --out build/e2e/page
  web-serve.py --root ... --port 0 --port-file FILE --out ...   (any free port)

GET  serves the page's files from --root (nothing outside it).
POST /ground-truth  (JSON)   -> OUT/ground-truth.json
POST /frame?revision=N (RGBA, 960 x 580) -> OUT/frame.rgba and OUT/frame.json
With --status FILE, each ground truth is also written there as "key value"
lines (screen, pieces, placed, placed_at_last_finish, games_started, games_finished,
games_abandoned, correct_drops, wrong_drops, put_away, best_score,
shown_total), the form the table's own window writes for the desktop tests.
Each file is replaced whole (written beside it, then renamed), so a reader
never sees half of one.
"""

import argparse
import functools
import http.server
import json
import os
import urllib.parse

FRAME_BYTES = 960 * 580 * 4
TRUTH_LIMIT = 1 << 20


def replace_file(path, data):
    temporary = path + ".part"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


class LastFinish:
    """The pieces placed when the page last counted a finished game: a poller
    that samples the page every half second can miss the moment itself, and
    a new game sets "placed" back to 0 soon after."""

    def __init__(self):
        self.finished_seen = 0
        self.placed = 0

    def update(self, truth):
        finished = truth["counts"]["gamesFinished"]
        if finished != self.finished_seen:
            self.finished_seen = finished
            self.placed = truth["placed"]
        return self.placed


def status_lines(truth, last_finish):
    c = truth["counts"]
    rows = [("screen", truth["screen"]), ("pieces", truth["pieceCount"]),
            ("placed", truth["placed"]),
            ("placed_at_last_finish", last_finish.update(truth)),
            ("games_started", c["gamesStarted"]),
            ("games_finished", c["gamesFinished"]), ("games_abandoned", c["gamesAbandoned"]),
            ("correct_drops", c["correctDrops"]), ("wrong_drops", c["wrongDrops"]),
            ("put_away", c["putAway"]), ("best_score", c["bestScore"]),
            ("shown_total", c["shownTotal"])]
    return "".join(f"{k} {v}\n" for k, v in rows).encode()


class Handler(http.server.SimpleHTTPRequestHandler):
    out_dir = "."
    status_file = None
    last_finish = LastFinish()

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass  # the tests read the files, not a request log

    def end_headers(self):
        # Every load of the page must run the newest build.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def do_POST(self):
        url = urllib.parse.urlsplit(self.path)
        length = int(self.headers.get("Content-Length", "0") or 0)
        if url.path == "/ground-truth" and 0 < length <= TRUTH_LIMIT:
            body = self.rfile.read(length)
            try:
                truth = json.loads(body)
                status = status_lines(truth, self.last_finish) if self.status_file else None
            except (ValueError, KeyError, TypeError):
                self.send_error(400, "not the page's ground truth")
                return
            replace_file(os.path.join(self.out_dir, "ground-truth.json"), body)
            if status is not None:
                replace_file(self.status_file, status)
        elif url.path == "/frame" and length == FRAME_BYTES:
            body = self.rfile.read(length)
            query = urllib.parse.parse_qs(url.query)
            try:
                revision = int(query.get("revision", ["-1"])[0])
            except ValueError:
                revision = -1
            replace_file(os.path.join(self.out_dir, "frame.rgba"), body)
            replace_file(os.path.join(self.out_dir, "frame.json"),
                         json.dumps({"revision": revision, "width": 960, "height": 580}).encode())
        else:
            self.send_error(404 if url.path not in ("/ground-truth", "/frame") else 413)
            return
        self.send_response(204)
        self.end_headers()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--out", required=True)
    parser.add_argument("--port-file", help="write the port here once listening (with --port 0)")
    parser.add_argument("--status", help="also write the ground truth here as key value lines")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    Handler.out_dir = args.out
    Handler.status_file = args.status
    handler = functools.partial(Handler, directory=args.root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    port = server.server_address[1]
    if args.port_file:
        replace_file(args.port_file, f"{port}\n".encode())
    print(f"serving {args.root} on http://127.0.0.1:{port}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
