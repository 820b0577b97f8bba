"""Headless Chromium driven through the DevTools protocol, and a loopback
web server: what the browser tests and benchmarks of the page need."""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.parse
import urllib.request

import websocket

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"


class Server:
    """Serves a folder on 127.0.0.1 on a free port, in a thread.

    hang: paths (below the root, or a folder ending in "/") whose requests
    are never answered, until the server closes. precompressed: FILE.br or
    FILE.gz is sent in place of FILE to a browser that takes it, as a
    server set up for precompressed files does."""

    def __init__(self, root, hang=(), precompressed=False):
        self.closing = threading.Event()
        handler = functools.partial(_QuietHandler, directory=root)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.httpd.hang = tuple(hang)
        self.httpd.precompressed = precompressed
        self.httpd.closing = self.closing
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]

    def close(self):
        self.closing.set()
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # keep-alive, as any real server does
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = urllib.parse.unquote(self.path.split("?")[0]).lstrip("/")
        if any(path == h or (h.endswith("/") and path.startswith(h)) for h in self.server.hang):
            self.server.closing.wait(120)
            self.close_connection = True
            return
        if self.server.precompressed:
            accepted = self.headers.get("Accept-Encoding", "")
            for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
                packed = self.translate_path(self.path) + suffix
                if encoding in accepted and os.path.isfile(packed):
                    with open(packed, "rb") as f:
                        body = f.read()
                    self.send_response(200)
                    self.send_header("Content-Type", self.guess_type(self.path.split("?")[0]))
                    self.send_header("Content-Encoding", encoding)
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    return
        super().do_GET()


def stop_browser(process, profile):
    """Ends a browser's process (killed if it does not go) and removes its profile."""
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    shutil.rmtree(profile, ignore_errors=True)


class Browser:
    """One headless Chromium with one page, spoken to over its DevTools socket."""

    def __init__(self, width=720, height=400, extra_flags=(), profile=None):
        """profile: a folder of an earlier Browser's (see end), taken on."""
        self.profile = profile or tempfile.mkdtemp(prefix="zara10-chromium-")
        try:  # the port of the browser that had the profile before
            os.remove(os.path.join(self.profile, "DevToolsActivePort"))
        except FileNotFoundError:
            pass
        flags = [
            "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
            "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--force-device-scale-factor=1",
            "--force-color-profile=srgb", "--user-data-dir=" + self.profile,
            "--remote-debugging-port=0", "--window-size=%d,%d" % (width, height),
            "--autoplay-policy=user-gesture-required",
        ]
        # Chromium's sandbox refuses to run as root; only then it goes.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen(
            [CHROMIUM, *flags, *extra_flags, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.port = self._debugging_port()
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port))
        page = next(t for t in targets if t["type"] == "page")
        self._attach(page, width, height)

    def _attach(self, page, width, height):
        self.target = page["id"]
        self.socket = websocket.create_connection(page["webSocketDebuggerUrl"],
                                                  timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.resize(width, height)

    def open_tab(self, width=720, height=400):
        """A second page in the same browser (same profile, same storage),
        spoken to as this one is; close() closes only the tab."""
        request = urllib.request.Request("http://127.0.0.1:%d/json/new?about:blank" % self.port,
                                         method="PUT")
        page = json.load(urllib.request.urlopen(request))
        tab = Browser.__new__(Browser)
        tab.profile, tab.process, tab.port = self.profile, None, self.port
        tab._attach(page, width, height)
        return tab

    def resize(self, width, height, touch=False):
        """The page's viewport in CSS pixels, one device pixel each."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=touch)

    def _debugging_port(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("chromium ended at start (exit %d)" % self.process.returncode)
            try:
                with open(port_file) as f:
                    return int(f.readline())
            except (OSError, ValueError):
                time.sleep(0.05)
        raise RuntimeError("chromium did not open its DevTools port")

    def close(self):
        if self.process is None:  # a tab of open_tab
            self.socket.close()
            urllib.request.urlopen("http://127.0.0.1:%d/json/close/%s" % (self.port, self.target))
            return
        try:
            self.socket.close()
        finally:
            stop_browser(self.process, self.profile)

    def end(self, signal):
        """Ends the browser by a signal (SIGKILL: a crash or a power cut
        as far as the page can tell; SIGTERM: a desktop's logout), leaving
        its profile for a Browser started on it next."""
        self.socket.close()
        self.process.send_signal(signal)
        self.process.wait(30)
        return self.profile

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # --- the protocol ------------------------------------------------------

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def evaluate(self, expression, await_promise=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            raise RuntimeError("page: %s" % result["exceptionDetails"])
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20):
        """Until expression is true; while a page loads it may also throw."""
        deadline = time.monotonic() + timeout
        error = None
        while time.monotonic() < deadline:
            try:
                if self.evaluate(expression):
                    return
            except RuntimeError as thrown:
                error = thrown
            time.sleep(0.02)
        raise AssertionError("timed out waiting for: %s (%s)" % (expression, error))

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def reload(self):
        self.call("Page.reload")

    def screenshot(self, width, height):
        """The top-left width x height of the page as PNG bytes."""
        result = self.call("Page.captureScreenshot", format="png",
                           clip={"x": 0, "y": 0, "width": width, "height": height, "scale": 1})
        return base64.b64decode(result["data"])

    # --- input ---------------------------------------------------------------

    def key(self, key, code=None, text=None, modifiers=0, key_code=0):
        """A key pressed and released; text for keys that type."""
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key,
                "code": code or key, "modifiers": modifiers,
                "windowsVirtualKeyCode": key_code}
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code or key,
                  modifiers=modifiers, windowsVirtualKeyCode=key_code)

    def mouse(self, kind, x, y, button="none", buttons=0):
        self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                  buttons=buttons, clickCount=1 if kind != "mouseMoved" else 0)

    def touch(self, kind, x=0, y=0):
        points = [] if kind in ("touchEnd", "touchCancel") else [{"x": x, "y": y}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)
