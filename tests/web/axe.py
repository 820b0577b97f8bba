"""axe-core, the accessibility checker, run in a page of a headless Chromium
(browser.Browser): injected over DevTools, so the page under test needs no
change and no server of its own. axe-core comes from tests/web/node_modules,
which `scripts/setup test` installs from the committed package-lock.json.

    from axe import check_page, describe
    violations = check_page(browser, url)
    self.assertEqual(violations, [], describe(violations))
"""

import json
import os
import unittest

AXE_JS = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                      "node_modules", "axe-core", "axe.min.js")


# Without axe-core a test that needs it is skipped with the reason, except
# under scripts/test (ZARA10_NO_SKIP=1), which installed it: there it fails.
class AxeMissing(RuntimeError if os.environ.get("ZARA10_NO_SKIP") == "1" else unittest.SkipTest):
    pass


_source = None


def axe_source():
    """axe.min.js as text; a clear error when it is not installed."""
    global _source
    if _source is None:
        try:
            with open(AXE_JS, encoding="utf-8") as f:
                _source = f.read()
        except OSError as error:
            raise AxeMissing("axe-core is not in tests/web/node_modules: run scripts/setup test")
    return _source


def violations(browser, options=None):
    """The violations axe-core finds in the page the browser shows now, as
    axe reports them (id, impact, help, helpUrl, nodes: html, target,
    failureSummary). options: axe.run's options, e.g. {"runOnly": [...]}."""
    if browser.evaluate("typeof window.axe") != "object":
        browser.evaluate(axe_source())
    script = ("axe.run(document, %s).then((result) => JSON.stringify(result.violations.map("
              "(v) => ({id: v.id, impact: v.impact, help: v.help, helpUrl: v.helpUrl,"
              " nodes: v.nodes.map((n) => ({html: n.html, target: n.target,"
              " failureSummary: n.failureSummary}))}))))" % json.dumps(options or {}))
    return json.loads(browser.evaluate(script, await_promise=True))


def load(browser, url, timeout=20):
    """Opens url and waits until it and everything it loads have arrived."""
    browser.navigate(url)
    browser.wait_for("location.href === %s && document.readyState === 'complete'"
                     % json.dumps(url), timeout)


def check_page(browser, url, options=None):
    """Opens url and returns what axe-core finds wrong there."""
    load(browser, url)
    return violations(browser, options)


def describe(found):
    """The violations in a few readable lines for an assertion's message."""
    lines = []
    for violation in found:
        lines.append("%s (%s): %s" % (violation["id"], violation["impact"], violation["help"]))
        for node in violation["nodes"][:5]:
            lines.append("    %s  %s" % (" ".join(map(str, node["target"])), node["html"][:160]))
        if len(violation["nodes"]) > 5:
            lines.append("    ... and %d more" % (len(violation["nodes"]) - 5))
    return "\n".join(lines)
