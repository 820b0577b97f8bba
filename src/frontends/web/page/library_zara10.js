// The imports of the browser frontend (web_frontend.cpp): each hands its
// work to the page (reader_page.js), which owns the canvas, the events and
// the audio.
mergeInto(LibraryManager.library, {
  zara10_page_configure: function (width, height, fourThirds, scale) {
    Module['page'].configure(width, height, fourThirds !== 0, scale);
  },
  zara10_page_present: function (rgba, width, height, count, step, first, now) {
    Module['page'].present(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4 * count),
                           width, height, count, step, first, now);
  },
  zara10_page_bell: function (frequencyHz, durationMs) {
    Module['page'].bell(frequencyHz, durationMs);
  },
  zara10_page_screen: function (lines, attributes, graphics, cursorRow, cursorColumn, pointer) {
    Module['page'].screen({
      lines: UTF8ToString(lines).split('\n').slice(0, 25),
      attributes: HEAPU8.slice(attributes, attributes + 2000),
      graphics: graphics !== 0, cursorRow, cursorColumn, pointer: pointer !== 0,
    });
  },
  zara10_page_article: function (json) {
    Module['page'].article(json ? JSON.parse(UTF8ToString(json)) : null);
  },
  zara10_page_article_line: function (line) {
    Module['page'].articleLine(line);
  },
  // Both suspend the reader (Asyncify) until the page calls wakeUp.
  zara10_page_wait: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['page'].sleep(timeoutMs, wakeUp);
    });
  },
  // Returns at once when the page has nothing to wait for (a call made
  // while the reader is already suspended must not suspend it again). The
  // reader's return from the wait calls this again, and that call must
  // end the wait whatever the file's state has become meanwhile.
  zara10_page_file__deps: ['$Asyncify'],
  zara10_page_file: function (path) {
    const name = UTF8ToString(path);
    const returning = Asyncify.state === Asyncify.State.Rewinding;
    if (!returning && !Module['page'].fileWaitNeeded(name)) return;
    return Asyncify.handleSleep(function (wakeUp) {
      Module['page'].prepareFile(name, wakeUp);
    });
  },
  zara10_page_yield: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['page'].yieldTurn(wakeUp);
    });
  },
});
