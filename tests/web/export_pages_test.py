"""The text edition: the static pages `zara10-tool export --web` writes, read
in headless Chromium as a phone (390x844, touch) and as a desktop window.
axe-core finds nothing wrong on any page; no page is wider than a phone; an
article's lines keep a readable size and scroll inside their block; every
entry's page links to the same entry in the reader page and back to its
menu. The EPUB's documents, opened as pages, pass axe-core as well."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import zipfile

from axe import axe_source, check_page, describe, load
from browser import Browser, Server

TOOL = os.environ["ZARA10_TOOL"]
ISSUE = os.environ["ZARA10_SAMPLE_ISSUE"]

PHONE = (390, 844)
DESKTOP = (1280, 800)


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
                    self.assertGreaterEqual(size, 13)
                    self.assertEqual((overflow, tab_index), ("auto", 0))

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
