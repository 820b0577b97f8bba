"""The reader installed and read offline: export --web's web app manifest
and service worker, Chromium's installability check, a reload with the
server down (from a folder deep in the site, in Chromium and Firefox ESR),
a new publication at the next visit, and a browser with no room for it."""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

from browser import Browser, Server
from firefox import Firefox
from support import TOOL, WEB_FILES, fresh_issue

READY = ("typeof Module !== 'undefined' && Module.page && (Module.page.state.waiting"
         " || Module.page.state.ended !== null)")
FOLDER = "a/deep/folder/"  # where the export is published below the server's root


def export(issue, out):
    subprocess.run([TOOL, "export", "--web", "--web-files", WEB_FILES, issue, out], check=True,
                   stderr=subprocess.DEVNULL)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


class Published(unittest.TestCase):
    """An export of the sample issue in a folder deep in a served site."""

    def setUp(self):
        self.work = tempfile.mkdtemp(prefix="zara10-offline-")
        self.issue = fresh_issue(os.path.join(self.work, "issue"))
        self.out = os.path.join(self.work, "site", FOLDER)
        export(self.issue, self.out)
        self.server = Server(os.path.join(self.work, "site"))
        self.page = self.server.url + FOLDER + "read/index.html?args=S+N"

    def tearDown(self):
        self.server.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def kept(self, browser):
        browser.wait_for(READY)
        browser.wait_for("Module.page.state.offline === 'ready'", 60)

    def article_line(self, browser):
        """The first line of the open article as the screen shows it."""
        return browser.evaluate("Module.page.shownNow.lines[0]")


class Installable(Published):
    def test_the_manifest_and_the_installability_check(self):
        with open(os.path.join(self.out, "read", "zara10.webmanifest"), encoding="utf-8") as f:
            manifest = json.load(f)
        self.assertEqual((manifest["lang"], manifest["display"], manifest["start_url"]),
                         ("hu", "standalone", "./index.html"))
        self.assertTrue(manifest["name"].startswith("Kvarn Ultra X."))
        self.assertLessEqual(len(manifest["short_name"]), 12)
        self.assertEqual(manifest["background_color"], "#000000")
        sizes = []
        for icon in manifest["icons"]:
            width, height = png_size(os.path.join(self.out, "read", icon["src"]))
            self.assertEqual(icon["sizes"], "%dx%d" % (width, height))
            sizes.append(width)
        self.assertIn(512, sizes)
        with Browser() as browser:
            browser.navigate(self.page)
            self.kept(browser)
            self.assertEqual(browser.call("Page.getInstallabilityErrors")["installabilityErrors"],
                             [])
            self.assertEqual(browser.call("Page.getAppManifest")["errors"], [])

    def test_the_single_file_is_all_it_needs(self):
        single = os.path.join(self.work, "single.html")
        subprocess.run([TOOL, "export", "--web", "--single-file", "--web-files", WEB_FILES,
                        self.issue, single], check=True, stderr=subprocess.DEVNULL)
        with open(single, encoding="utf-8") as f:
            html = f.read()
        self.assertNotIn('rel="manifest"', html)
        self.assertIn('rel="icon" type="image/png" href="data:image/png;base64,', html)
        with Browser() as browser:
            browser.navigate("file://" + single + "?args=S+N")
            browser.wait_for(READY)
            self.assertEqual(browser.evaluate("Module.page.state.offline"), "none")


class Offline(Published):
    def test_a_reload_with_the_server_down(self):
        with Browser() as browser:
            browser.navigate(self.page + "#entry=51")
            self.kept(browser)
            self.server.close()
            browser.reload()
            browser.wait_for(READY)
            self.assertEqual(browser.evaluate("Module.page.state.place.entry"), 51)
            # Every article and picture is there: one the first visit never opened.
            browser.navigate("about:blank")
            browser.navigate(self.page + "#entry=66")
            browser.wait_for(READY)
            browser.key("k", code="KeyK", text="k")
            browser.wait_for("Module.page.shownNow.kind === 'picture'")
            self.assertEqual(browser.evaluate("document.getElementById('notice').textContent"), "")

    def test_a_new_publication_at_the_next_visit(self):
        with Browser() as browser:
            browser.navigate(self.page + "#entry=1")
            self.kept(browser)
            first = self.article_line(browser)
            first_cache = browser.evaluate("caches.keys()", await_promise=True)[0]
            # The article changed, the issue published again in the same place.
            with open(os.path.join(self.issue, "DAT", "BEVEZET.DAT"), "rb") as f:
                article = f.read()
            source = os.path.join(self.work, "changed.txt")
            with open(source, "w", encoding="utf-8") as f:
                f.write("Megújult kiadás\n")
            subprocess.run([TOOL, "pack", source, os.path.join(self.issue, "DAT", "BEVEZET.DAT")],
                           check=True)
            self.assertNotEqual(article, open(os.path.join(self.issue, "DAT", "BEVEZET.DAT"),
                                              "rb").read())
            export(self.issue, self.out)
            browser.navigate("about:blank")
            browser.navigate(self.page + "#entry=1")
            browser.wait_for(READY)
            self.assertNotEqual(self.article_line(browser), first)
            # The new publication's worker keeps it; the old one's cache goes.
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline:
                names = browser.evaluate("caches.keys()", await_promise=True)
                if len(names) == 1 and names[0] != first_cache:
                    break
                time.sleep(0.1)
            self.assertEqual(len(names), 1)
            self.assertNotEqual(names[0], first_cache)
            self.server.close()
            browser.reload()
            browser.wait_for(READY)
            self.assertEqual(self.article_line(browser).strip(), "Megújult kiadás")

    def test_a_browser_without_room_says_so(self):
        with Browser() as browser:
            origin = self.server.url.rstrip("/")
            browser.call("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=50000)
            browser.navigate(self.page)
            browser.wait_for(READY)
            browser.wait_for("Module.page.state.offline === 'quota'", 60)
            advice = browser.evaluate("document.getElementById('advice').textContent")
            self.assertIn("connection", advice)  # the test browser prefers English


class FirefoxOffline(Published):
    def test_a_reload_with_the_server_down(self):
        firefox = Firefox()
        try:
            firefox.navigate(self.page + "#entry=51")
            firefox.wait_for("window.Module && Module.page && Module.page.state.offline === 'ready'",
                             60)
            self.server.close()
            firefox.call("browsingContext.reload", context=firefox.context, wait="complete")
            firefox.wait_for("window.Module && Module.page && Module.page.state.waiting", 30)
            self.assertEqual(firefox.evaluate("Module.page.state.place.entry"), 51)
        finally:
            firefox.close()


if __name__ == "__main__":
    unittest.main(argv=sys.argv)
