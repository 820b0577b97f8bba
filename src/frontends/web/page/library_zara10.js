// The imports of the browser frontend (web_frontend.cpp): each hands its
// work to the page (reader_page.js), which owns the canvas, the events and
// the audio.
mergeInto(LibraryManager.library, {
  zara10_page_configure: function (width, height, fourThirds, scale) {
    Module['page'].configure(width, height, fourThirds !== 0, scale);
  },
  zara10_page_present: function (rgba, width, height) {
    Module['page'].present(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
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
  // Both suspend the reader (Asyncify) until the page calls wakeUp.
  zara10_page_wait: function (timeoutMs) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['page'].sleep(timeoutMs, wakeUp);
    });
  },
  zara10_page_yield: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['page'].yieldTurn(wakeUp);
    });
  },
});
