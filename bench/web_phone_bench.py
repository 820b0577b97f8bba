#!/usr/bin/python3
"""The browser build on the phone profile (390x844 CSS pixels at device
scale 3, touch only), in headless Chromium on loopback:

  steps       navigation start to the first question drawn; then each tap
              of the first journey (the two answers, a menu line, a line of
              the submenu) to the canvas updated, median of runs
  swipe       a finger's move to the canvas updated, in an article on the
              80x25 screen (the reading view switched off)
  reading     the reading view: a tap on a submenu line to the view's first
              frame drawn with the article, and Enter on the largest sample
              article (150 lines) to the same, each also from the article's
              arrival on the page, median of runs; then a finger drawn up
              the view: the reader's keys that its scrolling sent and the
              time the page spent on each
  idle        the renderer processes' CPU over SECONDS in a menu with the
              on-screen keys shown, and in the reading view, and the timers
              and animation frames that fired

usage: bench/web_phone_bench.py [--web-files DIR] [--build DIR] [--seconds N] [--runs N]
(default: build-web/web and build, the sample issue exported from build/)"""

import argparse
import os
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
sys.path.insert(0, os.path.join(ROOT, "bench"))
from browser import Browser, Server  # noqa: E402
from web_bench import COUNT_CALLBACKS, export_sample, idle, settle  # noqa: E402

# The time from a touch event to the present that follows it.
WATCH_PRESENTS = """
window.lag = [];
window.touched = null;
document.addEventListener('pointerdown', (e) => { touched = e.timeStamp; }, true);
document.addEventListener('pointermove', (e) => { touched = e.timeStamp; }, true);
const present = Module.page.present;
Module.page.present = function (...args) {
  present(...args);
  if (touched === null) return;
  lag.push(performance.now() - touched);
  touched = null;
};"""


def phone(browser):
    browser.call("Emulation.setDeviceMetricsOverride", width=390, height=844,
                 deviceScaleFactor=3, mobile=True)
    browser.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def centre(browser, script):
    return browser.evaluate("(() => { const b = (%s).getBoundingClientRect();"
                            " return [b.x + b.width / 2, b.y + b.height / 2]; })()" % script)


def answer(label):
    return ("[...document.querySelectorAll('#choices button')]"
            ".find((b) => b.textContent === %r)" % label)


def tap(browser, x, y):
    browser.evaluate("lag = []")
    browser.touch("touchStart", x, y)
    browser.touch("touchEnd")
    browser.wait_for("Module.page.gesturesDone() && lag.length > 0")
    settle(browser)
    return browser.evaluate("lag[0]")


def cell(browser, column, row):
    box = browser.evaluate("(() => { const b = canvas.getBoundingClientRect();"
                           " return [b.x, b.y, b.width, b.height]; })()")
    return box[0] + (column - 0.5) * box[2] / 80, box[1] + (row - 0.5) * box[3] / 25


def steps(browser, url, runs):
    results = {"first question": [], "S — Színes": [], "N — nem": [], "a menu line": [],
               "a submenu line": []}
    for _ in range(runs):
        browser.navigate("about:blank")
        time.sleep(0.2)
        browser.navigate(url)
        settle(browser)
        results["first question"].append(browser.evaluate("Module.page.state.firstPresent"))
        # The link to the text edition comes after the first screen and may
        # take a line of the bar, moving what is above it: taps wait for it.
        browser.wait_for("!document.getElementById('text-edition').hidden")
        browser.evaluate(WATCH_PRESENTS)
        results["S — Színes"].append(tap(browser, *centre(browser, answer("S — Színes"))))
        results["N — nem"].append(tap(browser, *centre(browser, answer("N — nem"))))
        results["a menu line"].append(tap(browser, *cell(browser, 40, 15)))
        results["a submenu line"].append(tap(browser, *cell(browser, 40, 13)))
    for name, values in results.items():
        what = "navigation start to" if name == "first question" else "tap on"
        print("%s %-16s median %.1f ms (min %.1f, max %.1f, %d runs)" %
              (what, name, statistics.median(values), min(values), max(values), len(values)))


def swipe(browser, moves=60):
    """A finger drawn slowly up and down the article: each move to its present."""
    browser.evaluate("lag = []")
    x, y = centre(browser, "canvas")
    height = browser.evaluate("canvas.getBoundingClientRect().height")
    browser.touch("touchStart", x, y + height * 0.4)
    for i in range(moves):
        offset = (i % 20) * height * 0.04 if (i // 20) % 2 == 0 else (20 - i % 20) * height * 0.04
        browser.call("Input.dispatchTouchEvent", type="touchMove",
                     touchPoints=[{"x": x, "y": y + height * 0.4 - offset}])
        time.sleep(0.05)
    browser.touch("touchCancel")
    browser.wait_for("Module.page.gesturesDone()")
    settle(browser)
    values = sorted(browser.evaluate("lag"))
    if values:
        print("swipe move to canvas  median %.1f ms, 95 %% within %.1f ms (%d updates)" %
              (statistics.median(values), values[max(0, int(len(values) * 0.95) - 1)],
               len(values)))


# The time from a touch's end to the reading view's first frame drawn, and
# the page's time in each key the view sends.
WATCH_READING = """
window.touchEnded = null;
document.addEventListener('pointerup', (e) => { touchEnded = e.timeStamp; }, true);
window.keyMs = [];
const sendKey = Module.page.sendKey;
Module.page.sendKey = function (...args) {
  const began = performance.now();
  const kept = sendKey(...args);
  keyMs.push(performance.now() - began);
  return kept;
};"""


def fresh_page(browser, url):
    """The page at url loaded anew, the whole issue fetched."""
    browser.navigate("about:blank")
    time.sleep(0.2)
    browser.navigate(url)
    settle(browser)
    browser.wait_for("Module.page.state.prefetched", 30)
    browser.wait_for("!document.getElementById('text-edition').hidden")


# The moment the view came up and the moment it was drawn, from a moment
# of the page's (an event's timeStamp).
SHOWN_AND_DRAWN = ("(() => { const s = Module.page.readingView.state;"
                   " return [s.paintedAt - %s, s.paintedAt - s.openedAt]; })()")


def reading(browser, url, runs):
    opened = []
    for _ in range(runs):
        fresh_page(browser, url)
        browser.evaluate(WATCH_READING)
        browser.touch("touchStart", *cell(browser, 40, 15))
        browser.touch("touchEnd")
        browser.wait_for("Module.page.gesturesDone()")
        settle(browser)
        browser.evaluate("Module.page.readingView.state.paintedAt = null")
        browser.touch("touchStart", *cell(browser, 40, 13))
        browser.touch("touchEnd")
        browser.wait_for("Module.page.readingView.state.paintedAt !== null")
        opened.append(browser.evaluate(SHOWN_AND_DRAWN % "touchEnded"))
        settle(browser)
    # The largest sample article (150 lines), by Enter on its line.
    largest = []
    for _ in range(runs):
        fresh_page(browser, url)
        for key, code in (("ArrowDown", 40), ("ArrowDown", 40), ("Enter", 13)):
            browser.key(key, key_code=code)
            settle(browser)
        browser.evaluate("Module.page.readingView.state.paintedAt = null; window.pressed = null;"
                         " document.addEventListener('keydown', (e) => { pressed = e.timeStamp; },"
                         " { capture: true, once: true })")
        browser.key("Enter", key_code=13)
        browser.wait_for("Module.page.readingView.state.paintedAt !== null")
        largest.append(browser.evaluate(SHOWN_AND_DRAWN % "pressed"))
        settle(browser)
    for what, values in (("tap on a submenu line to the reading view drawn",
                          [tapped for tapped, _ in opened]),
                         ("the article opened to the reading view drawn",
                          [drawn for _, drawn in opened]),
                         ("Enter on the largest article to the view drawn",
                          [pressed for pressed, _ in largest]),
                         ("the largest article opened to the view drawn",
                          [drawn for _, drawn in largest])):
        print("%-48s median %.1f ms (min %.1f, max %.1f, %d runs)" %
              (what, statistics.median(values), min(values), max(values), len(values)))
    # A finger drawn up the view, slowly, then let go.
    browser.evaluate(WATCH_READING)
    browser.evaluate("Module.page.readingView.state.keys = []")
    x, y = centre(browser, "document.getElementById('reading-text')")
    browser.touch("touchStart", x, y + 150)
    for i in range(1, 31):
        browser.call("Input.dispatchTouchEvent", type="touchMove",
                     touchPoints=[{"x": x, "y": y + 150 - 10 * i}])
        time.sleep(0.016)
    browser.touch("touchEnd")
    time.sleep(1)
    browser.wait_for("Module.page.readingView.settled()")
    settle(browser)
    spent = sorted(browser.evaluate("keyMs"))
    line = browser.evaluate("Module.page.shownNow.position")
    print("reading view scrolled 300 px: %d keys, %.2f ms a key (median; most %.2f), now at %s" %
          (len(spent), statistics.median(spent or [0]), max(spent or [0]), line))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web-files", default=os.path.join(ROOT, "build-web", "web"))
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "export")
        export_sample(options.build, options.web_files, out)
        server = Server(out)
        try:
            with Browser(390, 844) as browser:
                phone(browser)
                # The 80x25 screen first: the reading view switched off.
                browser.navigate(server.url + "read/index.html?args=S+N")
                settle(browser)
                browser.evaluate("localStorage.setItem('zara10 reading view', 'off')")
                steps(browser, server.url + "read/index.html?seed=7", options.runs)
                swipe(browser)
                browser.evaluate("localStorage.removeItem('zara10 reading view')")
                reading(browser, server.url + "read/index.html?args=S+N", options.runs)
            # Idle in a browser of its own: the pages of the runs above stay
            # alive in their renderers for a while (the back-forward cache),
            # and each would add its own small cost to the figure.
            with Browser(390, 844) as browser:
                phone(browser)
                browser.call("Page.addScriptToEvaluateOnNewDocument", source=COUNT_CALLBACKS)
                browser.navigate(server.url + "read/index.html?args=S+N")
                settle(browser)
                shown = browser.evaluate("!document.getElementById('keys').hidden")
                print("on-screen keys shown: %s" % ("yes" if shown else "NO"))
                time.sleep(1)
                idle(browser, "a menu", options.seconds)
                browser.key("Enter", code="Enter", key_code=13)
                browser.wait_for("Module.page.readingView.visible()")
                settle(browser)
                time.sleep(1)
                idle(browser, "the reading view", options.seconds)
        finally:
            server.close()


if __name__ == "__main__":
    main()
