"""The reading view on any screen: switched on and off by its key and its
button, following the reader's own moves, leaving as the reader does; and
the article's blocks in the screen reader's text."""

import sys
import unittest

from axe import describe, violations
from support import PageTest

VIEW_KEY = "o"


QUERY = "embed=1&scale=1&args=S+N"  # the canvas at 720x400, where the shots are


class ReadingView(PageTest):
    """At 720x400 a row is 16 CSS px: the view is off until it is asked for."""

    def setUp(self):
        self.open(QUERY)
        self.browser.evaluate("localStorage.removeItem('zara10 reading view')")
        self.open(QUERY)

    def shown(self):
        return self.browser.evaluate("Module.page.readingView.visible()")

    def switch(self):
        self.browser.key(VIEW_KEY, code="KeyO", text=VIEW_KEY)
        self.settle()

    def test_the_key_switches_it_and_it_follows_the_reader(self):
        self.press("Enter")  # "Begin", an article
        self.assertFalse(self.shown())
        self.switch()
        self.assertTrue(self.shown())
        self.assertTrue(self.browser.evaluate("canvas.hidden"))
        # The reader's keys move the reader; the view follows its line.
        self.press("PageDown")
        self.press("ArrowDown")
        self.assertEqual(self.browser.evaluate("Module.page.shownNow.position")[:7], "Sor 22,")
        self.assertEqual(self.browser.evaluate("Module.page.readingView.lineAtTop()"),
                         self.first_mark_from(22))
        self.press("Home")
        self.assertEqual(self.browser.evaluate("Module.page.readingView.lineAtTop()"), 1)
        self.press("End")
        end = self.browser.evaluate("Module.page.shownNow.position")
        self.assertTrue(end.endswith("100 %"), end)
        # Off: the 80x25 screen, at the same line, as the native reader has it.
        self.switch()
        self.assertFalse(self.shown())
        self.assertCanvasEqualsShot(
            self.native_shot("Enter PgDn Down Home End", args=["S", "N"]), "view-off")
        # Moved on the screen meanwhile, it comes back at the reader's new line.
        self.press("PageUp")
        self.switch()
        position = self.browser.evaluate("Module.page.shownNow.position")
        line = int(position.split()[1].rstrip(","))
        self.assertEqual(self.browser.evaluate("Module.page.readingView.lineAtTop()"),
                         self.first_mark_from(line))
        self.switch()
        # Switched on in a menu, it is on for the next article, the next visit too.
        self.press("Escape")
        self.switch()
        self.open(QUERY)
        self.press("Enter")
        self.assertTrue(self.shown())

    def test_scrolling_the_view_moves_the_reader_and_esc_leaves(self):
        self.press("Enter")
        self.browser.evaluate("document.getElementById('reading-toggle').click()")
        self.assertTrue(self.shown())
        # To the mark of line 30 (or the first after it), as a wheel or a drag would.
        self.browser.evaluate(
            "(() => { const text = document.getElementById('reading-text');"
            " const mark = [...text.querySelectorAll('.line-mark')]"
            ".find((m) => Number(m.dataset.line) >= 30);"
            " text.scrollTop = mark.getBoundingClientRect().top"
            " - text.getBoundingClientRect().top + text.scrollTop - 1; })()")
        self.browser.wait_for("Module.page.gesturesDone()"
                              " && Module.page.readingView.state.keys.length > 0")
        self.settle()
        line = self.browser.evaluate("Module.page.readingView.lineAtTop()")
        self.assertGreaterEqual(line, 30)
        self.assertTrue(self.browser.evaluate("Module.page.shownNow.position")
                        .startswith("Sor %d," % line))
        # Two page keys and the lines after them, not one key a line.
        self.assertLess(len(self.browser.evaluate("Module.page.readingView.state.keys")), 15)
        # Esc leaves the article, as before; the menu is on the canvas again.
        self.press("Escape")
        self.assertFalse(self.shown())
        self.assertEqual(self.browser.evaluate("Module.page.shownNow.kind"), "menu")
        self.assertCanvasEqualsShot(self.native_shot("Enter Esc", args=["S", "N"]), "after-esc")

    def test_a_picture_takes_the_screen_and_gives_it_back(self):
        # The fifth article of the eighth menu has a picture.
        for key in ["ArrowDown"] * 7:
            self.press(key)
        self.press("Enter")
        for key in ["ArrowDown"] * 4:
            self.press(key)
        self.press("Enter")
        self.switch()
        self.assertFalse(self.browser.evaluate("document.getElementById('reading-picture')"
                                               ".hidden"))
        self.browser.evaluate("document.getElementById('reading-picture').click()")
        self.browser.wait_for("Module.page.shownNow.kind === 'picture'")
        self.assertFalse(self.shown())
        self.assertFalse(self.browser.evaluate("canvas.hidden"))
        self.press("Escape")
        self.browser.wait_for("Module.page.readingView.visible()")

    def test_the_article_is_read_by_its_headings(self):
        self.press("Enter")
        headings = self.headings()
        self.assertIn("A MENÜK", headings)
        self.assertIn("A CIKKEK", headings)
        # In the view the same blocks are read there, and nowhere else.
        self.switch()
        self.assertEqual(self.headings().count("A MENÜK"), 1)
        found = violations(self.browser)
        self.assertEqual(found, [], describe(found))

    def first_mark_from(self, line):
        """The first line at or after line that has text (a blank line shows
        as what follows it)."""
        return self.browser.evaluate(
            "Math.min(...[...document.querySelectorAll('#reading-text .line-mark')]"
            ".map((m) => Number(m.dataset.line)).filter((n) => n >= %d))" % line)

    def headings(self):
        nodes = self.browser.call("Accessibility.getFullAXTree")["nodes"]
        return [n["name"]["value"] for n in nodes
                if not n.get("ignored") and n.get("role", {}).get("value") == "heading"]


if __name__ == "__main__":
    unittest.main(argv=sys.argv)
