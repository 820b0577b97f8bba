"""The text edition: the static pages `zara10-tool export --web` writes, read
in headless Chromium as a phone (390x844, touch) and as a desktop window.
axe-core finds nothing wrong on any page; on a phone every text is 16 px or
more, no page is wider than the screen and nothing but a pre-formatted
block scrolls sideways; pictures fit and are drawn sharp; every entry's
page links to the same entry in the reader page and back to its menu. The
EPUB's documents, opened as pages, pass axe-core and the same phone checks;
DAISY Ace finds no violation in the book; calibre converts it for a Kindle
with every table-of-contents entry found, in the navigation's order."""

import glob
import html
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import zipfile

from axe import axe_source, check_page, describe, load
from browser import CHROMIUM, Browser, Server

TOOL = os.environ["ZARA10_TOOL"]
ISSUE = os.environ["ZARA10_SAMPLE_ISSUE"]
ACE = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                   "node_modules", "@daisy", "ace", "bin", "ace-puppeteer.js")
EBOOK_CONVERT = shutil.which("ebook-convert")

PHONE = (390, 844)
DESKTOP = (1280, 800)

# What a page shows a phone: the size of every text, how wide the page is,
# what scrolls sideways inside it (being wider than its box), what sticks
# out past the screen, and how its pictures are drawn and fit.
SHAPE = """(() => {
  const all = [...document.querySelectorAll('body *')];
  const named = (e) => e.localName + ': ' + e.textContent.trim().slice(0, 40);
  const texts = all.filter((e) => [...e.childNodes].some(
      (n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim()));
  return {
    small: texts.filter((e) => parseFloat(getComputedStyle(e).fontSize) < 16).map(named),
    scrolling: all.filter((e) => e.scrollWidth > e.clientWidth + 1 &&
        ['auto', 'scroll'].includes(getComputedStyle(e).overflowX)).map((e) => e.localName),
    sticking_out: all.filter((e) => e.getBoundingClientRect().right > innerWidth + 0.5)
        .map((e) => e.outerHTML.slice(0, 80)),
    wide: document.documentElement.scrollWidth, window: innerWidth, tall: innerHeight,
    pictures: [...document.images].map((img) => [getComputedStyle(img).imageRendering,
        img.getBoundingClientRect().height]),
  };
})()"""


# Without a checker a test that needs it skips with the reason, except under
# scripts/test (ZARA10_NO_SKIP=1), whose setup installed it: there it fails.
class CheckerMissing(RuntimeError if os.environ.get("ZARA10_NO_SKIP") == "1"
                     else unittest.SkipTest):
    pass


class ExportedPages(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="zara10-pages-")
        # The reader page itself is not looked at here: a stand-in will do.
        web = os.path.join(cls.work, "web")
        os.makedirs(web)
        for name in ("index.html", "zara10.js", "zara10.wasm"):
            with open(os.path.join(web, name), "w") as f:
                f.write("<!DOCTYPE html><title>reader</title>")
        cls.out = os.path.join(cls.work, "out")
        subprocess.run([TOOL, "export", "--web", "--web-files", web, ISSUE, cls.out],
                       check=True, stderr=subprocess.DEVNULL)
        cls.pages = sorted(os.path.basename(p) for p in glob.glob(os.path.join(cls.out, "*.html")))
        # The book beside the pages, unpacked: its documents under book/EPUB/.
        epub = os.path.join(cls.work, "issue.epub")
        subprocess.run([TOOL, "export", "--epub", ISSUE, epub], check=True,
                       stderr=subprocess.DEVNULL)
        with zipfile.ZipFile(epub) as book:
            book.extractall(os.path.join(cls.out, "book"))
        cls.epub = epub
        cls.documents = sorted(name for name in zipfile.ZipFile(epub).namelist()
                               if name.endswith(".xhtml"))
        cls.server = Server(cls.out)
        cls.browser = Browser(*DESKTOP)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_axe_finds_no_violation_on_any_page(self):
        axe_source()  # skipped, with the reason, when it is not installed
        self.assertGreater(len(self.pages), 50)
        for width, height, touch in (PHONE + (True,), DESKTOP + (False,)):
            self.browser.resize(width, height, touch=touch)
            for page in self.pages:
                with self.subTest(page=page, width=width):
                    found = check_page(self.browser, self.server.url + page)
                    self.assertEqual(found, [], describe(found))

    def test_axe_finds_no_violation_in_the_books_documents(self):
        axe_source()
        self.assertGreater(len(self.documents), 40)
        self.browser.resize(*PHONE, touch=True)
        for document in self.documents:
            with self.subTest(document=document):
                found = check_page(self.browser, self.server.url + "book/" + document)
                self.assertEqual(found, [], describe(found))

    def test_a_phone_reads_every_page_without_zooming(self):
        self.browser.resize(*PHONE, touch=True)
        for page in self.pages:
            with self.subTest(page=page):
                load(self.browser, self.server.url + page)
                shape = self.browser.evaluate(
                    "({lang: document.documentElement.lang,"
                    " viewport: document.querySelector('meta[name=viewport]')?.content,"
                    " wide: document.documentElement.scrollWidth, window: innerWidth,"
                    " main: document.querySelectorAll('main').length,"
                    " h1: document.querySelectorAll('h1').length,"
                    " text: parseFloat(getComputedStyle(document.body).fontSize),"
                    " pre: [...document.querySelectorAll('pre')].map((pre) =>"
                    "   [parseFloat(getComputedStyle(pre).fontSize),"
                    "    getComputedStyle(pre).overflowX, pre.tabIndex])})")
                self.assertEqual(shape["lang"], "hu")
                self.assertEqual(shape["viewport"], "width=device-width, initial-scale=1")
                self.assertLessEqual(shape["wide"], shape["window"], "the page is wider")
                self.assertEqual((shape["main"], shape["h1"]), (1, 1))
                self.assertGreaterEqual(shape["text"], 16)
                for size, overflow, tab_index in shape["pre"]:
                    self.assertGreaterEqual(size, 16)
                    self.assertEqual((overflow, tab_index), ("auto", 0))
                self.assertPhoneShape(self.browser.evaluate(SHAPE))

    def assertPhoneShape(self, shape):
        self.assertEqual(shape["small"], [], "text under 16 px")
        self.assertLessEqual(shape["wide"], shape["window"], "the page is wider than the screen")
        self.assertEqual(shape["sticking_out"], [], "past the screen's edge")
        self.assertEqual([tag for tag in shape["scrolling"] if tag != "pre"], [],
                         "scrolls sideways, and is not a pre-formatted block")
        for rendering, height in shape["pictures"]:
            self.assertEqual(rendering, "pixelated")
            self.assertLessEqual(height, shape["tall"], "a picture taller than the screen")

    def test_a_phone_reads_every_document_of_the_book(self):
        self.browser.resize(*PHONE, touch=True)
        for document in self.documents:
            with self.subTest(document=document):
                load(self.browser, self.server.url + "book/" + document)
                self.assertPhoneShape(self.browser.evaluate(SHAPE))

    def test_an_article_is_headings_paragraphs_and_lists(self):
        # The reader's own guide: headings between rules, prose that flows,
        # a table of keys that keeps its columns.
        for path in ("entry1.html", "book/EPUB/entry1.xhtml"):
            with self.subTest(path=path):
                load(self.browser, self.server.url + path)
                blocks = self.browser.evaluate(
                    "[...document.querySelector('main').children].map((e) => e.localName)")
                self.assertEqual(blocks[:4], ["h1", "h2", "p", "hr"])
                self.assertIn("pre", blocks)
                headings = self.browser.evaluate(
                    "[...document.querySelectorAll('h2')].map((h) => h.textContent)")
                self.assertIn("A MENÜK", headings)
                longest = self.browser.evaluate(
                    "Math.max(...[...document.querySelectorAll('p')].map((p) => "
                    "p.textContent.length))")
                self.assertGreater(longest, 160, "prose still broken at 80 columns")

    def test_the_index_shows_the_cover_and_every_title_picture(self):
        with open(os.path.join(self.out, "index.html"), encoding="utf-8") as f:
            index = f.read()
        shown = set(re.findall(r'<img src="(gfx/[^"]+)"', index))
        self.assertIn('src="gfx/K10SR2.png" alt="Kvarn Ultra X. \u2013 c\u00edmk\u00e9p"', index)
        self.assertEqual(shown, {"gfx/K10SR2.png", "gfx/K10CYBER.png", "gfx/K10MAGUS.png",
                                 "gfx/K10TF.png", "gfx/LOG.png"})
        # Every picture written is shown on some page.
        for page in self.pages:
            with open(os.path.join(self.out, page), encoding="utf-8") as f:
                shown |= set(re.findall(r'<img src="(gfx/[^"]+)"', f.read()))
        written = {"gfx/" + name for name in os.listdir(os.path.join(self.out, "gfx"))}
        self.assertEqual(written - shown, set(), "pictures no page shows")

    def test_daisy_ace_finds_no_violation_in_the_book(self):
        if not os.path.exists(ACE):
            raise CheckerMissing("DAISY Ace is not in tests/web/node_modules: run scripts/setup test")
        report = os.path.join(self.work, "ace")
        run = subprocess.run(["node", ACE, "--force", "--silent", "--outdir", report, self.epub],
                             env={**os.environ, "PUPPETEER_EXECUTABLE_PATH": CHROMIUM},
                             capture_output=True, text=True, timeout=240)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        with open(os.path.join(report, "report.json"), encoding="utf-8") as f:
            found = json.load(f)
        violations = ["%s: %s (%s)" % (document["earl:testSubject"]["url"],
                                       test["earl:test"]["dct:title"],
                                       test["earl:test"]["earl:impact"])
                      for document in found["assertions"]
                      for test in document.get("assertions", [])]
        self.assertEqual(violations, [])
        self.assertEqual(found["earl:result"]["earl:outcome"], "pass")

    def test_calibre_makes_a_kindle_book_with_the_whole_table_of_contents(self):
        if not EBOOK_CONVERT:
            raise CheckerMissing("calibre's ebook-convert is not installed: run scripts/setup test")
        azw3 = os.path.join(self.work, "issue.azw3")
        converted = subprocess.run([EBOOK_CONVERT, self.epub, azw3], capture_output=True,
                                   text=True, timeout=240)
        log = converted.stdout + converted.stderr
        self.assertEqual(converted.returncode, 0, log)
        self.assertNotIn("not found", log)
        # Its table of contents, read back as calibre gives it to a reader,
        # in the order of the book's navigation document.
        back = os.path.join(self.work, "back.epub")
        subprocess.run([EBOOK_CONVERT, azw3, back], check=True, capture_output=True, timeout=240)
        with zipfile.ZipFile(back) as book:
            ncx = next(name for name in book.namelist() if name.endswith(".ncx"))
            labels = re.findall(r"<navLabel>\s*<text>(.*?)</text>", book.read(ncx).decode(), re.S)
        with open(os.path.join(self.out, "book", "EPUB", "nav.xhtml"), encoding="utf-8") as f:
            nav = f.read()
        toc = nav[:nav.index('epub:type="landmarks"')]
        expected = re.findall(r'<a href="[^"]+">(.*?)</a>', toc)
        self.assertGreater(len(expected), 40)
        self.assertEqual([html.unescape(label) for label in labels],
                         [html.unescape(title) for title in expected])

    def test_a_wide_window_shows_a_whole_article_line(self):
        self.browser.resize(*DESKTOP)
        load(self.browser, self.server.url + "entry67.html")
        widths = self.browser.evaluate(
            "[...document.querySelectorAll('pre')].map((pre) => [pre.scrollWidth, pre.clientWidth])")
        self.assertTrue(widths)
        for scroll, client in widths:
            self.assertLessEqual(scroll, client, "an 80-column line scrolls at 1280 px")

    def test_entry_pages_link_to_the_reader_and_back_to_their_menu(self):
        for page in self.pages:
            number = re.fullmatch(r"entry(\d+)\.html", page)
            if not number:
                continue
            with open(os.path.join(self.out, page), encoding="utf-8") as f:
                html = f.read()
            with self.subTest(page=page):
                self.assertIn('href="read/index.html#entry=%s"' % number.group(1), html)
                back = re.search(r'<a href="((?:menu\d+|index)\.html)">Vissza', html)
                self.assertIsNotNone(back)
                self.assertTrue(os.path.exists(os.path.join(self.out, back.group(1))))
        with open(os.path.join(self.out, "index.html"), encoding="utf-8") as f:
            self.assertIn('href="read/index.html"', f.read())


if __name__ == "__main__":
    # Exit code 77 (ctest: skipped) when something was skipped and nothing failed.
    result = unittest.main(exit=False).result
    if not result.wasSuccessful():
        raise SystemExit(1)
    raise SystemExit(77 if result.skipped else 0)
