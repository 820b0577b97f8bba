"""The page as a published issue: what it fetches before the first menu, a
picture that never comes, compressed copies, the single file from the disk;
and what lasts: two tabs' bookmarks, a tab discarded after a hide, storage
the browser refuses, the back-forward cache."""

import base64
import gzip
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from browser import Browser, Server
from firefox import Firefox
from support import TOOL, WEB_FILES, PageTest, fresh_issue, native_run, rgb_of_png

ALT, CTRL = 1, 2
SAVES = "/read/index.html:ZARA10.KJL"

# The bookmark file as this page's storage holds it, newest first (a save
# made as a tab closed is in localStorage until the next visit takes it over).
READ_KJL = """(async () => {
  const journal = localStorage.getItem('zara10 unsaved %s');
  if (journal !== null) return journal;
  const db = await new Promise((ok) => { const r = indexedDB.open('zara10', 1);
    r.onupgradeneeded = () => r.result.createObjectStore('files'); r.onsuccess = () => ok(r.result); });
  const bytes = await new Promise((ok) => { const r = db.transaction('files').objectStore('files')
    .get('%s'); r.onsuccess = () => ok(r.result); });
  return bytes ? btoa(String.fromCharCode(...bytes)) : null;
})()""" % (SAVES, SAVES)


def native_kjl(test, *scripts):
    """ZARA10.KJL as the native reader leaves it after the scripts."""
    issue = fresh_issue(tempfile.mkdtemp(dir=test.work))
    for script in scripts:
        result = native_run(issue, script, ["S", "N"])
        test.assertEqual(result.returncode, 0, result.stderr)
    with open(os.path.join(issue, "ZARA10.KJL"), "rb") as f:
        return f.read()


def stored_kjl(server, tab):
    """ZARA10.KJL as the page's storage in this browser holds it, looked at
    from a plain page of the same origin (Firefox's viewer of JSON has no
    storage of the page's)."""
    chromium = isinstance(tab, Browser)
    tab.navigate(server.url + ("read/manifest.json" if chromium else "read/zara10.js"))
    tab.wait_for("document.readyState === 'complete'")
    text = tab.evaluate(READ_KJL, await_promise=True) if chromium else tab.evaluate(READ_KJL)
    return base64.b64decode(text) if text else None


def bookmark_shot(work, name):
    """The native reader's screen when a second run takes the bookmark that
    a first set in an article (Enter PgDn Ctrl-F3, then Alt-F3)."""
    issue = fresh_issue(os.path.join(work, name))
    for script in ("Enter PgDn Ctrl-F3", "Alt-F3\nshot '%s'\n" % os.path.join(issue, "shot.png")):
        result = native_run(issue, script, args=["S", "N"])
        if result.returncode != 0:
            raise AssertionError("%s: %s" % (script, result.stderr))
    with open(os.path.join(issue, "shot.png"), "rb") as f:
        return f.read()


class Loading(PageTest):
    """The first menu needs the program only; the rest comes when opened."""

    def test_the_first_menu_fetches_no_picture_and_little(self):
        self.open("args=S+N")
        fetched = self.browser.evaluate("""(() => {
          const first = Module.page.state.firstPresent;
          const entries = [...performance.getEntriesByType('navigation'),
                           ...performance.getEntriesByType('resource')];
          return entries.filter((e) => e.startTime < first).map((e) => [e.name, e.encodedBodySize]);
        })()""")
        names = [name for name, _ in fetched]
        self.assertFalse([name for name in names if "/GFX/" in name], names)
        self.assertLessEqual(sum(size for _, size in fetched), 330000, fetched)
        self.assertTrue(any(name.endswith("zara10.wasm") for name in names), names)
        # At idle the rest follows, ahead of its use.
        self.browser.wait_for("Module.page.state.prefetched", 20)

    def test_a_picture_that_never_comes_is_a_missing_picture(self):
        server = Server(os.path.dirname(self.read), hang=["read/GFX/COMBAT1.PCX"])
        try:
            self.browser.navigate(server.url + "read/index.html?embed=1&scale=1&args=S+V&seed=7")
            self.settle(5)  # the title picture, whatever COMBAT1.PCX does
            self.press("Enter")  # the first menu
            # The picture menu, then its first picture: COMBAT1.PCX.
            for key in ("ArrowDown", "ArrowDown", "ArrowDown", "Enter", "Enter"):
                self.press(key)
            self.browser.key("Enter")
            began = time.monotonic()
            self.settle(15)  # two quiet spells of 5 s and the retry's pause
            self.assertLess(time.monotonic() - began, 13)
            issue = fresh_issue(tempfile.mkdtemp(dir=self.work))
            os.remove(os.path.join(issue, "GFX", "COMBAT1.PCX"))
            shot = os.path.join(issue, "shot.png")
            result = native_run(issue, "Enter Down Down Down Enter Enter Enter\nshot '%s'\n" % shot,
                                ["S", "V"], ["--seed=7"])
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(shot, "rb") as f:
                self.assertCanvasEqualsShot(f.read(), "picture-never-came")
            advice = self.browser.evaluate("document.getElementById('advice').textContent")
            self.assertIn("COMBAT1.PCX could not be fetched (no answer)", advice)
        finally:
            self.browser.navigate("about:blank")
            server.close()

    def test_compressed_copies_are_published_and_served(self):
        with open(os.path.join(self.read, "zara10.wasm"), "rb") as f:
            wasm = f.read()
        with open(os.path.join(self.read, "zara10.wasm.gz"), "rb") as f:
            self.assertEqual(gzip.decompress(f.read()), wasm)
        for name in ("zara10.wasm.br", "zara10.js.br", "manifest.json.br", "DAT/BEVEZET.DAT.br"):
            self.assertTrue(os.path.isfile(os.path.join(self.read, name)), name)
        server = Server(os.path.dirname(self.read), precompressed=True)
        try:
            self.browser.navigate(server.url + "read/index.html?embed=1&scale=1&args=S+N")
            self.settle()
            self.press("Enter")
            encodings = self.browser.evaluate(
                "performance.getEntriesByType('resource').filter((e) => e.name.endsWith('.wasm'))"
                ".map((e) => e.encodedBodySize < e.decodedBodySize)")
            self.assertEqual(encodings, [True])
            self.assertCanvasEqualsShot(self.native_shot("Enter", args=["S", "N"]), "compressed")
        finally:
            self.browser.navigate("about:blank")
            server.close()

    def test_a_late_file_is_named_while_the_page_waits(self):
        server = Server(os.path.dirname(self.read), hang=["read/GFX/"])
        try:
            self.browser.navigate(server.url + "read/index.html?embed=1&scale=1&args=S+V&seed=7")
            self.browser.wait_for("document.getElementById('message').textContent"
                                  ".includes('is late')", 5)
            said = self.browser.evaluate("document.getElementById('message').textContent")
            self.assertRegex(said, r"^Loading the issue…\nWaiting: GFX\\\w+\.PCX is late")
            # Then as before: the picture given up, the first menu.
            self.settle(20)
            self.assertIsNotNone(self.browser.evaluate("Module.page.state.firstPresent"))
        finally:
            self.browser.navigate("about:blank")
            server.close()

    def test_the_served_page_from_the_disk_says_it_needs_a_server(self):
        self.browser.navigate("file://" + os.path.join(self.read, "index.html"))
        self.browser.wait_for("document.getElementById('message').innerText"
                              ".includes('This page needs a web server')")
        self.assertIn("--single-file", self.browser.evaluate(
            "document.getElementById('message').innerText"))


class SingleFile(PageTest):
    """The single file from file://, with no browser flag: the same canvas and saves."""

    def test_the_single_file_reads_as_the_served_folder(self):
        single = os.path.join(self.work, "issue.html")
        subprocess.run([TOOL, "export", "--web", "--single-file", "--web-files", WEB_FILES,
                        fresh_issue(os.path.join(self.work, "single-issue")), single], check=True)
        url = "file://" + single + "?args=S+N&seed=7&scale=1&embed=1"
        self.browser.navigate(url)
        self.settle()
        self.assertCanvasEqualsShot(self.native_shot("", args=["S", "N"], options=["--seed=7"]),
                                    "single-menu")
        for key in ("Enter", "PageDown"):
            self.press(key)
        self.press("F3", CTRL)
        self.assertCanvasEqualsShot(self.native_shot("Enter PgDn Ctrl-F3", args=["S", "N"]),
                                    "single-article")
        self.browser.reload()
        self.settle()
        self.press("F3", ALT)
        self.assertCanvasEqualsShot(bookmark_shot(self.work, "single-native"), "single-bookmark")


class FirefoxSingleFile(PageTest):
    """The single file from file:// in Firefox, with no preference changed:
    the same screens, what blinks, and a bookmark kept across a reload."""

    def test_the_single_file_in_firefox(self):
        single = os.path.join(self.work, "issue.html")
        subprocess.run([TOOL, "export", "--web", "--single-file", "--web-files", WEB_FILES,
                        fresh_issue(os.path.join(self.work, "single-issue")), single], check=True)
        page = "file://" + single + "?args=%s&seed=7&scale=1&embed=1"
        firefox = Firefox()
        try:
            for args, name in (("S+V", "title-picture"), ("S+N", "top-menu")):
                firefox.navigate(page % args)
                self.wait_in(firefox)
                expected = rgb_of_png(self.native_shot("", args=args.split("+"),
                                                       options=["--seed=7"]))
                self.assertEqual(rgb_of_png(firefox.screenshot(720, 400)), expected, name)
            # The start-up question's cursor blinks, drawn by the page's worker.
            firefox.navigate(page.replace("args=%s&", ""))
            self.wait_in(firefox)
            self.assertEqual(firefox.evaluate("document.getElementById('blink').dataset.painter"),
                             "worker")
            self.assertBlinks(lambda: firefox.screenshot(720, 400))
            # A bookmark set, the page reloaded, the bookmark taken: the
            # place the native reader comes back to.
            firefox.navigate(page % "S+N")
            self.wait_in(firefox)
            for key, held in (("Enter", ()), ("PageDown", ()), ("F3", ("Control",))):
                self.press_in(firefox, key, held)
            firefox.navigate(page % "S+N")
            self.wait_in(firefox)
            self.press_in(firefox, "F3", ("Alt",))
            self.assertEqual(rgb_of_png(firefox.screenshot(720, 400)),
                             rgb_of_png(bookmark_shot(self.work, "firefox-native")),
                             "the bookmark after a reload")
        finally:
            firefox.close()

    @staticmethod
    def wait_in(firefox):
        firefox.wait_for("window.Module && Module.page && Module.page.state.waiting")

    def press_in(self, firefox, key, held=()):
        """A key, and the reader's next wait for input."""
        waits = firefox.evaluate("Module.page.state.waits")
        firefox.key(key, held)
        firefox.wait_for("Module.page.state.waits > %d && Module.page.state.waiting" % waits)


class Lasting(PageTest):
    """Bookmarks and settings across tabs, hides, discards and the cache."""

    def native_kjl(self, *scripts):
        return native_kjl(self, *scripts)

    def stored_kjl(self, tab):
        return stored_kjl(self.server, tab)

    def clear_storage(self):
        self.browser.navigate(self.server.url + "read/manifest.json")
        self.browser.wait_for("document.readyState === 'complete'")
        self.browser.evaluate("localStorage.clear(); new Promise((ok) => {"
                              " const r = indexedDB.deleteDatabase('zara10'); r.onsuccess = ok;"
                              " r.onerror = ok; r.onblocked = ok; })", await_promise=True)

    def test_two_tabs_keep_both_bookmarks_whichever_ends_last(self):
        expected = self.native_kjl("Enter Ctrl-F1", "Down Enter Ctrl-F2")
        for order in ("a-first", "b-first"):
            with self.subTest(order):
                self.clear_storage()
                a, b = self.browser, self.browser.open_tab()
                try:
                    for tab in (a, b):
                        tab.navigate(self.server.url + "read/index.html?args=S+N")
                        tab.wait_for("Module.page && Module.page.state.waiting")
                    self.keys(a, [("Enter", 0), ("F1", CTRL)])
                    self.keys(b, [("ArrowDown", 0), ("Enter", 0), ("F2", CTRL)])
                    for tab in ((a, b) if order == "a-first" else (b, a)):
                        tab.navigate("about:blank")
                        time.sleep(0.3)
                    self.assertEqual(self.stored_kjl(a), expected)
                finally:
                    b.close()

    def test_a_tab_discarded_after_a_hide_keeps_its_bookmark(self):
        self.clear_storage()
        self.open("embed=1&scale=1&args=S+N")
        self.keys(self.browser, [("Enter", 0), ("PageDown", 0), ("F3", CTRL)])
        # Hidden as a phone hides a tab that goes to the background.
        self.browser.evaluate("""
          Object.defineProperty(document, 'hidden', { value: true, configurable: true });
          Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
          document.dispatchEvent(new Event('visibilitychange'));""")
        self.browser.wait_for("Module.page.state.checkpoints === 1")
        time.sleep(0.5)  # the store's transaction
        # Discarded: the renderer goes without another event.
        try:
            self.browser.call("Page.crash")
        except Exception:
            pass
        time.sleep(0.5)
        self.assertEqual(self.stored_kjl(self.browser),
                         self.native_kjl("Enter PgDn Ctrl-F3"))

    def test_storage_the_browser_refuses_is_said_once(self):
        script = self.browser.call("Page.addScriptToEvaluateOnNewDocument", source="""
          const refuse = () => { throw new DOMException('refused', 'SecurityError'); };
          Object.defineProperty(window, 'indexedDB', { get: refuse });
          Object.defineProperty(window, 'localStorage', { get: refuse });""")["identifier"]
        try:
            self.open("embed=1&scale=1&args=S+N")
            self.assertEqual(self.browser.evaluate("Module.page.state.storage"), False)
            self.assertIn("will last only this visit", self.browser.evaluate(
                "document.getElementById('advice').textContent"))
            self.press("Enter")  # the reader goes on
            self.assertCanvasEqualsShot(self.native_shot("Enter", args=["S", "N"]), "no-storage")
        finally:
            self.browser.call("Page.removeScriptToEvaluateOnNewDocument", identifier=script)

    def test_back_then_forward_never_shows_the_end(self):
        self.open("embed=1&scale=1&args=S+N")
        self.press("Enter")
        self.browser.navigate(self.server.url + "read/manifest.json")
        self.browser.wait_for("document.readyState === 'complete'")
        history = self.browser.call("Page.getNavigationHistory")
        entry = history["entries"][history["currentIndex"] - 1]
        self.browser.call("Page.navigateToHistoryEntry", entryId=entry["id"])
        self.settle()
        self.assertIsNone(self.browser.evaluate("Module.page.state.ended"))
        self.assertNotIn("has ended", self.browser.evaluate("document.body.innerText"))
        # Kept in the cache (it saved as it went in): the reader goes on in its article.
        if self.browser.evaluate("Module.page.state.checkpoints") > 0:
            self.assertCanvasEqualsShot(self.native_shot("Enter", args=["S", "N"]), "came-back")

    def keys(self, tab, keys):
        for key, modifiers in keys:
            tab.key(key, modifiers=modifiers)
            tab.wait_for("Module.page.state.waiting")


class BrowserEnds(PageTest):
    """A bookmark set in a visible tab outlives the browser: killed (a
    crash, or a power cut as far as the page can tell) or ended by SIGTERM
    (a desktop's logout), in Chromium and in Firefox. The page stores each
    save of the reader (one at every set) as it is made."""

    SET = (("Enter", ()), ("PageDown", ()), ("F3", ("Control",)))

    def test_in_chromium(self):
        expected = native_kjl(self, "Enter PgDn Ctrl-F3")
        for how in (signal.SIGKILL, signal.SIGTERM):
            with self.subTest(how.name):
                browser = Browser()
                try:
                    browser.navigate(self.server.url + "read/index.html?args=S+N")
                    browser.wait_for("Module.page && Module.page.state.waiting")
                    for key, held in self.SET:
                        browser.key(key, modifiers=CTRL if held else 0)
                        browser.wait_for("Module.page.state.waiting")
                    browser.wait_for("Module.page.state.stored > 0", 10)
                    profile = browser.end(how)
                except BaseException:
                    browser.close()
                    raise
                with Browser(profile=profile) as again:
                    self.assertEqual(stored_kjl(self.server, again), expected)

    def test_in_firefox(self):
        expected = native_kjl(self, "Enter PgDn Ctrl-F3")
        for how in (signal.SIGKILL, signal.SIGTERM):
            with self.subTest(how.name):
                firefox = Firefox()
                try:
                    firefox.navigate(self.server.url + "read/index.html?args=S+N")
                    firefox.wait_for("window.Module && Module.page && Module.page.state.waiting")
                    for key, held in self.SET:
                        waits = firefox.evaluate("Module.page.state.waits")
                        firefox.key(key, held)
                        firefox.wait_for("Module.page.state.waits > %d && "
                                         "Module.page.state.waiting" % waits)
                    firefox.wait_for("Module.page.state.stored > 0", 10)
                    profile = firefox.end(how)
                except BaseException:
                    firefox.close()
                    raise
                again = Firefox(profile=profile)
                try:
                    self.assertEqual(stored_kjl(self.server, again), expected)
                finally:
                    again.close()

    def test_a_file_set_aside_is_said_in_the_page(self):
        self.open("embed=1&scale=1&args=S+N")
        for line, said in (
                ("zara10: another reader has been stopped in the middle of its save; the "
                 "bookmarks set are kept in KEPT3.KJL, which the next run takes into ZARA10.KJL",
                 "The bookmarks just set are kept aside (KEPT3.KJL)"),
                ("zara10: ZARA10.KJL could not be read; it is kept as UNREAD.KJL, and a new one "
                 "takes its place", "ZARA10.KJL could not be read: its bytes are kept as "
                 "UNREAD.KJL")):
            self.browser.evaluate("Module.printErr(%r)" % line)
            self.assertIn(said, self.browser.evaluate(
                "document.getElementById('advice').textContent"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv)
