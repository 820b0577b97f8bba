"""The page for everyone: a phone with only a touch screen, a screen
reader, the browser's own keys, any window size. The touch journey is
checked against the native headless reader given the same keys."""

import os
import re
import subprocess
import sys
import time
import unittest

from axe import describe, violations
from support import CONVERT, FAILURES, PageTest, fresh_issue, native_run, rgb_of_png

SHIFT, CTRL = 8, 2  # Chromium's modifier bits in Input.dispatchKeyEvent


class PhonePage(PageTest):
    """The page as a phone shows it: 390x844 CSS pixels at device scale 3,
    touch only."""

    def phone(self, width=390, height=844):
        self.browser.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                          deviceScaleFactor=3, mobile=True)
        self.browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def tearDown(self):
        self.browser.call("Emulation.setTouchEmulationEnabled", enabled=False)
        self.browser.resize(720, 400)

    def centre(self, script):
        """The middle of the element script finds, in CSS pixels."""
        box = self.browser.evaluate("(() => { const e = %s; if (!e) return null;"
                                    " const b = e.getBoundingClientRect();"
                                    " return [b.x + b.width / 2, b.y + b.height / 2]; })()" % script)
        self.assertIsNotNone(box, script)
        return box

    def tap_at(self, x, y):
        self.browser.touch("touchStart", x, y)
        self.browser.touch("touchEnd")
        self.browser.wait_for("Module.page.state.ended !== null || Module.page.gesturesDone()")
        self.settle()

    def tap(self, label):
        """A tap on the on-screen key, answer or page button whose text is
        label, until the browser has clicked it (a click comes after the
        touch, and what it changes may move the other buttons)."""
        button = ("[...document.querySelectorAll('#keys button, #choices button, #bar button,"
                  " #reading-view button')].find((b) => b.textContent === %r && b.offsetParent)"
                  % label)
        self.browser.evaluate("window.clicked = 0; document.addEventListener('click',"
                              " () => { clicked++; }, { capture: true, once: true })")
        self.tap_at(*self.centre(button))
        self.browser.wait_for("clicked > 0 || Module.page.state.ended !== null")
        self.settle()

    def tap_cell(self, column, row):
        box = self.browser.evaluate("(() => { const b = canvas.getBoundingClientRect();"
                                    " return [b.x, b.y, b.width, b.height]; })()")
        self.tap_at(box[0] + (column - 0.5) * box[2] / 80, box[1] + (row - 0.5) * box[3] / 25)

    def swipe_up(self, steps=12, on="canvas", up=True):
        """A finger drawn up the canvas (or another element, or down it) and
        let go: it runs on and stops."""
        x, y = self.centre(on)
        distance = self.browser.evaluate("(%s).getBoundingClientRect().height" % on) * 0.8
        if not up:
            distance = -distance
        y += distance / 2
        self.browser.touch("touchStart", x, y)
        for step in range(1, steps + 1):
            self.browser.call("Input.dispatchTouchEvent", type="touchMove",
                              touchPoints=[{"x": x, "y": y - distance * step / steps}])
            time.sleep(0.016)
        self.browser.touch("touchEnd")
        self.browser.wait_for("Module.page.gesturesDone()", 20)
        self.settle()

    def scrolling_stopped(self, element):
        """Until what a flick set going in element has stopped, and the
        reader stands where it shows."""
        position, still = None, 0
        deadline = time.monotonic() + 10
        while still < 6 and time.monotonic() < deadline:
            now = self.browser.evaluate("(%s).scrollTop" % element)
            still = still + 1 if now == position else 0
            position = now
            time.sleep(0.03)
        self.browser.wait_for("Module.page.gesturesDone()")
        self.settle()

    def switch_view(self, on):
        """The reading view switched on or off by its button."""
        self.tap("Olvasási nézet")
        self.browser.wait_for("document.getElementById('reading-toggle')"
                              ".getAttribute('aria-pressed') === %r" % ("true" if on else "false"))
        self.settle()

    def reader_line(self):
        """The line of the reader's status line ("Sor N, P %")."""
        return int(re.match(r"Sor (\d+),",
                            self.browser.evaluate("Module.page.shownNow.position")).group(1))

    def assertReadingViewAt(self, line):
        """The reading view shows the article from line on, in type of at
        least 16 CSS px, and says where the reader is."""
        self.assertTrue(self.browser.evaluate("Module.page.readingView.visible()"))
        self.assertTrue(self.browser.evaluate("canvas.hidden"))
        self.assertEqual(self.reader_line(), line)
        self.assertEqual(self.browser.evaluate("Module.page.readingView.lineAtTop()"), line)
        sizes = self.browser.evaluate(
            "[...document.querySelectorAll('#reading-view *')].filter((e) =>"
            " [...e.childNodes].some((n) => n.nodeType === 3 && n.textContent.trim()))"
            ".map((e) => parseFloat(getComputedStyle(e).fontSize))")
        self.assertGreater(len(sizes), 3)
        self.assertGreaterEqual(min(sizes), 16)
        self.assertEqual(self.browser.evaluate(
            "document.getElementById('reading-place').textContent"),
            self.browser.evaluate("Module.page.shownNow.position"))

    def frame(self, width=720):
        """What the canvas holds, brought back to the frame's own pixels
        (the canvas may hold it enlarged by whole numbers)."""
        data = self.browser.evaluate("canvas.toDataURL('image/png')")
        import base64
        png = base64.b64decode(data.split(",", 1)[1])
        return subprocess.run([CONVERT, "png:-", "-scale", "%dx400!" % width, "-depth", "8",
                               "rgb:-"], input=png, capture_output=True, check=True).stdout

    def assertFrameEqualsShot(self, shot_png, name):
        expected = rgb_of_png(shot_png)
        deadline = time.monotonic() + 1.0
        while True:  # within a blink cycle, as the canvas blinks
            actual = self.frame()
            if actual == expected or time.monotonic() > deadline:
                break
            time.sleep(0.03)
        differing = sum(1 for i in range(0, min(len(expected), len(actual)), 3)
                        if expected[i:i + 3] != actual[i:i + 3])
        if differing and FAILURES:
            os.makedirs(FAILURES, exist_ok=True)
            for kind, rgb in (("shot", expected), ("canvas", actual)):
                subprocess.run([CONVERT, "-size", "720x400", "-depth", "8", "rgb:-",
                                os.path.join(FAILURES, "%s-%s.png" % (name, kind))], input=rgb,
                               check=True)
        self.assertEqual(differing, 0, name + ": %d pixels differ from the shot" % differing)


class Phone(PhonePage):
    """Every task by touch alone, each step against the headless reader."""

    def test_the_whole_issue_by_touch(self):
        self.phone()
        self.open("seed=7")
        # The link to the text edition comes after the first screen and may
        # take a line of the bar, moving what is above it.
        self.browser.wait_for("!document.getElementById('text-edition').hidden")
        keys = []  # the native script of what the taps and swipes did

        def step(name, *tokens):
            keys.extend(tokens)
            self.assertFrameEqualsShot(self.native_shot(" ".join(keys), options=["--seed=7"]),
                                       name)

        # The two questions, by their answers' buttons.
        self.assertEqual(self.browser.evaluate(
            "[...document.querySelectorAll('#choices button')].map((b) => b.textContent)"),
            ["M — Mono", "S — Színes"])
        self.tap("S — Színes")
        step("first-answer", "'s'")
        self.tap("N — nem")
        step("menu", "'n'")
        # A submenu and an article with a picture, by taps on their lines:
        # upright, the article comes as the reading view, in large type.
        self.tap_cell(40, 15)
        step("submenu", "click 40 15")
        self.tap_cell(40, 13)
        keys.append("click 40 13")
        self.assertReadingViewAt(1)

        def swipe_view(up=True):
            before = len(self.browser.evaluate("Module.page.gestureKeys"))
            self.swipe_up(on="document.getElementById('reading-text')", up=up)
            self.scrolling_stopped("document.getElementById('reading-text')")
            keys.extend(self.browser.evaluate("Module.page.gestureKeys")[before:])
            return self.reader_line()

        # A swipe moves the reader's line to the line the view shows; the
        # view switched off is the 80x25 screen at that line.
        line = swipe_view()
        self.assertGreater(line, 1)
        self.assertReadingViewAt(line)
        self.switch_view(False)
        step("article-swiped")
        self.switch_view(True)
        self.assertReadingViewAt(line)
        # Read to its end with swipes.
        for _ in range(20):
            swipe_view()
            if self.browser.evaluate("Module.page.shownNow.position").endswith("100 %"):
                break
        self.assertTrue(self.browser.evaluate("Module.page.shownNow.position").endswith("100 %"))
        # Its picture, from the view's button, and back to the view.
        line = self.reader_line()
        self.tap("Kép")
        step("picture", "'k'")
        self.tap_cell(40, 12)
        keys.append("click 40 12")
        self.assertTrue(self.browser.evaluate("Module.page.readingView.visible()"))
        self.assertEqual(self.reader_line(), line)
        # Bookmark 3 a swipe back up the article: Shift, then F3.
        self.assertLess(swipe_view(up=False), line)
        line = self.reader_line()
        self.tap("Shift")
        self.tap("F3")
        keys.append("key:0:86")
        self.assertEqual(self.reader_line(), line)
        # A reload: the questions again (nothing saved), then bookmark 3 from
        # the menu opens the view at the line it showed.
        self.browser.evaluate("window.unloaded = false")
        self.browser.reload()
        self.browser.wait_for("window.unloaded === undefined")
        self.settle()
        self.tap("S — Színes")
        self.tap("N — nem")
        self.tap("Shift")
        self.tap("F3")
        self.assertReadingViewAt(line)
        self.switch_view(False)
        issue = fresh_issue(os.path.join(self.work, "phone-bookmark"))
        first = native_run(issue, " ".join(keys), options=["--seed=7"])
        self.assertEqual(first.returncode, 0, first.stderr)
        keys = ["'s'", "'n'", "key:0:86"]
        shot = os.path.join(self.work, "phone-jump.png")
        result = native_run(issue, " ".join(keys) + "\nshot '%s'\n" % shot, options=["--seed=7"])
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(shot, "rb") as f:
            self.assertFrameEqualsShot(f.read(), "bookmark-jump")
        # A colour in the appearance editor.
        self.tap("Esc")
        for label in ("↑", "↑", "Enter", "↓", "Enter", "Enter", "→", "Enter"):
            self.tap(label)
        keys = ["'s'", "'n'", "key:0:86", "Esc", "Up", "Up", "Enter", "Down", "Enter", "Enter",
                "Right", "Enter"]
        shot = os.path.join(self.work, "phone-editor.png")
        result = native_run(issue, " ".join(keys) + "\nshot '%s'\n" % shot, options=["--seed=7"])
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(shot, "rb") as f:
            self.assertFrameEqualsShot(f.read(), "editor-colour")
        # And leave: Esc until the top menu lets go.
        for _ in range(6):
            if self.browser.evaluate("Module.page.state.ended") is not None:
                break
            self.tap("Esc")
        self.assertEqual(self.browser.evaluate("Module.page.state.ended"), 0)


class Targets(PhonePage):
    """Every control at least 24x24 CSS pixels; the canvas inside the window
    at any size; browser zoom changes its size."""

    CONTROLS = ("[...document.querySelectorAll('button, a')].filter((e) => e.offsetParent)"
                ".map((e) => { const b = e.getBoundingClientRect();"
                " return [e.textContent.trim(), b.width, b.height]; })")

    def test_every_control_is_large_enough_to_touch(self):
        self.phone()
        self.open("args=S+N")
        controls = self.browser.evaluate(self.CONTROLS)
        self.assertGreater(len(controls), 20)
        small = [c for c in controls if c[1] < 24 or c[2] < 24]
        self.assertEqual(small, [])

    def test_the_canvas_never_overflows(self):
        sizes = [(w, h, False) for w, h in ((360, 640), (640, 360), (800, 600), (1280, 713),
                                            (1366, 768), (1920, 1080))]
        # Phones, with the on-screen keys below the screen or beside it.
        sizes += [(w, h, True) for w, h in ((390, 844), (844, 390), (360, 640), (640, 360))]
        for width, height, touch in sizes:
            if touch:
                self.phone(width, height)
            else:
                self.browser.call("Emulation.setTouchEmulationEnabled", enabled=False)
                self.browser.resize(width, height)
            self.open("args=S+N")
            self.assertEqual(self.browser.evaluate("!document.getElementById('keys').hidden"),
                             touch)
            box, page = self.browser.evaluate(
                "[(() => { const b = canvas.getBoundingClientRect();"
                " return [b.left, b.top, b.right, b.bottom]; })(),"
                " [document.documentElement.scrollWidth, document.documentElement.scrollHeight]]")
            size = "%dx%d%s" % (width, height, " touch" if touch else "")
            self.assertGreaterEqual(box[0], 0, size)
            self.assertGreaterEqual(box[1], 0, size)
            self.assertLessEqual(box[2], width + 0.01, size)
            self.assertLessEqual(box[3], height + 0.01, size)
            self.assertEqual(page, [width, height], size + ": the page scrolls")
            # It fills the width or the height of its room.
            room = self.browser.evaluate("[document.getElementById('screen').clientWidth,"
                                         " document.getElementById('screen').clientHeight]")
            filled = max((box[2] - box[0]) / room[0], (box[3] - box[1]) / room[1])
            self.assertGreater(filled, 0.79, size)

    def test_zoom_changes_the_canvas_size(self):
        # 200 % zoom: the same device pixels, half as many CSS pixels.
        self.browser.resize(1280, 800)
        self.open("args=S+N")
        normal = self.browser.evaluate("Module.page.view.sizing.cssWidth")
        self.browser.call("Emulation.setDeviceMetricsOverride", width=640, height=400,
                          deviceScaleFactor=2, mobile=False)
        self.browser.wait_for("Module.page.view.sizing.cssWidth !== %r" % normal)
        zoomed = self.browser.evaluate("[Module.page.view.sizing.cssWidth, canvas.style.width]")
        self.assertLess(zoomed[0], normal)
        self.assertEqual(zoomed[1], "%gpx" % zoomed[0])

    def test_a_sharp_scale_is_whole_pixels_then_smooth(self):
        self.browser.resize(1280, 713)
        self.open("args=S+N")
        sizing = self.browser.evaluate("Module.page.view.sizing")
        self.assertFalse(sizing["whole"])
        self.assertEqual((sizing["across"], sizing["down"]), (2, 2))
        self.assertGreater(sizing["cssWidth"], 1100)  # not 1x in a quarter of the page
        # At scale=1 the canvas is still the shot's own pixels.
        self.open("embed=1&scale=1&args=S+N")
        self.assertEqual(self.browser.evaluate("[canvas.width, Module.page.view.sizing.whole]"),
                         [720, True])


class BrowserKeys(PhonePage):
    """The browser's keys stay the browser's; the wheel scrolls an article."""

    def test_only_the_readers_keys_are_kept(self):
        self.open("args=S+N")
        # Listened to after the page's own handler: whether it kept the key.
        self.browser.evaluate("window.kept = []; document.addEventListener('keydown',"
                              " (e) => kept.push([e.key, e.defaultPrevented]))")
        self.browser.key("l", code="KeyL", text="l", modifiers=CTRL)
        self.browser.key("F12", key_code=123)
        self.press("F3", SHIFT)
        self.press("ArrowDown")
        self.browser.key("Tab", code="Tab", key_code=9)
        self.assertEqual(self.browser.evaluate("kept"),
                         [["l", False], ["F12", False], ["F3", True], ["ArrowDown", True],
                          ["Tab", False]])

    def test_f5_is_not_cancelled(self):
        self.open("args=S+N")
        prevented = self.browser.evaluate(
            "(() => { const e = new KeyboardEvent('keydown', {key: 'F5', code: 'F5',"
            " bubbles: true, cancelable: true}); canvas.dispatchEvent(e);"
            " return e.defaultPrevented; })()")
        self.assertFalse(prevented)

    def test_tab_reaches_full_screen(self):
        self.open("args=S+N")
        self.assertEqual(self.browser.evaluate("document.activeElement.id"), "canvas")
        names = []
        for _ in range(4):
            self.browser.key("Tab", code="Tab", key_code=9)
            names.append(self.browser.evaluate("document.activeElement.textContent.trim()"))
        self.assertIn("Full screen", names)

    def test_the_wheel_scrolls_an_article(self):
        self.open("embed=1&scale=1&args=S+N")
        self.press("Enter")
        for _ in range(2):  # two notches, three lines each
            self.browser.call("Input.dispatchMouseEvent", type="mouseWheel", x=360, y=200,
                              deltaX=0, deltaY=100)
        self.browser.wait_for("Module.page.gesturesDone()")
        self.settle()
        self.assertCanvasEqualsShot(
            self.native_shot("Enter Down Down Down Down Down Down", args=["S", "N"]), "wheel")

    def test_the_system_pointer_is_hidden_while_the_reader_draws_its_own(self):
        self.open("args=S+N")
        self.browser.mouse("mouseMoved", 300, 150)
        self.settle()
        self.assertEqual(self.browser.evaluate("canvas.style.cursor"), "none")


class ScreenReader(PageTest):
    """The screen's text in the accessibility tree, in Hungarian; axe-core."""

    def tree_text(self):
        nodes = self.browser.call("Accessibility.getFullAXTree")["nodes"]
        return [n["name"]["value"] for n in nodes
                if not n.get("ignored") and n.get("name", {}).get("value")]

    def test_the_menu_bar_and_the_article_lines(self):
        self.open("args=S+N")
        self.assertEqual(self.browser.evaluate("document.getElementById('mirror').lang"), "hu")
        self.assertIn("Kvarn Ultra X.: Begin, 1 / 12", self.tree_text())
        self.press("ArrowDown")
        self.assertIn("Kvarn Ultra X.: A zárt osztály mostani névsora, 2 / 12", self.tree_text())
        self.press("ArrowDown")
        self.assertIn("Kvarn Ultra X.: Unaloműző: \"rövidke\" elbeszélések, 3 / 12",
                      self.tree_text())
        self.press("ArrowUp")
        self.press("ArrowUp")
        self.press("Enter")
        text = "\n".join(self.tree_text())
        self.assertIn("Üdvözlünk a Kvarn Ultra X. lemezén!", text)
        self.press("PageDown")
        text = "\n".join(self.tree_text())
        # The status line as the screen shows it (the percentage depends on the article's length).
        self.assertRegex(text, r"Sor 21, \d+ %")
        # A line that only the second page shows.
        issue = fresh_issue(os.path.join(self.work, "lines"))
        screen = os.path.join(self.work, "page2.txt")
        native_run(issue, "Enter PgDn screen '%s'" % screen, args=["S", "N"])
        with open(screen, encoding="utf-8") as f:
            lines = [" ".join(line.split()) for line in f.read().split("\n")[1:24]]
        lines = [line for line in lines if line]
        shown = " ".join(text.split())
        for line in (lines[0], lines[len(lines) // 2], lines[-1]):
            self.assertIn(line, shown)

    def test_the_question_and_the_picture(self):
        self.open("seed=7")
        self.assertIn("Mono vagy Színes mód? M: Mono, S: Színes", self.tree_text())
        self.type("SV")
        self.browser.wait_for("Module.page.shownNow.kind === 'picture'")
        self.assertRegex(self.browser.evaluate("Module.page.shownNow.title"), r"^Kép: \w+\.PCX$")

    def test_axe_finds_nothing_on_the_reader_page(self):
        self.open("args=S+N")
        found = violations(self.browser)
        self.assertEqual(found, [], describe(found))
        self.press("Enter")
        found = violations(self.browser)
        self.assertEqual(found, [], describe(found))
        # With the on-screen keys, at a start-up question with its answers.
        self.open("seed=7")
        self.browser.evaluate("document.getElementById('show-keys').click()")
        self.assertFalse(self.browser.evaluate("document.getElementById('keys').hidden"))
        self.assertFalse(self.browser.evaluate("document.getElementById('choices').hidden"))
        found = violations(self.browser)
        self.assertEqual(found, [], describe(found))

    def test_the_text_edition_is_linked(self):
        self.open("args=S+N")
        self.browser.wait_for("!document.getElementById('text-edition').hidden")
        self.assertTrue(self.browser.evaluate(
            "document.getElementById('text-edition').href.endsWith('/index.html#tartalom')"))
        self.press("Enter")
        self.browser.wait_for("/entry\\d+\\.html$/.test(document.getElementById('text-edition')"
                              ".href)")
        href = self.browser.evaluate("document.getElementById('text-edition').href")
        title = self.browser.evaluate(
            "fetch(%r).then((r) => r.text()).then((t) => new DOMParser()"
            ".parseFromString(t, 'text/html').querySelector('h1').textContent)" % href,
            await_promise=True)
        self.assertEqual(title.strip(), "Begin")

    def test_without_javascript_the_page_points_to_the_text_pages(self):
        self.browser.call("Emulation.setScriptExecutionDisabled", value=True)
        try:
            self.browser.navigate(self.server.url + "read/index.html")
            self.browser.wait_for("document.readyState === 'complete'")
            text = self.browser.evaluate("document.body.innerText")
            link = self.browser.evaluate("document.querySelector('#noscript a').href")
        finally:
            self.browser.call("Emulation.setScriptExecutionDisabled", value=False)
        self.assertNotIn("Loading", text)
        self.assertIn("JavaScript", text)
        self.assertEqual(link, self.server.url + "index.html")


if __name__ == "__main__":
    unittest.main(argv=sys.argv)
