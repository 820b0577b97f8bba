"""What the browser tests share: the reader exported for the web and served,
a headless Chromium on it, and the native headless reader's shots of the
same states to compare the canvas with."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from browser import Browser, Server

WEB_FILES = os.environ["ZARA10_WEB_FILES"]    # the browser build
ZARA10 = os.environ["ZARA10_BINARY"]          # the native reader
TOOL = os.environ["ZARA10_TOOL"]
ISSUE = os.environ["ZARA10_SAMPLE_ISSUE"]
CONVERT = "/usr/bin/convert-im6.q16"
PRESENT_SHOT = os.environ["PRESENT_SHOT"]  # a shot as the page presents it
FAILURES = os.environ.get("ZARA10_WEB_FAILURES", "")


def fresh_issue(into):
    """The sample issue's DAT and GFX, without what a reader left beside them."""
    os.makedirs(into, exist_ok=True)
    for folder in ("DAT", "GFX"):
        shutil.copytree(os.path.join(ISSUE, folder), os.path.join(into, folder))
    return into


def export_reader(out):
    subprocess.run([TOOL, "export", "--web", "--web-files", WEB_FILES, fresh_issue(out + "-issue"),
                    out], check=True, stderr=subprocess.DEVNULL)
    return os.path.join(out, "read")


def native_run(issue, script, args=(), options=()):
    """Runs the native reader headless on a script; returns its result."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(script)
    try:
        return subprocess.run([ZARA10, *args, "--frontend=headless", "--script=" + f.name,
                               "--issue=" + issue, *options],
                              capture_output=True, timeout=60)
    finally:
        os.unlink(f.name)


def rgb_of_png(png, width=720, height=400, cell_width=None):
    """The pixels of a PNG (a shot or a screenshot) as the page shows them at
    width x height: a shot of another size (mode 13h's 320x200, or a frame
    shown larger) goes through the frontends' one derivation (present_shot)."""
    rgb = subprocess.run([CONVERT, "png:-", "-depth", "8", "rgb:-"], input=png,
                         capture_output=True, check=True).stdout
    shot_width, shot_height = png_size(png)
    if (shot_width, shot_height) == (width, height):
        return rgb
    if cell_width is None:
        cell_width = 8 if width == 640 else 9
    return subprocess.run([PRESENT_SHOT, str(shot_width), str(shot_height), str(cell_width),
                           str(width), str(height)], input=rgb, capture_output=True,
                          check=True).stdout


def png_size(png):
    return int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")


class PageTest(unittest.TestCase):
    """A served export of the sample issue and a browser per test class."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="zara10-web-")
        cls.read = export_reader(os.path.join(cls.work, "export"))
        cls.server = Server(os.path.dirname(cls.read))
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def open(self, query="", page="read/index.html"):
        self.browser.navigate(self.server.url + page + ("?" + query if query else ""))
        self.settle()

    def settle(self, timeout=20):
        """Until the reader waits for input with nothing left to do."""
        self.browser.wait_for("typeof Module !== 'undefined' && Module.page &&"
                              " (Module.page.state.waiting || Module.page.state.ended !== null)",
                              timeout)

    def type(self, text):
        for ch in text:
            code = "Key" + ch.upper() if ch.isalpha() and ch.isascii() else ""
            self.browser.key(ch, code=code, text=ch)
            self.settle()

    def press(self, key, modifiers=0, code=None):
        self.browser.key(key, code=code, modifiers=modifiers)
        self.settle()

    def canvas(self, width=720, height=400):
        return self.browser.screenshot(width, height)

    def assertCanvasEqualsShot(self, shot_png, name, width=720, height=400, cell_width=None):
        """A shot is the visible phase of the cursor and of blinking cells;
        the canvas blinks, so it must show the shot within a blink cycle."""
        expected = rgb_of_png(shot_png, width, height, cell_width)
        deadline = time.monotonic() + 1.0
        while True:
            screenshot = self.canvas(width, height)
            actual = rgb_of_png(screenshot, width, height)
            if actual == expected or time.monotonic() > deadline:
                break
            time.sleep(0.03)
        if expected != actual and FAILURES:
            os.makedirs(FAILURES, exist_ok=True)
            with open(os.path.join(FAILURES, name + "-shot.png"), "wb") as f:
                f.write(shot_png)
            with open(os.path.join(FAILURES, name + "-canvas.png"), "wb") as f:
                f.write(screenshot)
        differing = sum(1 for i in range(0, min(len(expected), len(actual)), 3)
                        if expected[i:i + 3] != actual[i:i + 3])
        self.assertEqual(len(expected), len(actual), name + ": sizes differ")
        self.assertEqual(differing, 0, name + ": %d pixels differ from the shot" % differing)

    def assertBlinks(self, screenshot, what="the cursor"):
        """What screenshot() shows changes within a blink cycle."""
        shown, deadline = screenshot(), time.monotonic() + 1.0
        while screenshot() == shown and time.monotonic() < deadline:
            time.sleep(0.02)
        self.assertLess(time.monotonic(), deadline, what + " does not blink")

    def native_shot(self, script, args=(), options=()):
        """The shot the native headless reader takes after script."""
        issue = fresh_issue(tempfile.mkdtemp(dir=self.work))
        shot = os.path.join(self.work, "shot-%d.png" % id(script))
        result = native_run(issue, script + "\nshot '%s'\n" % shot, args, options)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(shot, "rb") as f:
            return f.read()
