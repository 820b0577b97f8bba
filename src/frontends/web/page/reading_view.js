// The reading view: the open article set as text the page flows, in type
// large enough to read on a phone, in place of the 80x25 screen whose rows
// would be too small there. It shows the article's blocks (the one article
// model's, made by the reader's frontend, web_article.cpp), and it is
// the reader's own place that it shows: scrolling the view moves the
// reader by the keys its viewer takes, so that the viewer's rules decide
// the top line and its status line ("Sor N, P %") follows, and with it
// bookmarks, printing and the picture; the reader's own moves (a key, a
// bookmark) scroll the view. Esc leaves the article as before; the view
// switched off leaves the screen at the same line.
//
// On by default where a row of the screen would be under 12 CSS px (a
// phone held upright); the button in the bar and the key O (which the
// reader has no use for) switch it on and off anywhere, and the choice is
// kept.
'use strict';

(function () {
  const page = Module['page'];
  const MIN_ROW_PX = 12;
  const KEYS_PER_FRAME = 8;
  // A page key moves the viewer about this far; what it did is read back
  // before the next key, so the viewer's own rule decides.
  const PAGE_LINES = 20;
  // The keys as a headless script names them (touch.js keeps that list).
  const SCRIPT_NAMES = { ArrowDown: 'Down', ArrowUp: 'Up', PageDown: 'PgDn', PageUp: 'PgUp',
                         Home: 'Home' };
  const CHOICE = 'zara10 reading view';
  const TEXTS = {
    hu: { toggle: 'Olvasási nézet', back: 'Vissza', picture: 'Kép', view: 'A cikk szövege' },
    en: { toggle: 'Reading view', back: 'Back', picture: 'Picture', view: 'The article\'s text' },
  };
  const words = TEXTS[Module['language']] || TEXTS.hu;

  const canvas = document.getElementById('canvas');
  const view = document.getElementById('reading-view');
  const title = document.getElementById('reading-title');
  const place = document.getElementById('reading-place');
  const text = document.getElementById('reading-text');
  const toggle = document.getElementById('reading-toggle');
  const back = document.getElementById('reading-back');
  const picture = document.getElementById('reading-picture');
  toggle.textContent = words.toggle;
  back.textContent = words.back;
  picture.textContent = words.picture;
  text.setAttribute('aria-label', words.view);

  let article = null;   // what the reader has open (reader_page.js), or null
  let rendered = null;  // the article the view's elements are of
  let marks = [];       // [{ line, node }] of the rendered article, in order
  let tops = null;      // each mark's top in the scrolled text, once measured
  let graphics = false; // a picture is on the screen
  let shown = false;
  let target = null;    // the line the view asks the reader to go to
  let agreed = null;    // { reader, view }: the lines both stood at when last in step
  let driving = null;   // the animation frame that sends the next keys
  let saved = null;     // { scroll, line }: where the view and the reader stood when it hid
  // What a test or a benchmark may watch: whether the view shows, when it
  // last came up with an article and when it was drawn then
  // (performance.now()), the keys it sent.
  const state = { shown: false, openedAt: null, paintedAt: null, keys: [] };
  // After a frame's callbacks, its drawing: a message posted from one lands
  // once the frame is done.
  const painted = new MessageChannel();
  painted.port1.onmessage = () => {
    state.paintedAt = performance.now();
  };

  function choice() {
    try {
      const kept = localStorage.getItem(CHOICE);
      return kept === 'on' ? true : kept === 'off' ? false : null;
    } catch (error) {
      return null;
    }
  }
  let chosen = choice();

  function rowTooSmall() {
    const sizing = page.view.sizing;
    return sizing.cssHeight > 0 && sizing.cssHeight / 25 < MIN_ROW_PX;
  }

  function wanted() {
    return chosen === null ? rowTooSmall() : chosen;
  }

  // --- Where the lines are -----------------------------------------------

  function measure() {
    if (tops) return tops;
    const base = text.getBoundingClientRect().top - text.scrollTop;
    tops = marks.map((mark) => mark.node.getBoundingClientRect().top - base);
    return tops;
  }

  // The line at the top of the view: the first line that begins on the
  // text's row there (a row above every mark is the article's start).
  function lineAtTop() {
    const at = measure();
    const y = text.scrollTop + 2;
    let low = 0, high = at.length;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (at[middle] <= y) low = middle + 1; else high = middle;
    }
    if (low === 0) return 1;
    let first = low - 1;
    while (first > 0 && Math.abs(at[first - 1] - at[first]) < 1) first--;
    return marks[first].line;
  }

  // The view brought to a line: to the first mark at or after it (a blank
  // line shows what follows it).
  function scrollToLine(line) {
    const at = measure();
    const index = marks.findIndex((mark) => mark.line >= line);
    text.scrollTop = index < 0 ? text.scrollHeight : Math.max(0, at[index] - 1);
    agreed = { reader: line, view: lineAtTop() };
  }

  // --- Moving the reader -------------------------------------------------

  // Keys that take the viewer from one line to another.
  function cost(from, to) {
    const distance = Math.abs(to - from);
    return Math.floor(distance / PAGE_LINES) + (distance % PAGE_LINES);
  }

  function nextKey(from, to) {
    if (to === from) return null;
    if (to < from && 1 + cost(1, to) < cost(from, to)) return 'Home';
    const distance = Math.abs(to - from);
    if (to > from) return distance >= PAGE_LINES ? 'PageDown' : 'ArrowDown';
    return distance >= PAGE_LINES ? 'PageUp' : 'ArrowUp';
  }

  function inStep() {
    target = null;
    agreed = { reader: article.line, view: lineAtTop() };
  }

  // A few keys a frame, each only once the reader waits for input: it takes
  // each at once, so the keyboard's buffer never fills, and where it went
  // decides the next.
  function drive() {
    driving = null;
    if (!page.isRunning()) target = null;
    if (target === null || !article || !shown) return;
    let sent = 0;
    while (target !== null && sent < KEYS_PER_FRAME && page.state.waiting && page.isRunning()) {
      const before = article.line;
      const key = nextKey(before, target);
      if (!key) {
        inStep();
        break;
      }
      page.sendKey(key, key, 0);
      state.keys.push(key);
      page.gestureKeys.push(SCRIPT_NAMES[key]);
      sent++;
      // Not moved: the viewer's edge (its last page) is as far as it goes.
      if (article.line === before || article.line === target) inStep();
    }
    if (target !== null) driving = requestAnimationFrame(drive);
  }

  text.addEventListener('scroll', () => {
    if (!shown || !article) return;
    const line = lineAtTop();
    if (target === null && agreed && line === agreed.view) return;
    target = line;
    if (!driving) drive();
  }, { passive: true });

  function readerMoved(line) {
    if (!shown || target !== null) return;
    if (agreed && agreed.reader === line) return;
    scrollToLine(line);
  }

  // --- Showing it ----------------------------------------------------------

  function render() {
    if (rendered === article) return;
    rendered = article;
    title.textContent = article.title;
    marks = page.articleBlocks.render(text, article, 3);
    tops = null;
    saved = null;
  }

  // Hidden, the canvas is not painted (web_frontend.cpp): only once it
  // shows again.
  function canvasShown(on) {
    if (page.isRunning()) Module._zara10_web_canvas_shown(on ? 1 : 0);
  }

  function update() {
    const on = wanted();
    toggle.setAttribute('aria-pressed', on ? 'true' : 'false');
    const show = on && article !== null && !graphics;
    if (show === shown) return;
    shown = show;
    state.shown = show;
    if (show) {
      state.openedAt = performance.now();
      render();
      view.hidden = false;
      canvas.hidden = true;
      canvasShown(false);
      // Back from a picture, or switched on again: where it stood, unless
      // the reader has moved meanwhile.
      if (saved && saved.line === article.line) {
        text.scrollTop = saved.scroll;
        inStep();
      } else {
        scrollToLine(article.line);
      }
      saved = null;
      const focus = document.activeElement;
      if (!focus || focus === document.body || focus === canvas) text.focus({ preventScroll: true });
      requestAnimationFrame(() => painted.port2.postMessage(0));
    } else {
      if (rendered === article && article) saved = { scroll: text.scrollTop, line: article.line };
      const focused = view.contains(document.activeElement);
      target = null;
      view.hidden = true;
      canvas.hidden = false;
      canvasShown(true);
      if (focused) canvas.focus({ preventScroll: true });
    }
    page.mirrorShowLines();
  }

  page.onArticle((opened) => {
    article = opened;
    target = null;
    agreed = null;
    if (shown && article) {
      render();
      scrollToLine(article.line);
    }
    update();
  }, readerMoved);

  page.onScreen((screen) => {
    graphics = screen.graphics;
    picture.hidden = !(article && screen.lines[24] && screen.lines[24].includes('«Kép»'));
    update();
  });
  page.onDescribed((now) => {
    place.textContent = now.kind === 'article' ? now.position : '';
  });

  function switchView() {
    chosen = !wanted();
    try {
      localStorage.setItem(CHOICE, chosen ? 'on' : 'off');
    } catch (error) {
      // Not kept: the next visit decides by the screen again.
    }
    update();
  }
  toggle.addEventListener('click', switchView);
  window.addEventListener('keydown', (event) => {
    if (event.key !== 'o' && event.key !== 'O') return;
    if (event.ctrlKey || event.altKey || event.metaKey || event.isComposing) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    switchView();
  }, true);
  back.addEventListener('click', () => page.sendKey('Escape', 'Escape', 0));
  picture.addEventListener('click', () => page.sendKey('KeyK', 'k', 0));

  // The text flows anew (another width, a font come late): the line at the
  // top stays there.
  function reflowed() {
    tops = null;
    if (!shown || target !== null || !agreed) return;
    const reader = agreed.reader;
    scrollToLine(agreed.view);
    agreed.reader = reader;
  }

  // The room changes with the window, the phone turned, the keys shown.
  window.addEventListener('resize', () => {
    reflowed();
    update();
  });
  if (window.ResizeObserver) new ResizeObserver(reflowed).observe(text);

  // A gesture on the view is done once the reader stands where it shows.
  const gesturesDone = page.gesturesDone;
  page.gesturesDone = () => gesturesDone() && target === null;

  page.readingView = { state, visible: () => shown, settled: () => target === null,
                       lineAtTop: () => (shown ? lineAtTop() : null) };
})();
