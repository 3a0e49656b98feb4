#!/usr/bin/env python3
"""Lays out the page in the build's output folder, beside horde.js, horde.wasm
and horde.data (which the linker wrote there):

  pack.py WEB_DIR OUT_DIR [BROTLI]

- index.html, manifest.webmanifest and icon.svg copied from WEB_DIR, and the
  icon drawn as 192 and 512 pixel PNGs for the manifest;
- files.json: the version of the page's files (a hash of them all) and the
  sizes of horde.wasm and horde.data, which the loading bar counts against;
- sw.js, the service worker, with that version and the list of files to keep;
- each file compressed ahead, FILE.gz (gzip -9) and FILE.br (brotli, with the
  BROTLI program; Debian's `brotli`), for a server to send as they are.

Only what changed is written again. Exit 1 with a message on a fault.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

COPIED = ["index.html", "share.js", "manifest.webmanifest", "icon.svg"]
BUILT = ["horde.js", "horde.wasm", "horde.data"]
ICONS = {"icon-192.png": 192, "icon-512.png": 512}


def newer(source, target):
    return not os.path.exists(target) or os.path.getmtime(source) > os.path.getmtime(target)


def write_if_changed(path, data):
    if os.path.exists(path) and open(path, "rb").read() == data:
        return
    with open(path, "wb") as f:
        f.write(data)


def draw_icon(path, size):
    """The icon of icon.svg (a 64-unit square), drawn at SIZE pixels."""
    from PIL import Image, ImageDraw
    k = size / 64
    image = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    box = lambda x0, y0, x1, y1: [x0 * k, y0 * k, x1 * k, y1 * k]
    circle = lambda x, y, r, **kw: d.ellipse(box(x - r, y - r, x + r, y + r), **kw)
    d.rounded_rectangle(box(0, 0, 64, 64), radius=12 * k, fill="#1b1f14")
    for x in (17, 47):
        circle(x, 30, 7, fill="#6f9a3e")
        d.rounded_rectangle(box(x - 6, 37, x + 6, 54), radius=4 * k, fill="#6f9a3e")
    circle(32, 25, 9, fill="#8fc04e")
    d.rounded_rectangle(box(24, 34, 40, 56), radius=5 * k, fill="#8fc04e")
    for x in (28.5, 35.5):
        circle(x, 24, 1.8, fill="#1b1f14")
    width = max(1, round(2.5 * k))
    circle(32, 25, 14, outline="#e8c060", width=width)
    for line in ((32, 5, 32, 14), (32, 36, 32, 45), (12, 25, 21, 25), (43, 25, 52, 25)):
        d.line(box(*line), fill="#e8c060", width=width)
    image.save(path)


def main():
    if len(sys.argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 1
    web, out = sys.argv[1], sys.argv[2]
    brotli = sys.argv[3] if len(sys.argv) == 4 and sys.argv[3] else None
    for name in BUILT:
        if not os.path.isfile(os.path.join(out, name)):
            sys.exit(f"pack.py: {out}/{name} is missing; the page is not linked yet")
    for name in COPIED:
        if newer(os.path.join(web, name), os.path.join(out, name)):
            shutil.copy2(os.path.join(web, name), os.path.join(out, name))
    for name, size in ICONS.items():
        if newer(os.path.join(web, "pack.py"), os.path.join(out, name)):
            draw_icon(os.path.join(out, name), size)

    kept = COPIED + BUILT + list(ICONS)
    version = hashlib.sha256()
    for name in kept:
        with open(os.path.join(out, name), "rb") as f:
            version.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    version = version.hexdigest()[:16]
    listing = {"version": version,
               "sizes": {name: os.path.getsize(os.path.join(out, name)) for name in BUILT}}
    write_if_changed(os.path.join(out, "files.json"),
                     (json.dumps(listing, indent=1) + "\n").encode())
    worker = open(os.path.join(web, "sw.js"), encoding="utf-8").read()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(kept + ["files.json"]))
    write_if_changed(os.path.join(out, "sw.js"), worker.encode())

    if not brotli:
        print("pack.py: no brotli program (Debian's `brotli`); only .gz files are written",
              file=sys.stderr)
    for name in kept + ["files.json", "sw.js"]:
        path = os.path.join(out, name)
        if newer(path, path + ".gz"):
            with open(path, "rb") as f:
                data = f.read()
            write_if_changed(path + ".gz", gzip.compress(data, 9, mtime=0))
        if brotli and newer(path, path + ".br"):
            result = subprocess.run([brotli, "-f", "-n", "-q", "11", "-o", path + ".br", path])
            if result.returncode != 0:
                sys.exit(f"pack.py: {brotli} could not compress {path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
