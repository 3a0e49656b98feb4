#!/usr/bin/env python3
"""Serves the page (build/web/) on loopback, as a web server should:

  serve.py DIR PORT [KBPS [LATENCY_MS]]

A file asked for by a browser that accepts brotli or gzip is sent as the
FILE.br or FILE.gz the build wrote beside it (web/pack.py), with
Content-Encoding set, the type of FILE itself, and Vary: Accept-Encoding;
otherwise as it is. Every answer is revalidated (no-cache), so a new build
is seen at once. Only 127.0.0.1 is listened on. With KBPS, the answers'
bodies share one link of that many kilobytes a second, however many
connections the browser opens (a slow link, for the loading bar's check and
the first visit's time: the browser's own network throttling does not slow
loopback); with LATENCY_MS too, each answer starts that long after its
request came (the round trip of a link that far away).
"""
import http.server
import os
import sys
import threading
import time

TYPES = {
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".js": "text/javascript",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".html": "text/html; charset=utf-8",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    def accepted(self):
        said = self.headers.get("Accept-Encoding", "")
        names = set()
        for part in said.split(","):
            name, _, params = part.strip().partition(";")
            if params.strip().replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
                continue
            names.add(name.strip().lower())
        return names

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        kind = TYPES.get(os.path.splitext(path)[1], "application/octet-stream")
        sent, encoding = path, None
        wanted = self.accepted()
        for name, suffix in ENCODINGS:
            packed = path + suffix
            if name in wanted and os.path.isfile(packed) and \
                    os.path.getmtime(packed) >= os.path.getmtime(path):
                sent, encoding = packed, name
                break
        try:
            f = open(sent, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        stat = os.fstat(f.fileno())
        since = self.headers.get("If-Modified-Since")
        modified = self.date_time_string(int(os.path.getmtime(path)))
        if since and since == modified:
            f.close()
            self.send_response(304)
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", modified)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        return f

    rate = 0  # kilobytes a second; 0: as fast as the link goes
    latency = 0.0  # seconds from a request to its answer
    link = threading.Lock()
    link_free = 0.0  # when the link has sent what was given to it so far

    def send_response(self, *args, **kwargs):
        if self.latency:
            time.sleep(self.latency)
        super().send_response(*args, **kwargs)

    def copyfile(self, source, outputfile):
        if not self.rate:
            return super().copyfile(source, outputfile)
        chunk = 16 * 1024
        while True:
            data = source.read(chunk)
            if not data:
                return
            # The chunk takes its turn on the one link all answers share.
            with Handler.link:
                start = max(time.monotonic(), Handler.link_free)
                Handler.link_free = start + len(data) / (self.rate * 1024)
                done = Handler.link_free
            time.sleep(max(0.0, done - time.monotonic()))
            outputfile.write(data)

    def log_message(self, form, *args):
        if os.environ.get("HORDE_SERVE_QUIET") != "1":
            super().log_message(form, *args)


def main():
    if len(sys.argv) not in (3, 4, 5):
        sys.stderr.write(__doc__)
        return 2
    folder, port = sys.argv[1], int(sys.argv[2])
    Handler.rate = float(sys.argv[3]) if len(sys.argv) >= 4 else 0
    Handler.latency = float(sys.argv[4]) / 1000 if len(sys.argv) == 5 else 0
    handler = lambda *a, **k: Handler(*a, directory=folder, **k)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    print(f"serving {folder} at http://127.0.0.1:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
