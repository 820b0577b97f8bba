"""The page's address follows the reader: a link or a reload comes back to
the same place, and Back and Forward move between the reader's levels as
Esc and Enter would. In Chromium, and in Firefox ESR."""

import json
import sys
import time
import unittest

from firefox import Firefox
from support import PageTest

# "Lapszemle" (entry 7) leads to menu 6, where "Keeper 3. - Velund" is entry 51.
TO_THE_ARTICLE = ["ArrowDown"] * 6 + ["Enter", "ArrowDown", "Enter"]


class Journey:
    """The same walk in any browser: what a browser must offer is open(),
    press(), evaluate() and wait()."""

    def place(self):
        return json.loads(self.evaluate("(() => { const p = Module.page.state.place;"
                                        " return JSON.stringify(p && [p.kind, p.menu, p.entry,"
                                        " p.line]); })()"))

    def address(self):
        """The address, once a change held back (moves come fast) is written."""
        deadline = time.monotonic() + 2
        while self.evaluate("Module.page.addressHeldBack()") and time.monotonic() < deadline:
            time.sleep(0.05)
        return self.evaluate("location.hash")

    def go(self, steps):
        self.evaluate("history.go(%d)" % steps)
        time.sleep(0.3)  # the walk's keys, then the reader idle again
        self.wait()

    def walk(self, test):
        """Levels entered, Back, Forward, Esc and a reload."""
        self.open("args=S+N")
        test.assertEqual(self.address(), "#menu=1&entry=1")
        length = self.evaluate("history.length")
        for key in TO_THE_ARTICLE + ["ArrowDown"] * 3:
            self.press(key)
        test.assertEqual(self.address(), "#entry=51&line=4")
        # Two levels entered (the submenu, the article); the lines moved none.
        test.assertEqual(self.evaluate("history.length"), length + 2)
        self.go(-1)
        test.assertEqual(self.place(), ["menu", 6, 51, 0])
        test.assertEqual(self.address(), "#menu=6&entry=51")
        self.go(-1)
        test.assertEqual(self.place(), ["menu", 1, 7, 0])
        self.go(1)
        test.assertEqual(self.place(), ["menu", 6, 51, 0])
        self.go(1)  # as Enter opens it: at its first line
        test.assertEqual(self.place(), ["article", 6, 51, 1])
        # Esc in the reader is Back: Forward comes into the article again.
        self.press("Escape")
        test.assertEqual(self.address(), "#menu=6&entry=51")
        test.assertEqual(self.evaluate("history.length"), length + 2)
        self.go(1)
        test.assertEqual(self.place(), ["article", 6, 51, 1])
        # A reload comes back to the line; Back still leads to its menu.
        self.press("ArrowDown")
        self.reload()
        test.assertEqual(self.place(), ["article", 6, 51, 2])
        self.go(-1)
        test.assertEqual(self.place(), ["menu", 6, 51, 0])

    def link(self, test):
        """A link into the reader: after the start-up questions when they are
        asked, at once otherwise."""
        self.open("#entry=51&line=5")
        test.assertIsNone(self.place())  # "Mono vagy Színes mód?"
        self.press("s")
        self.press("n")
        test.assertEqual(self.place(), ["article", 6, 51, 5])
        self.open("args=S+N#menu=6&entry=52")
        test.assertEqual(self.place(), ["menu", 6, 52, 0])


class Addresses(PageTest, Journey):
    def open(self, query):
        fragment = query.find("#")
        search, hash_ = (query, "") if fragment < 0 else (query[:fragment], query[fragment:])
        self.browser.navigate(self.server.url + "read/index.html" + ("?" + search if search else "")
                              + hash_)
        self.settle()

    def press(self, key):
        if len(key) == 1:
            self.type(key)
        else:
            PageTest.press(self, key)

    def evaluate(self, expression):
        return self.browser.evaluate(expression)

    def wait(self):
        self.settle()

    def reload(self):
        self.browser.reload()
        self.settle()

    def test_back_forward_and_reload(self):
        self.walk(self)

    def test_a_link_into_the_reader(self):
        self.link(self)

    def test_the_text_pages_link_to_the_entry(self):
        self.browser.navigate(self.server.url + "entry51.html")
        self.browser.wait_for("document.readyState === 'complete'")
        self.browser.evaluate("document.querySelector('a[href^=\"read/\"]').click()")
        self.browser.wait_for("location.pathname.endsWith('/read/index.html')")
        self.settle()
        self.type("sn")
        self.assertEqual(self.place(), ["article", 6, 51, 1])


class FirefoxAddresses(PageTest, Journey):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.firefox = Firefox()

    @classmethod
    def tearDownClass(cls):
        cls.firefox.close()
        super().tearDownClass()

    def open(self, query):
        fragment = query.find("#")
        search, hash_ = (query, "") if fragment < 0 else (query[:fragment], query[fragment:])
        # A new document each time, as a link followed from another page.
        self.firefox.navigate("about:blank")
        self.firefox.navigate(self.server.url + "read/index.html" +
                              ("?" + search if search else "") + hash_)
        self.wait()

    def press(self, key):
        self.firefox.key(key)
        self.wait()

    def evaluate(self, expression):
        return self.firefox.evaluate(expression)

    def wait(self):
        self.firefox.wait_for("window.Module && Module.page && (Module.page.state.waiting"
                              " || Module.page.state.ended !== null)")

    def reload(self):
        self.firefox.call("browsingContext.reload", context=self.firefox.context, wait="complete")
        self.wait()

    def test_back_forward_and_reload(self):
        self.walk(self)

    def test_a_link_into_the_reader(self):
        self.link(self)


if __name__ == "__main__":
    unittest.main(argv=sys.argv)
