#!/usr/bin/python3
"""The browser build's figures, in headless Chromium on loopback:

  sizes       zara10.wasm and zara10.js, raw and gzipped (-9); the single file
  start       navigation start to the first menu drawn (S N), median of runs
  slow 4G     the same under DevTools' own "Slow 4G" preset (562.5 ms latency,
              1474.56 kbit/s = 180 KiB/s down, 675 kbit/s up; no cache), median
              of 5, from a plain server and from one that sends the
              precompressed .br/.gz copies; and the bytes and round trips before
              the first menu as the plain server sends them
  latency     key (Down/Up in an article) to the canvas updated: to the
              present, and to the next animation frame after it
  idle        the renderer processes' CPU over SECONDS (and the compositing
              process's) at the start-up question, in the editor's character
              picker, in a menu and in an article, each in a fresh browser;
              the timers and animation frames of the page that fired and the
              reader's wake-ups (blinking is the page's worker's, not the
              reader's); then the same for a bare page blinking one box

usage: bench/web_bench.py [--web-files DIR] [--build DIR] [--seconds N] [--rounds N]
(default: build-web/web and build, the sample issue exported from build/)"""

import argparse
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from browser import Browser, Server  # noqa: E402

# Counts every timer and animation frame callback of the page that fires.
COUNT_CALLBACKS = """
window.fired = { timeout: 0, interval: 0, frame: 0 };
for (const [name, kind] of [['setTimeout', 'timeout'], ['setInterval', 'interval'],
                            ['requestAnimationFrame', 'frame']]) {
  const original = window[name];
  window[name] = function (callback, ...rest) {
    return original.call(window, function (...args) { fired[kind]++; return callback(...args); },
                         ...rest);
  };
}
"""


def export_sample(build, web_files, out):
    """The sample issue of the build exported with the reader, into out."""
    subprocess.run([os.path.join(build, "tools", "zara10-tool"), "export", "--web",
                    "--web-files", web_files, os.path.join(build, "sample-issue"), out],
                   check=True, stderr=subprocess.DEVNULL)


def sizes(web_files):
    for name in ("zara10.wasm", "zara10.js"):
        with open(os.path.join(web_files, name), "rb") as f:
            data = f.read()
        print("%-12s %8d bytes raw, %8d bytes gzipped (%.0f KiB)" %
              (name, len(data), len(gzip.compress(data, 9)), len(gzip.compress(data, 9)) / 1024))


def single_file_size(tool, web_files, issue, work):
    out = os.path.join(work, "single.html")
    subprocess.run([tool, "export", "--web", "--single-file", "--web-files", web_files, issue, out],
                   check=True, stderr=subprocess.DEVNULL)
    print("single file  %8d bytes" % os.path.getsize(out))


# DevTools' "Slow 4G" preset, as DevTools and Lighthouse define it: a 4G
# line of 150 ms and 1.6 Mbit/s, its latency times 3.75 and its throughput
# times 0.9 for what the emulation leaves out (1.6 * 1024 kbit/s * 0.9 down).
SLOW_4G = {"latency": 150 * 3.75, "downloadThroughput": 1.6 * 1024 * 0.9 * 1000 / 8,
           "uploadThroughput": 750 * 0.9 * 1000 / 8}


def slow_start(url, runs=5):
    """A first visit each time, in a browser of its own: no cache, no
    service worker, and none of an earlier page's fetches still taking the
    throttled line (the emulation lets them run on after the page goes)."""
    times = []
    for _ in range(runs):
        with Browser() as browser:
            browser.call("Network.enable")
            browser.call("Network.setCacheDisabled", cacheDisabled=True)
            browser.call("Network.emulateNetworkConditions", offline=False, **SLOW_4G)
            browser.navigate(url)
            settle(browser, 30)
            times.append(browser.evaluate("Module.page.state.firstPresent"))
    return statistics.median(times)


def first_menu_bytes(browser, url):
    browser.navigate("about:blank")
    browser.navigate(url)
    settle(browser)
    fetched = browser.evaluate("""(() => {
      const first = Module.page.state.firstPresent;
      return [...performance.getEntriesByType('navigation'),
              ...performance.getEntriesByType('resource')]
        .filter((e) => e.startTime < first).map((e) => [e.name, e.encodedBodySize]);
    })()""")
    pictures = sum(1 for name, _ in fetched if "/GFX/" in name)
    print("before the first menu: %d bytes in %d requests, %d pictures" %
          (sum(size for _, size in fetched), len(fetched), pictures))


def settle(browser, timeout=20):
    browser.wait_for("typeof Module !== 'undefined' && Module.page && Module.page.state.waiting",
                     timeout)


def start(browser, url, runs=10):
    times = []
    for _ in range(runs):
        browser.navigate("about:blank")
        time.sleep(0.2)
        browser.navigate(url)
        settle(browser)
        times.append(browser.evaluate("Module.page.state.firstPresent"))
    print("start to first menu: median %.0f ms (min %.0f, max %.0f, %d runs)" %
          (statistics.median(times), min(times), max(times), runs))


def cpu_ticks(browser, kind):
    """utime + stime of each of the browser's processes of a kind, by pid:
    b"renderer" runs the pages, b"gpu-process" composites what they draw."""
    ticks = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            # Processes forked from the zygote rename themselves: their whole
            # command line may come as one string.
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                command = f.read()
            if b"--type=" + kind not in command or browser.profile.encode() not in command:
                continue
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            ticks[pid] = int(fields[11]) + int(fields[12])
        except OSError:
            continue
    if not ticks and kind == b"renderer":
        raise RuntimeError("no renderer process of this browser found")
    return ticks


def ticks_since(before, after):
    """What the processes spent between two cpu_ticks: a process that ended
    meanwhile (an earlier page's, going away) counts for nothing, one that
    began counts whole."""
    return sum(spent - before.get(pid, 0) for pid, spent in after.items())


def cpu_over(browser, seconds):
    """Per cent of a core the renderers and the compositing process spend
    over seconds, and the seconds measured."""
    renderers, began = cpu_ticks(browser, b"renderer"), time.monotonic()
    compositing = cpu_ticks(browser, b"gpu-process")
    time.sleep(seconds)
    renderers = ticks_since(renderers, cpu_ticks(browser, b"renderer"))
    spent = time.monotonic() - began
    compositing = ticks_since(compositing, cpu_ticks(browser, b"gpu-process"))
    hz = os.sysconf("SC_CLK_TCK")
    return 100.0 * renderers / hz / spent, 100.0 * compositing / hz / spent, spent


# What a page does once after its first screen, the whole issue fetched
# and handed to the offline copy, is not idling: wait for it to end.
BACKGROUND_DONE = ("(Module.page.state.prefetched || Module.loader.single) && "
                   "Module.page.state.offline !== 'waiting'")


def idle(browser, where, seconds):
    try:
        browser.wait_for(BACKGROUND_DONE, 30)
    except Exception:  # a page without either still idles
        pass
    waits = browser.evaluate("Module.page.state.waits")
    browser.evaluate("fired.timeout = fired.interval = fired.frame = 0")
    renderers, compositing, spent = cpu_over(browser, seconds)
    fired = browser.evaluate("fired")
    print("idle in %-32s %.2f %% of a core over %.0f s (and %.2f %% compositing); timers %d, "
          "intervals %d, animation frames %d, reader wake-ups %d" %
          (where, renderers, spent, compositing, fired["timeout"], fired["interval"],
           fired["frame"], browser.evaluate("Module.page.state.waits") - waits))


# The least a blink costs here: a bare page whose worker toggles one
# cell-sized canvas at the cursor's rate, as the page's blink does, and the
# same box toggled by an animation of steps (the page's way without a worker).
BARE_BLINK = ("data:text/html,<body style='background:rgb(0,0,0)'><canvas id=d width=9 height=2"
              " style='position:absolute;left:200px;top:20px;width:9px;height:2px'></canvas>"
              "</body>")
WORKER_BLINK = """
  const source = "onmessage = (e) => { const g = e.data.getContext('2d'); let on = 0;" +
    " setInterval(() => { on ^= 1; g.fillStyle = on ? '#aaa' : '#000'; g.fillRect(0, 0, 9, 2); }," +
    " 8000 / 70); };";
  const canvas = document.getElementById('d').transferControlToOffscreen();
  new Worker(URL.createObjectURL(new Blob([source]))).postMessage(canvas, [canvas]);"""
ANIMATED_BLINK = ("document.getElementById('d').animate([{opacity: 1}, {opacity: 0}],"
                  " {duration: 16000 / 70, iterations: Infinity, easing: 'steps(2, end)'})")


def blink_floor(seconds):
    for how, script in (("a worker", WORKER_BLINK), ("an animation", ANIMATED_BLINK)):
        with Browser() as browser:
            browser.navigate(BARE_BLINK)
            browser.wait_for("document.getElementById('d') !== null")
            browser.evaluate(script)
            time.sleep(0.5)
            renderers, compositing, spent = cpu_over(browser, seconds)
            print("a bare page blinking one box by %-12s %.2f %% of a core over %.0f s "
                  "(and %.2f %% compositing)" % (how + ":", renderers, spent, compositing))


def quiet(url, keys, where, seconds, after=0.5):
    """The idle figures of the page at url after keys, in a fresh browser."""
    with Browser() as browser:
        browser.call("Page.addScriptToEvaluateOnNewDocument", source=COUNT_CALLBACKS)
        browser.navigate(url)
        settle(browser)
        browser.wait_for("Module.page.state.prefetched", 30)
        for key in keys:
            browser.key(key)
            settle(browser)
        time.sleep(after)
        blinking = not browser.evaluate("document.getElementById('blink').hidden")
        idle(browser, where + (" (blinking)" if blinking else ""), seconds)


def latency(browser, rounds):
    browser.evaluate("""
      window.lag = { present: [], frame: [] };
      let pressed = null;
      document.addEventListener('keydown', (e) => { pressed = e.timeStamp; }, true);
      const present = Module.page.present;
      Module.page.present = function (...args) {
        present(...args);
        if (pressed === null) return;
        const at = pressed;
        pressed = null;
        lag.present.push(performance.now() - at);
        requestAnimationFrame(() => lag.frame.push(performance.now() - at));
      };""")
    for i in range(rounds):
        browser.key("ArrowDown" if i % 2 == 0 else "ArrowUp")
        settle(browser)
        time.sleep(0.03)
    lag = browser.evaluate("lag")
    for what in ("present", "frame"):
        values = sorted(lag[what])
        print("key to %-8s median %.2f ms, 95 %% within %.2f ms, worst %.2f ms (%d keys)" %
              (what, statistics.median(values), values[int(len(values) * 0.95) - 1], values[-1],
               len(values)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web-files", default=os.path.join(ROOT, "build-web", "web"))
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--rounds", type=int, default=100)
    options = parser.parse_args()
    sizes(options.web_files)
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "export")
        export_sample(options.build, options.web_files, out)
        tool = os.path.join(options.build, "tools", "zara10-tool")
        single_file_size(tool, options.web_files, os.path.join(options.build, "sample-issue"), work)
        server = Server(out)
        packed = Server(out, precompressed=True)
        try:
            with Browser() as browser:
                url = server.url + "read/index.html?args=S+N&embed=1&scale=1"
                start(browser, url)
                first_menu_bytes(browser, url)
                plain = slow_start(url)
                compressed = slow_start(packed.url + "read/index.html?args=S+N&embed=1&scale=1")
                print("slow 4G to first menu: median %.0f ms from http.server, %.0f ms precompressed "
                      "(5 runs each)" % (plain, compressed))
                browser.navigate(url)
                settle(browser)
                browser.key("Enter")
                settle(browser)
                latency(browser, options.rounds)
            # Each quiet is measured in a browser of its own: what an earlier
            # page left behind (its process, its garbage) is not counted.
            question = server.url + "read/index.html?embed=1&scale=1"
            # The start-up question: its cursor blinks.
            quiet(question, (), "the start-up question", options.seconds)
            # The editor's character picker (Up, Up, Enter, Down, Enter opens
            # the editor, Enter picks one character): its mark blinks, moved
            # onto the first character that shows.
            quiet(url, ("ArrowUp", "ArrowUp", "Enter", "ArrowDown", "Enter", "Enter",
                        "ArrowRight"), "the editor's picker", options.seconds)
            quiet(url, (), "a menu", options.seconds)
            # Let the page finish what opening the article started (its
            # garbage collection) before the quiet is measured.
            quiet(url, ("Enter",), "an article", options.seconds, after=2)
            blink_floor(options.seconds)
        finally:
            server.close()
            packed.close()


if __name__ == "__main__":
    main()
