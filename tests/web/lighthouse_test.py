"""Lighthouse (npm lighthouse, pinned in package-lock.json, with the system
Chromium) on the published issue served from 127.0.0.1: Accessibility,
Best Practices and SEO at 100 on the reader page (at a start-up question
and in its menu) and on the text pages."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from browser import CHROMIUM, Server
from support import export_reader

LIGHTHOUSE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", ".bin",
                          "lighthouse")
CATEGORIES = ("accessibility", "best-practices", "seo")
PAGES = ("read/index.html", "read/index.html?args=S+N#entry=51", "index.html", "menu6.html",
         "entry51.html", "entry26.html")


class Lighthouse(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(LIGHTHOUSE):
            raise unittest.SkipTest("lighthouse is not installed (scripts/setup test)")
        cls.work = tempfile.mkdtemp(prefix="zara10-lighthouse-")
        cls.server = Server(os.path.dirname(export_reader(os.path.join(cls.work, "export"))))

    @classmethod
    def tearDownClass(cls):
        cls.server.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def audit(self, page):
        flags = "--headless --disable-gpu --force-device-scale-factor=1 --force-color-profile=srgb"
        if os.geteuid() == 0:
            flags += " --no-sandbox"
        run = subprocess.run(
            [LIGHTHOUSE, self.server.url + page, "--only-categories=" + ",".join(CATEGORIES),
             "--output=json", "--quiet", "--chrome-flags=" + flags],
            capture_output=True, text=True, timeout=240,
            env=dict(os.environ, CHROME_PATH=CHROMIUM))
        self.assertEqual(run.returncode, 0, run.stderr[-2000:])
        return json.loads(run.stdout)

    def test_every_page_scores_100(self):
        for page in PAGES:
            with self.subTest(page=page):
                report = self.audit(page)
                failing = {}
                for name in CATEGORIES:
                    category = report["categories"][name]
                    failing[name] = [ref["id"] for ref in category["auditRefs"]
                                     if ref["weight"] > 0 and
                                     report["audits"][ref["id"]]["score"] not in (None, 1)]
                    self.assertEqual(category["score"], 1, "%s: %s" % (name, failing[name]))


if __name__ == "__main__":
    unittest.main(argv=sys.argv)
