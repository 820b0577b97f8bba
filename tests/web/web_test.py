"""The reader in headless Chromium: the canvas against the native shots,
keys, pointer and touch, saves across reloads, printing, quitting, errors."""

import sys
import unittest

from support import PageTest


class Screens(PageTest):
    """The canvas (embed=1&scale=1) equals the headless shot pixel for pixel."""

    def test_first_question(self):
        self.open("embed=1&scale=1&seed=7")
        self.assertCanvasEqualsShot(self.native_shot("", options=["--seed=7"]), "first-question")

    def test_top_menu_through_the_questions(self):
        self.open("embed=1&scale=1&seed=7")
        self.type("SN")
        self.assertCanvasEqualsShot(self.native_shot("'S' 'N'", options=["--seed=7"]), "top-menu")


if __name__ == "__main__":
    unittest.main(argv=sys.argv)
