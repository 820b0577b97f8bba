"""The reader in headless Chromium: the canvas against the native shots,
keys, pointer and touch, saves across reloads, printing, quitting, errors."""

import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from support import CONVERT, WEB_FILES, PageTest, fresh_issue, native_run, rgb_of_png

# Chromium's modifier bits in Input.dispatchKeyEvent.
ALT, CTRL, SHIFT = 1, 2, 8


def cell(column, row, cell_width=9):
    """The middle of a text cell in canvas pixels (scale 1)."""
    return (column - 1) * cell_width + cell_width // 2, (row - 1) * 16 + 8


class Screens(PageTest):
    """The canvas (embed=1&scale=1) equals the headless shot pixel for pixel."""

    def test_the_start_up_questions(self):
        # What blinks is drawn by a worker of the page, or, in a browser
        # without one that can draw or where the worker fails, by an
        # animation of the page.
        failing = ("const Real = window.Worker; window.Worker = function () { return new Real("
                   "'data:text/javascript,onmessage = (e) => { if (e.data.phases) throw 0; };'); };")
        for painter, hide in (("worker", ""),
                              ("strip", "delete window.OffscreenCanvas;"),
                              ("strip", failing)):
            with self.subTest(painter=painter, hide=hide):
                script = self.browser.call("Page.addScriptToEvaluateOnNewDocument",
                                           source=hide)["identifier"]
                try:
                    self.open("embed=1&scale=1&seed=7")
                finally:
                    self.browser.call("Page.removeScriptToEvaluateOnNewDocument",
                                      identifier=script)
                self.browser.wait_for("document.getElementById('blink').dataset.painter === '%s'"
                                      % painter)
                self.assertCanvasEqualsShot(self.native_shot("", options=["--seed=7"]),
                                            "first-question-" + painter)
                # The question's cursor blinks at the VGA's rate: its cell
                # alone changes, drawn without waking the reader.
                waits = self.browser.evaluate("Module.page.state.waits")
                self.assertBlinks(self.canvas)
                self.assertEqual(self.browser.evaluate("Module.page.state.waits"), waits)
                # The cursor moves with the next question, and what blinks follows.
                self.type("S")
                self.assertCanvasEqualsShot(self.native_shot("'S'", options=["--seed=7"]),
                                            "second-question-" + painter)
                self.type("N")
                self.assertCanvasEqualsShot(self.native_shot("'S' 'N'", options=["--seed=7"]),
                                            "top-menu-" + painter)

    def test_an_article_and_its_end(self):
        self.open("embed=1&scale=1&args=S+N")
        self.press("Enter")
        self.assertCanvasEqualsShot(self.native_shot("Enter", args=["S", "N"]), "article")
        self.press("End")
        self.assertCanvasEqualsShot(self.native_shot("Enter End", args=["S", "N"]), "article-end")

    def test_the_title_picture_after_its_fade_in(self):
        self.open("embed=1&scale=1&args=S+V&seed=7")
        self.assertCanvasEqualsShot(self.native_shot("", args=["S", "V"], options=["--seed=7"]),
                                    "title-picture")

    def test_a_picture_fills_the_text_frame_at_scale_two_and_in_four_thirds(self):
        # The headless shot's 320x200 through the frontends' derivation: the
        # text's 720x400 frame, no border; doubled by the browser at scale 2;
        # in 4:3 the canvas is 720x540 with every line equally high.
        title = self.native_shot("", args=["S", "V"], options=["--seed=7"])
        menu = self.native_shot("", args=["S", "N"])
        try:
            self.browser.resize(1440, 800)
            self.open("embed=1&scale=2&args=S+V&seed=7")
            self.assertCanvasEqualsShot(title, "title-picture-scale-2", width=1440, height=800)
            self.browser.resize(720, 540)
            self.open("embed=1&scale=1&args=S+V&seed=7&aspect=4:3")
            self.assertCanvasEqualsShot(title, "title-picture-4-3", width=720, height=540)
            self.open("embed=1&scale=1&args=S+N&aspect=4:3")
            self.assertCanvasEqualsShot(menu, "top-menu-4-3", width=720, height=540)
        finally:
            self.browser.resize(720, 400)

    def test_the_appearance_editor(self):
        self.open("embed=1&scale=1&args=S+N")
        for key in ("ArrowUp", "ArrowUp", "Enter", "ArrowDown", "Enter"):
            self.press(key)
        self.assertCanvasEqualsShot(self.native_shot("Up Up Enter Down Enter", args=["S", "N"]),
                                    "editor")

    def test_eight_dot_cells(self):
        self.open("embed=1&scale=1&args=S+N&cell-width=8")
        shot = self.native_shot("", args=["S", "N"], options=["--cell-width=8"])
        self.assertCanvasEqualsShot(shot, "cell-width-8", width=640)

    def test_the_monochrome_adapter(self):
        self.open("embed=1&scale=1&args=M+N&adapter=mono")
        self.press("Enter")
        shot = self.native_shot("Enter", args=["M", "N"], options=["--adapter=mono"])
        self.assertCanvasEqualsShot(shot, "mono-article")


class Layout(PageTest):
    """Whole-number scales that fill the window, 4:3, the command line's errors."""

    def size(self):
        return self.browser.evaluate("[canvas.style.width, canvas.style.height]")

    def test_scales_and_aspect(self):
        self.browser.resize(1600, 1200)
        try:
            self.open("embed=1&args=S+N&aspect=4:3")
            self.assertEqual(self.size(), ["1440px", "1080px"])
            self.open("embed=1&args=S+N&scale=3")
            self.assertEqual(self.size(), ["2160px", "1200px"])
            # 2x would lose a fifth of the room: 2.5x, sharp, fills the width.
            self.open("embed=1&args=S+N&cell-width=8")
            self.assertEqual(self.size(), ["1600px", "1000px"])
        finally:
            self.browser.resize(720, 400)

    def test_the_pointer_in_driver_units_at_any_scale(self):
        self.browser.resize(1440, 800)
        try:
            self.open("embed=1&args=S+N&scale=2")
            x, y = cell(40, 12)
            self.browser.mouse("mousePressed", 2 * x, 2 * y, "left", 1)
            self.browser.mouse("mouseReleased", 2 * x, 2 * y, "left", 0)
            self.settle()
            screenshot = self.browser.screenshot(1440, 800)
        finally:
            self.browser.resize(720, 400)
        halved = subprocess.run([CONVERT, "png:-", "-sample", "50%", "png:-"], input=screenshot,
                                capture_output=True, check=True).stdout
        self.assertEqual(rgb_of_png(halved),
                         rgb_of_png(self.native_shot("click 40 12", args=["S", "N"])))

    def test_a_wrong_option_is_the_command_lines_message(self):
        self.browser.navigate(self.server.url + "read/index.html?seed=never")
        self.browser.wait_for("document.getElementById('message').textContent"
                              ".includes('--seed must be a number')")


class Input(PageTest):
    """Keys and the mouse drive the page as a script drives the headless reader."""

    def test_keys_and_clicks(self):
        self.open("embed=1&scale=1&args=S+N")
        self.press("ArrowDown")
        self.press("ArrowDown")
        x, y = cell(40, 10)
        self.browser.mouse("mouseMoved", x, y)
        self.browser.mouse("mousePressed", x, y, "left", 1)
        self.browser.mouse("mouseReleased", x, y, "left", 0)
        self.settle()
        self.assertCanvasEqualsShot(self.native_shot("Down Down click 40 10", args=["S", "N"]),
                                    "clicked-entry")
        self.browser.mouse("mousePressed", x, y, "right", 2)
        self.browser.mouse("mouseReleased", x, y, "right", 0)
        self.settle()
        shot = self.native_shot("Down Down click 40 10 rclick 40 10", args=["S", "N"])
        self.assertCanvasEqualsShot(shot, "right-click-back")

    def test_the_page_takes_the_readers_keys_and_leaves_the_browser_its_own(self):
        self.open("embed=1&scale=1&args=S+N")
        # Listened to after the page's own handler: whether it kept the key.
        self.browser.evaluate("window.kept = []; document.addEventListener('keydown',"
                              " (e) => kept.push([e.key, e.defaultPrevented]))")
        self.press("F11")
        self.press("ArrowDown")
        self.press("F3", CTRL)
        self.browser.key("l", code="KeyL", text="l", modifiers=CTRL)
        self.settle()
        self.assertEqual(self.browser.evaluate("kept"),
                         [["F11", False], ["ArrowDown", True], ["F3", True], ["l", False]])

    def test_end_leaves_the_closing_screen(self):
        self.open("args=S+N")
        self.press("End")
        self.press("Enter")
        self.browser.wait_for("Module.page.state.ended === 0")
        text = self.browser.evaluate("document.getElementById('message').innerText")
        self.assertIn("Start again", text)


class Saves(PageTest):
    """ZARA10.KJL and ZARA10.CFG in IndexedDB, across reloads."""

    def test_a_bookmark_survives_a_reload(self):
        self.open("embed=1&scale=1&args=S+N")
        for key in ("Enter", "PageDown", "ArrowDown"):
            self.press(key)
        self.press("F3", CTRL)
        self.browser.reload()  # the tab's quit request: the shutdown saves the bookmarks
        self.settle()
        self.press("F3", ALT)
        issue = fresh_issue(os.path.join(self.work, "bookmark"))
        first = native_run(issue, "Enter PgDn Down Ctrl-F3", args=["S", "N"])
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertCanvasEqualsShot(self.shot_in(issue, "Alt-F3", ["S", "N"]), "bookmark")

    def test_a_reload_during_a_fade_keeps_the_bookmark(self):
        self.open("embed=1&scale=1&args=S+V&seed=7")
        for key in ("Enter", "Enter", "PageDown", "ArrowDown"):  # past the title picture
            self.press(key)
        self.press("F3", CTRL)
        self.press("Escape")
        for key in ("ArrowDown", "ArrowDown", "ArrowDown", "Enter"):
            self.press(key)
        # A picture fades in; the reload comes at once, while the reader is
        # fetching or fading it (between two steps of a fade it sleeps, so
        # the page's waiting flag tells nothing here).
        self.browser.key("Enter")
        self.browser.reload()
        self.settle()
        self.press("Enter")
        self.press("F3", ALT)
        issue = fresh_issue(os.path.join(self.work, "fade"))
        first = native_run(issue, "Enter Enter PgDn Down Ctrl-F3", ["S", "V"], ["--seed=7"])
        self.assertEqual(first.returncode, 0, first.stderr)
        self.assertCanvasEqualsShot(self.shot_in(issue, "Enter Alt-F3", ["S", "V"], ["--seed=7"]),
                                    "bookmark-after-fade")

    def test_saved_settings_survive_a_reload(self):
        # Left-aligned menus, then "Beállítások elmentése".
        self.open("embed=1&scale=1&args=S+N")
        for key in ("ArrowUp", "ArrowUp", "Enter", "Enter", "ArrowDown", "Enter", "ArrowDown",
                    "ArrowDown", "ArrowDown", "Enter"):
            self.press(key)
        self.browser.reload()
        self.settle()
        issue = fresh_issue(os.path.join(self.work, "settings"))
        first = native_run(issue, "Up Up Enter Enter Down Enter Down Down Down Enter",
                           args=["S", "N"])
        self.assertEqual(first.returncode, 0, first.stderr)
        # Without switches: the settings file decides, no questions, and the
        # reload comes back to the entry it was on.
        self.assertEqual(self.browser.evaluate("location.hash"), "#menu=10&entry=89")
        self.assertCanvasEqualsShot(self.shot_in(issue, "", [], ["--menu=10", "--entry=89"]),
                                    "saved-settings")

    def shot_in(self, issue, script, args, options=()):
        shot = os.path.join(self.work, "shot-in.png")
        result = native_run(issue, script + "\nshot '%s'\n" % shot, args, options)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(shot, "rb") as f:
            return f.read()


class Printing(PageTest):
    """An article printed: its bytes as LPT1.PRN, as the native printer gets them."""

    def test_the_download_holds_the_printers_bytes(self):
        self.open("embed=1&scale=1&args=S+N")
        self.press("Enter")
        self.type("P")
        self.press("Escape")
        raw = self.download("print-raw")
        text = self.download("print-text")
        issue = fresh_issue(os.path.join(self.work, "print"))
        result = native_run(issue, "Enter 'P' Esc", args=["S", "N"])
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(issue, "LPT1.PRN"), "rb") as f:
            self.assertEqual(raw, f.read())
        self.assertEqual(self.browser.evaluate("document.getElementById('print-raw').download"),
                         "LPT1.PRN")
        # The text is what --printer-encoding=utf-8 writes.
        utf8 = os.path.join(issue, "utf8.txt")
        result = native_run(issue, "Enter 'P' Esc", ["S", "N"],
                            ["--printer=" + utf8, "--printer-encoding=utf-8"])
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(utf8, "rb") as f:
            self.assertEqual(text, f.read())
        self.assertIn("Üdvözlünk a Kvarn Ultra X. lemezén!", text.decode("utf-8"))

    def test_printing_where_it_is_not_allowed_rings_the_bell(self):
        self.open("embed=1&scale=1&args=S+N")
        self.browser.evaluate("window.tones = []; const start = OscillatorNode.prototype.start;"
                              " OscillatorNode.prototype.start = function (...a) {"
                              " tones.push(this.frequency.value); return start.apply(this, a); }")
        for key in ("ArrowDown", "ArrowDown", "Enter", "Enter"):
            self.press(key)
        self.type("P")
        self.browser.wait_for("tones.length > 0", 5)
        self.assertEqual(self.browser.evaluate("tones"), [896])

    def download(self, link):
        data = self.browser.evaluate(
            "fetch(document.getElementById('%s').href).then(r => r.arrayBuffer()).then(b =>"
            " btoa(String.fromCharCode(...new Uint8Array(b))))" % link, await_promise=True)
        return base64.b64decode(data)


class Missing(PageTest):
    """Files that do not come behave as missing files do natively; no issue, a message."""

    def test_a_missing_article_and_picture(self):
        os.remove(os.path.join(self.read, "DAT", "BEVEZET.DAT"))
        for name in os.listdir(os.path.join(self.read, "GFX")):
            os.remove(os.path.join(self.read, "GFX", name))
        self.open("embed=1&scale=1&args=S+V&seed=7")
        native = self.native_without(["DAT/BEVEZET.DAT", "GFX"], "", ["S", "V"])
        self.assertCanvasEqualsShot(native, "no-title-picture")
        notice = self.browser.evaluate("document.getElementById('notice').textContent")
        self.assertIn("GFX\\", notice)
        advice = self.browser.evaluate("document.getElementById('advice').textContent")
        self.assertRegex(advice, r"^GFX\\\S+ is missing from the published issue")
        self.press("Enter")
        native = self.native_without(["DAT/BEVEZET.DAT", "GFX"], "Enter", ["S", "V"])
        self.assertCanvasEqualsShot(native, "missing-article")

    def test_an_unreachable_issue_says_what_to_do(self):
        # The build's own page, which fetches its script, program and list
        # (the published one carries them).
        shutil.copy(os.path.join(WEB_FILES, "index.html"), os.path.join(self.read, "build.html"))
        os.rename(os.path.join(self.read, "manifest.json"), os.path.join(self.read, "gone.json"))
        try:
            self.browser.navigate(self.server.url + "read/build.html")
            self.browser.wait_for("document.getElementById('message').innerText"
                                  ".includes('manifest.json) could not be loaded (HTTP 404)')")
            self.assertIn("Try again", self.browser.evaluate(
                "document.getElementById('message').innerText"))
        finally:
            os.rename(os.path.join(self.read, "gone.json"), os.path.join(self.read, "manifest.json"))
        # Without the program: a sentence, not the toolchain's abort. (The
        # browser's cache, which may still hold the program, is left out.)
        os.rename(os.path.join(self.read, "zara10.wasm"), os.path.join(self.read, "gone.wasm"))
        try:
            self.browser.call("Network.enable")
            self.browser.call("Network.setCacheDisabled", cacheDisabled=True)
            self.browser.navigate(self.server.url + "read/build.html")
            self.browser.wait_for("document.getElementById('message').innerText"
                                  ".includes('(zara10.wasm) could not be loaded (HTTP 404)')")
        finally:
            self.browser.call("Network.setCacheDisabled", cacheDisabled=False)
            os.rename(os.path.join(self.read, "gone.wasm"), os.path.join(self.read, "zara10.wasm"))

    def native_without(self, paths, script, args):
        issue = fresh_issue(os.path.join(self.work, "without-%d" % len(os.listdir(self.work))))
        for path in paths:
            target = os.path.join(issue, path)
            shutil.rmtree(target) if os.path.isdir(target) else os.remove(target)
        shot = os.path.join(issue, "shot.png")
        result = native_run(issue, script + "\nshot '%s'\n" % shot, args, ["--seed=7"])
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(shot, "rb") as f:
            return f.read()


class Touch(PageTest):
    """Chromium's touch emulation: a tap opens an entry, a long press leaves the viewer."""

    def test_tap_and_long_press(self):
        self.browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        self.open("embed=1&scale=1&args=S+N")
        x, y = cell(40, 10)
        self.browser.touch("touchStart", x, y)
        self.browser.touch("touchEnd")
        self.settle()
        self.assertCanvasEqualsShot(self.native_shot("click 40 10", args=["S", "N"]), "tap")
        self.browser.touch("touchStart", x, y)
        time.sleep(0.8)
        self.browser.touch("touchEnd")
        self.settle()
        self.assertCanvasEqualsShot(self.native_shot("click 40 10 rclick 40 10", args=["S", "N"]),
                                    "long-press")

    def test_a_finger_that_rests_before_lifting_does_not_flick(self):
        """Ten lines dragged up an article: a lift on the move runs on, a
        lift after a rest moves the ten lines alone."""
        self.browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        for rest, flicks in ((0, True), (0.3, False)):
            with self.subTest(rest=rest):
                self.open("embed=1&scale=1&args=S+N")
                self.press("Enter")  # "Begin", an article of more than 100 lines
                x, y = cell(40, 20)
                self.browser.touch("touchStart", x, y)
                for step in range(1, 11):  # 16 px a line at scale 1
                    self.browser.call("Input.dispatchTouchEvent", type="touchMove",
                                      touchPoints=[{"x": x, "y": y - 16 * step}])
                    time.sleep(0.016)
                time.sleep(rest)
                self.browser.touch("touchEnd")
                self.browser.wait_for("Module.page.gesturesDone()")
                self.settle()
                sent = self.browser.evaluate("Module.page.gestureKeys.length")
                if flicks:
                    self.assertGreater(sent, 10)
                else:
                    self.assertEqual(sent, 10)


class Install(unittest.TestCase):
    """An install puts the browser build where the installed tool finds it."""

    def test_the_installed_tool_exports_the_installed_browser_build(self):
        with tempfile.TemporaryDirectory() as prefix:
            # As cmake --install, but writing nothing into either build.
            script = os.path.join(os.path.dirname(__file__), "..", "support", "install_outside.cmake")
            for build in (os.environ["ZARA10_BUILD_DIR"], os.path.dirname(WEB_FILES)):
                with tempfile.TemporaryDirectory() as stage:
                    subprocess.run([os.environ["ZARA10_CMAKE"], "-DBUILD=" + build, "-DSTAGE=" + stage,
                                    "-DPREFIX=" + prefix, "-P", script], check=True, stdout=subprocess.DEVNULL)
            out = os.path.join(prefix, "out")
            subprocess.run([os.path.join(prefix, "bin", "zara10-tool"), "export", "--web",
                            os.path.join(prefix, "share", "zara10", "issue"), out], check=True)
            for name in ("zara10.js", "zara10.wasm"):
                with open(os.path.join(WEB_FILES, name), "rb") as built, \
                        open(os.path.join(out, "read", name), "rb") as exported:
                    self.assertEqual(built.read(), exported.read(), name)


if __name__ == "__main__":
    unittest.main(argv=sys.argv)
