"""Headless Firefox driven through WebDriver BiDi (its remote protocol):
enough for the browser tests to open a page, press keys and look at it."""

import base64
import json
import shutil
import socket
import subprocess
import tempfile
import time

import websocket

from browser import stop_browser

FIREFOX = shutil.which("firefox-esr") or "/usr/bin/firefox-esr"


def _free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Firefox:
    """One headless Firefox with one page."""

    def __init__(self, width=720, height=400, profile=None):
        """profile: a folder of an earlier Firefox's (see end), taken on."""
        self.profile = profile or tempfile.mkdtemp(prefix="zara10-firefox-")
        port = _free_port()
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=%d" % port],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while True:
            try:
                self.socket = websocket.create_connection("ws://127.0.0.1:%d/session" % port,
                                                          timeout=60, suppress_origin=True)
                break
            except OSError:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    self.close()
                    raise RuntimeError("firefox did not open its remote port")
                time.sleep(0.1)
        self.next_id = 0
        self.call("session.new", capabilities={})
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]
        self.call("browsingContext.setViewport", context=self.context,
                  viewport={"width": width, "height": height})

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == self.next_id:
                if message.get("type") == "error":
                    raise RuntimeError("%s: %s" % (method, message))
                return message["result"]

    def navigate(self, url):
        self.call("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def evaluate(self, expression):
        result = self.call("script.evaluate", expression=expression, awaitPromise=True,
                           target={"context": self.context})
        if result.get("type") == "exception":
            raise RuntimeError("page: %s" % result.get("exceptionDetails"))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                if self.evaluate(expression):
                    return
            except RuntimeError:
                pass
            time.sleep(0.05)
        raise AssertionError("timed out waiting for: %s" % expression)

    # WebDriver's codes of the keys the tests press.
    KEYS = {"Enter": "\ue007", "PageDown": "\ue00f", "F3": "\ue033", "Control": "\ue009",
            "Alt": "\ue00a"}

    def key(self, key, modifiers=()):
        """Presses key (with modifiers held) on the focused element."""
        held = [self.KEYS[name] for name in modifiers]
        actions = ([{"type": "keyDown", "value": value} for value in held] +
                   [{"type": "keyDown", "value": self.KEYS.get(key, key)},
                    {"type": "keyUp", "value": self.KEYS.get(key, key)}] +
                   [{"type": "keyUp", "value": value} for value in reversed(held)])
        self.call("input.performActions", context=self.context,
                  actions=[{"type": "key", "id": "keyboard", "actions": actions}])

    def screenshot(self, width, height):
        result = self.call("browsingContext.captureScreenshot", context=self.context,
                           clip={"type": "box", "x": 0, "y": 0, "width": width, "height": height})
        return base64.b64decode(result["data"])

    def end(self, signal):
        """Ends Firefox by a signal, leaving its profile (see Browser.end)."""
        self.socket.close()
        self.socket = None
        self.process.send_signal(signal)
        self.process.wait(30)
        return self.profile

    def close(self):
        try:
            if getattr(self, "socket", None):
                self.socket.close()
        finally:
            stop_browser(self.process, self.profile)
