#!/usr/bin/env python3
"""Drives the page in headless Chromium over the DevTools protocol (a pipe),
in real time: headless Chromium's virtual time runs on past IndexedDB and the
animation frames the game waits for, so a fixed budget sees too little.

  page-driver.py URL ACTION...
    wait:MS          let MS milliseconds of real time pass
    ready            wait until the game has shown its first frame
    done             wait until a command other than play has printed all
    click:X,Y        a left click at page point X,Y (the page is 1280x720)
    tap:X,Y          a finger's touch and lift at X,Y
    tapon:PATH       a finger's tap at the middle of the control PATH (a scene
                     object's path, as Module.hordeState().targets has it);
                     tapon:PATH@F at F (0 to 1) of its width from its left
    clickon:PATH     a left click there
    key:CODE         a key press and release (KeyboardEvent.code: Enter, Escape, KeyA)
    type:TEXT        TEXT typed on the keyboard, letter by letter
    reload           load the page again (same browser profile, same IndexedDB)
    go:URL           load URL (a path is taken from the first URL's address)
    shot:FILE.png    a picture of the page
    output           print what the command printed in the page
    dump             print the dump a sim run from URL parameters wrote (#dump)
    still            wait until a fixed-frame play run has drawn its last frame
    put:NAME=FILE    store FILE's bytes as NAME in the page's progress store in
                     IndexedDB (the page must be loaded; read on its next load)
    putdir:NAME      store a folder as NAME there
    putodd:NAME=FILE store FILE's bytes as NAME there with a timestamp that is
                     a number, not a date
    stored           print the names of the files in that store, one a line
    frame-times      print the ms of each pass of a timed run (play --still
                     --draw-every-frame) as the page measured them, one pass a
                     line: until its drawing was issued, until it was drawn
    first-frame      print the ms from navigation start to the first frame shown
    touchscreen      a touch screen without a mouse from the next load on (reload after it)
    init:JS          JS runs in each page loaded from now on, before the page's own
    insert:TEXT      TEXT as an on-screen keyboard or input method puts it in (no keys)
    js:JS            run JS in the page
    print:JS         print the value of the expression JS (JSON unless a string), a line
    until:JS         wait until the expression JS is true
    down:ID,X,Y      finger ID lands at X,Y (other fingers stay down)
    up:ID            finger ID is lifted
    visibility:STATE the page is made "hidden" or "visible" (as a tab is switched away or back)
    compose:TEXT     an input method's word being composed is now TEXT (not committed)
    viewport:W,H[,mobile]  the page is W x H CSS pixels from now on (a phone's
                     screen with "mobile", held upright when H > W)
    netlog           record every response's status from now on (reload after it)
    responses        print "STATUS URL" of each response recorded, one a line
    newtab:URL       open URL in a new tab, which the actions after it act on
    tab:N            act on tab N (0 is the first) from now on
    closetab         close the tab acted on, as a player closes it; the first
                     tab left is acted on next
    sh:COMMAND       run COMMAND with sh; a failure fails the action

Exit 0 when every action ran; 2 with a message when one failed or timed out.
"""
import base64
import fcntl
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse

TIMEOUT_S = 60
KEYS = {"Enter": 13, "Escape": 27, "Space": 32, "F9": 120}
# The page's progress store as emscripten's IDBFS keeps it: a database named
# after the mount point, one record per file, keyed by its path.
STORE_JS = """
(() => {
  const dir = "/home/web_user/.local/share/horde";
  const open = () => new Promise((resolve, reject) => {
    const request = indexedDB.open(dir, 21);
    request.onupgradeneeded = () => {
      const files = request.result.createObjectStore('FILE_DATA');
      files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  const done = (transaction, value) => new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve(value());
    transaction.onerror = () => reject(transaction.error);
  });
  return {
    put: async (name, base64, record) => {
      const db = await open();
      const t = db.transaction('FILE_DATA', 'readwrite');
      const files = t.objectStore('FILE_DATA');
      const bytes = Uint8Array.from(atob(base64), c => c.charCodeAt(0));
      files.put(record || { timestamp: new Date(), mode: 0o100666, contents: bytes }, dir + '/' + name);
      return done(t, () => true);
    },
    names: async () => {
      const db = await open();
      const t = db.transaction('FILE_DATA', 'readonly');
      const request = t.objectStore('FILE_DATA').getAllKeys();
      return done(t, () => request.result.filter(k => k.startsWith(dir + '/'))
                                         .map(k => k.slice(dir.length + 1)).sort());
    },
  };
})()."""


def high(fd):
    moved = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
    os.close(fd)
    return moved


class Browser:
    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="horde-page-")
        # Chromium reads commands on fd 3 and answers on fd 4; the pipe's ends
        # are moved above those first, so putting them there clobbers none.
        to_chrome_r, self.to_chrome = (high(fd) for fd in os.pipe())
        self.from_chrome, from_chrome_w = (high(fd) for fd in os.pipe())
        self.proc = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox",  # root: no sandbox can start
             "--disable-gpu", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--no-first-run", "--window-size=1280,720",
             "--remote-debugging-pipe", "--user-data-dir=" + self.profile, "about:blank"],
            pass_fds=(3, 4), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            preexec_fn=lambda: (os.dup2(to_chrome_r, 3), os.dup2(from_chrome_w, 4)))
        os.close(to_chrome_r)
        os.close(from_chrome_w)
        self.buffer = b""
        self.next_id = 0
        self.session = None
        self.tabs = []  # [target ID, session ID] of each tab open, in order
        self.metrics = {"width": 1280, "height": 720, "deviceScaleFactor": 1, "mobile": False}
        self.responses = []  # [status, URL] of each response, after netlog
        self.open_tab("about:blank")

    def open_tab(self, url):
        self.session = None
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target, "flatten": True})["sessionId"]
        self.tabs.append([target, self.session])
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride", self.metrics)
        if url != "about:blank":
            self.call("Page.navigate", {"url": url})

    def close_tab(self):
        target = next(t for t, s in self.tabs if s == self.session)
        self.tabs = [t for t in self.tabs if t[0] != target]
        self.session = None
        self.call("Target.closeTarget", {"targetId": target})
        if not self.tabs:
            raise RuntimeError("closetab: no tab is left")
        self.session = self.tabs[0][1]

    def call(self, method, params=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if self.session and not method.startswith("Target."):
            message["sessionId"] = self.session
        os.write(self.to_chrome, json.dumps(message).encode() + b"\0")
        while True:
            reply = self.read()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})

    def read(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_chrome, 1 << 20)
            if not chunk:
                raise RuntimeError("Chromium closed the pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        message = json.loads(message)
        if message.get("method") == "Network.responseReceived":
            response = message["params"]["response"]
            self.responses.append([response["status"], response["url"]])
        return message

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return result.get("result", {}).get("value")

    def await_value(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": True})
        if "exceptionDetails" in result:
            raise RuntimeError(result["exceptionDetails"].get("exception", {}).get(
                "description", result["exceptionDetails"].get("text")))
        return result.get("result", {}).get("value")

    def until(self, expression, what):
        end = time.monotonic() + TIMEOUT_S
        while time.monotonic() < end:
            if self.evaluate(expression):
                return
            time.sleep(0.1)
        raise RuntimeError(f"timed out after {TIMEOUT_S} s waiting for {what}")

    def close(self):
        self.proc.terminate()
        self.proc.wait()
        # Chromium's helpers may still be writing there as they exit.
        shutil.rmtree(self.profile, ignore_errors=True)


def pointer(browser, action):
    """click:X,Y (the mouse) or tap:X,Y (a finger)."""
    name, _, arg = action.partition(":")
    x, y = (float(v) for v in arg.split(","))
    if name == "click":
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            browser.call("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "left",
                "clickCount": 0 if kind == "mouseMoved" else 1})
    else:
        browser.call("Input.dispatchTouchEvent",
                     {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        time.sleep(0.1)
        browser.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def run(url, actions):
    browser = Browser()
    fingers = {}  # finger ID -> its touch point, while down
    try:
        browser.call("Page.navigate", {"url": url})
        for action in actions:
            name, _, arg = action.partition(":")
            if name == "wait":
                time.sleep(int(arg) / 1000)
            elif name == "ready":
                browser.until("document.body && document.body.dataset.ready", "the first frame")
            elif name == "done":
                browser.until("document.body && document.body.dataset.done", "the command's end")
            elif name in ("click", "tap"):
                pointer(browser, action)
            elif name in ("tapon", "clickon"):
                path, _, across = arg.partition("@")
                where = browser.evaluate(
                    f"(t => t && [t.x + t.w * {float(across or 0.5)}, t.y + t.h / 2])"
                    f"(Module.hordeState().targets.find(t => t.path === {json.dumps(path)}))")
                if not where:
                    raise RuntimeError(f"{name}: no control {path!r} a finger could reach")
                pointer(browser, f"{'tap' if name == 'tapon' else 'click'}:{where[0]},{where[1]}")
            elif name == "key":
                code = KEYS.get(arg) or (ord(arg[-1]) if arg.startswith("Key") else None)
                if code is None:
                    raise RuntimeError(f"no key {arg!r}")
                key = {"Enter": "Enter", "Escape": "Escape", "Space": " ", "F9": "F9"}.get(arg, arg[-1].lower())
                for kind in ("keyDown", "keyUp"):
                    browser.call("Input.dispatchKeyEvent", {
                        "type": kind, "code": arg, "key": key, "windowsVirtualKeyCode": code})
                    time.sleep(0.1)
            elif name == "go":
                browser.call("Page.navigate", {"url": urllib.parse.urljoin(url, arg)})
                time.sleep(0.2)
            elif name == "type":
                for letter in arg:
                    code = "Key" + letter.upper() if letter.isalpha() else ""
                    browser.call("Input.dispatchKeyEvent", {
                        "type": "keyDown", "code": code, "key": letter, "text": letter,
                        "windowsVirtualKeyCode": ord(letter.upper())})
                    browser.call("Input.dispatchKeyEvent", {
                        "type": "keyUp", "code": code, "key": letter,
                        "windowsVirtualKeyCode": ord(letter.upper())})
                    time.sleep(0.05)
            elif name == "reload":
                browser.call("Page.reload")
                time.sleep(0.2)
            elif name == "shot":
                data = browser.call("Page.captureScreenshot", {"format": "png"})["data"]
                with open(arg, "wb") as f:
                    f.write(base64.b64decode(data))
            elif name == "output":
                sys.stdout.write(browser.evaluate("document.getElementById('output').textContent"))
            elif name == "dump":
                sys.stdout.write(browser.evaluate("document.getElementById('dump').textContent"))
            elif name == "still":
                browser.until("document.body && document.body.dataset.still", "the still frame")
            elif name == "put":
                stored, _, path = arg.partition("=")
                with open(path, "rb") as f:
                    data = base64.b64encode(f.read()).decode()
                browser.await_value(STORE_JS + f"put({json.dumps(stored)}, {json.dumps(data)})")
            elif name == "putdir":
                record = "{ timestamp: new Date(), mode: 0o40777 }"
                browser.await_value(STORE_JS + f"put({json.dumps(arg)}, '', {record})")
            elif name == "putodd":
                stored, _, path = arg.partition("=")
                with open(path, "rb") as f:
                    data = base64.b64encode(f.read()).decode()
                record = ("{ timestamp: 1234, mode: 0o100666, contents: "
                          f"Uint8Array.from(atob({json.dumps(data)}), c => c.charCodeAt(0)) }}")
                browser.await_value(STORE_JS + f"put({json.dumps(stored)}, '', {record})")
            elif name == "frame-times":
                times = browser.evaluate("Module.frameTimes()")
                sys.stdout.write("".join(f"{a:.3f} {b:.3f}\n" for a, b in times))
            elif name == "first-frame":
                sys.stdout.write(browser.evaluate("document.body.dataset.firstFrameMs") + "\n")
            elif name == "stored":
                names = browser.await_value(STORE_JS + "names()")
                sys.stdout.write("".join(n + "\n" for n in names))
            elif name == "touchscreen":
                browser.call("Emulation.setTouchEmulationEnabled",
                             {"enabled": True, "maxTouchPoints": 5})
            elif name == "init":
                browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": arg})
            elif name == "insert":
                browser.call("Input.insertText", {"text": arg})
            elif name == "print":
                value = browser.evaluate(arg)
                sys.stdout.write((value if isinstance(value, str) else json.dumps(value)) + "\n")
            elif name == "js":
                browser.evaluate(arg)
            elif name == "until":
                browser.until(arg, arg)
            elif name in ("down", "up"):
                finger, _, at = arg.partition(",")
                if name == "down":
                    x, y = (float(v) for v in at.split(","))
                    fingers[finger] = {"x": x, "y": y, "id": int(finger)}
                else:
                    fingers.pop(finger)
                points = list(fingers.values())
                # Each event lists the fingers down after it; those added or gone changed.
                kind = "touchStart" if name == "down" else "touchMove" if points else "touchEnd"
                browser.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})
            elif name == "visibility":
                if arg not in ("hidden", "visible"):
                    raise RuntimeError(f"no visibility {arg!r}")
                browser.evaluate(
                    "for (const [k, v] of [['hidden', %s], ['visibilityState', '%s']])"
                    " Object.defineProperty(document, k, {configurable: true, get: () => v});"
                    " document.dispatchEvent(new Event('visibilitychange'));"
                    % ("true" if arg == "hidden" else "false", arg))
            elif name == "viewport":
                width, height, *kind = arg.split(",")
                mobile = kind == ["mobile"]
                browser.metrics = {"width": int(width), "height": int(height),
                                   "deviceScaleFactor": 3 if mobile else 1, "mobile": mobile}
                if mobile:
                    upright = int(height) > int(width)
                    browser.metrics["screenOrientation"] = {
                        "type": "portraitPrimary" if upright else "landscapePrimary",
                        "angle": 0 if upright else 90}
                browser.call("Emulation.setDeviceMetricsOverride", browser.metrics)
            elif name == "netlog":
                browser.call("Network.enable")
            elif name == "responses":
                sys.stdout.write("".join(f"{status} {where}\n" for status, where in browser.responses))
            elif name == "newtab":
                browser.open_tab(urllib.parse.urljoin(url, arg))
                time.sleep(0.2)
            elif name == "tab":
                browser.session = browser.tabs[int(arg)][1]
            elif name == "closetab":
                browser.close_tab()
                time.sleep(0.2)
            elif name == "sh":
                if subprocess.run(["sh", "-c", arg]).returncode != 0:
                    raise RuntimeError(f"sh: {arg!r} failed")
            elif name == "compose":
                browser.call("Input.imeSetComposition", {
                    "text": arg, "selectionStart": len(arg), "selectionEnd": len(arg)})
            else:
                raise RuntimeError(f"no action {name!r}")
    finally:
        browser.close()


def main():
    if len(sys.argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        run(sys.argv[1], sys.argv[2:])
    except (RuntimeError, ValueError, OSError) as e:
        sys.stderr.write(f"page-driver: {e}\n")
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
