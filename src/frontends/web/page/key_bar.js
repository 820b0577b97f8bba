// The page's own keys, for a touch screen (shown there from the start) and
// for anyone who asks ("Keys"): the PC keys the reader uses, each sent as a
// keyboard's keydown names it, so through the one PC key table. Shift, Ctrl
// and Alt hold for the next key (Shift-F3 sets bookmark 3, Alt-F3 opens
// it). A question on the screen gets a button for each answer. Also here:
// the link to the text pages (the article's own while one is
// open), the note that a phone shows more turned sideways, the system
// pointer hidden while the reader draws its own, and Esc in full screen.
'use strict';

(function () {
  const page = Module['page'];
  const canvas = document.getElementById('canvas');
  const keys = document.getElementById('keys');
  const choices = document.getElementById('choices');
  const toggle = document.getElementById('show-keys');
  const SHIFT = 1, CTRL = 2, ALT = 4;  // DomModifier (web_keys.h)

  // [label, spoken name, code, key]
  const KEYS = [
    ['Esc', 'Esc (Escape)', 'Escape', 'Escape'],
    ['Enter', 'Enter', 'Enter', 'Enter'],
    ['↑', 'Up', 'ArrowUp', 'ArrowUp'],
    ['↓', 'Down', 'ArrowDown', 'ArrowDown'],
    ['←', 'Left', 'ArrowLeft', 'ArrowLeft'],
    ['→', 'Right', 'ArrowRight', 'ArrowRight'],
    ['PgUp', 'PgUp (Page Up)', 'PageUp', 'PageUp'],
    ['PgDn', 'PgDn (Page Down)', 'PageDown', 'PageDown'],
    ['Home', 'Home', 'Home', 'Home'],
    ['End', 'End', 'End', 'End'],
    ['P', 'P (print)', 'KeyP', 'p'],
    ['K', 'K (picture)', 'KeyK', 'k'],
  ];
  const MODIFIERS = [['Shift', SHIFT], ['Ctrl', CTRL], ['Alt', ALT]];
  const held = new Map();  // modifier bit -> its button

  function button(label, name, action, parent) {
    const made = document.createElement('button');
    made.type = 'button';
    made.textContent = label;
    if (name !== label) made.setAttribute('aria-label', name);
    // A tap leaves the keyboard's focus where it was (on the canvas).
    made.addEventListener('pointerdown', (event) => {
      if (event.pointerType !== 'mouse') event.preventDefault();
    });
    made.addEventListener('click', () => {
      page.unlockAudio();
      action(made);
    });
    parent.appendChild(made);
    return made;
  }

  function heldBits() {
    let bits = 0;
    held.forEach((made, bit) => {
      if (made.getAttribute('aria-pressed') === 'true') bits |= bit;
    });
    return bits;
  }

  function press(code, key) {
    const bits = heldBits();
    // Shift with a letter types the capital, as a keyboard does.
    const typed = bits & SHIFT && key.length === 1 ? key.toUpperCase() : key;
    page.sendKey(code, typed, bits);
    for (const made of held.values()) made.setAttribute('aria-pressed', 'false');
  }

  // (No destructuring in for-of: emscripten's optimiser drops it.)
  KEYS.forEach(([label, name, code, key]) => button(label, name, () => press(code, key), keys));
  MODIFIERS.forEach(([label, bit]) => {
    const made = button(label, label, (self) => {
      const on = self.getAttribute('aria-pressed') !== 'true';
      self.setAttribute('aria-pressed', on ? 'true' : 'false');
    }, keys);
    made.setAttribute('aria-pressed', 'false');
    held.set(bit, made);
  });
  for (let number = 1; number <= 10; number++) {
    const name = 'F' + number;
    button(name, name, () => press(name, name), keys);
  }

  function showKeys(on) {
    keys.hidden = !on;
    toggle.setAttribute('aria-expanded', on ? 'true' : 'false');
  }
  toggle.addEventListener('click', () => showKeys(keys.hidden));
  const touchScreen = navigator.maxTouchPoints > 0 ||
                      (window.matchMedia && matchMedia('(pointer: coarse)').matches);
  showKeys(touchScreen);

  // --- A question's answers ------------------------------------------------

  let asked = '';
  function answers(now) {
    const text = now.kind === 'question' ? now.title : '';
    if (text === asked) return;
    asked = text;
    choices.replaceChildren();
    choices.hidden = !text;
    if (!text) return;
    now.question.answers.forEach(({ letter, word }) => {
      const lower = letter.toLowerCase();
      button(letter + ' — ' + word, letter + ' — ' + word,
             () => page.sendKey('Key' + letter, lower, 0), choices);
    });
  }

  // --- The text pages --------------------------------------------------------

  // Beside an export's reader (OUT/read/) its text pages are OUT/index.html
  // and OUT/entryN.html; the link goes to the article's own page while one
  // is open, found in the index by its title.
  const edition = document.getElementById('text-edition');
  const INDEX = '../index.html';
  const CONTENTS = INDEX + '#tartalom';
  let pages = null;  // title -> address
  // Asked once the first screen is up: the first screen waits for nothing else.
  page.afterFirstScreen(() => fetch(INDEX, { cache: 'no-cache' })).then((response) => {
    if (!response.ok) return;
    edition.href = CONTENTS;
    edition.hidden = false;
    return response.text().then((markup) => {
      pages = new Map();
      const index = new DOMParser().parseFromString(markup, 'text/html');
      for (const link of index.querySelectorAll('a[href^="entry"]')) {
        const title = link.textContent.replace(/\s+/g, ' ').trim();
        if (!pages.has(title)) pages.set(title, '../' + link.getAttribute('href'));
      }
      if (page.shownNow) textPage(page.shownNow);
    });
  }).catch(() => {});

  function textPage(now) {
    if (edition.hidden) return;
    const own = now.kind === 'article' && pages && pages.get(now.title);
    edition.href = own || CONTENTS;
    edition.textContent = own ? 'This article as a text page' : 'Text edition';
  }

  // --- Portrait ----------------------------------------------------------------

  const portrait = document.getElementById('portrait');
  const SEEN = 'zara10 portrait note seen';
  function seen() {
    try {
      return localStorage.getItem(SEEN) !== null;
    } catch (error) {
      return false;
    }
  }
  function notePortrait() {
    portrait.hidden = !touchScreen || seen() || window.innerWidth >= window.innerHeight;
  }
  document.getElementById('portrait-ok').addEventListener('click', () => {
    try {
      localStorage.setItem(SEEN, '1');
    } catch (error) {
      // Not kept: the note comes back on the next visit.
    }
    portrait.hidden = true;
  });
  window.addEventListener('resize', notePortrait);
  notePortrait();

  // --- The pointer and full screen -------------------------------------------

  page.onScreen((shown) => {
    canvas.style.cursor = shown.pointer ? 'none' : '';
  });

  // In full screen Esc is the reader's where the browser lets a page keep
  // it (held down, it still leaves full screen); elsewhere the browser's
  // first Esc leaves full screen, and the button says so.
  const fullscreen = document.getElementById('fullscreen');
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement) {
      fullscreen.textContent = 'Full screen';
      return;
    }
    const lock = navigator.keyboard && navigator.keyboard.lock;
    fullscreen.textContent = lock ? 'Leave full screen (or hold Esc)'
                                  : 'Leave full screen (or Esc)';
    if (lock) navigator.keyboard.lock(['Escape']).catch(() => {});
  });

  page.onDescribed((now) => {
    answers(now);
    textPage(now);
  });
})();
