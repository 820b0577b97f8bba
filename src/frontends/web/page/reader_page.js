// The page around the reader: it reads the options from the URL, fetches
// the issue through its manifest into the reader's file system, keeps
// ZARA10.CFG and ZARA10.KJL in IndexedDB, and turns the page's events into
// the frontend's input (web_frontend.cpp). Runs before the module's own code
// (--pre-js), so Module is set up here.
'use strict';

(function () {
  const ISSUE = '/issue';                      // where the reader finds the issue
  const SAVED = ['ZARA10.CFG', 'ZARA10.KJL'];  // what persists across reloads
  const PRINTER = ISSUE + '/LPT1.PRN';         // the printer's default file
  // Query parameters that are command-line options of the same name.
  const OPTIONS = ['seed', 'adapter', 'cell-width', 'aspect', 'scale'];

  const query = new URLSearchParams(location.search);
  const embed = query.get('embed') === '1';
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  const notice = document.getElementById('notice');

  let frame = { width: 720, height: 400, fourThirds: false, scale: 0 };
  let waiter = null;      // wakeUp of the reader's pending wait
  let waitTimer = null;
  let running = false;    // main() has started and not ended
  let keyBuffer = 0;      // two strings for zara10_web_key
  let audio = null;
  let printedBytes = -1;
  // What a test or a benchmark may watch: whether the reader is waiting for
  // input with nothing left to do, and how many such waits it has begun.
  // firstPresent: when the first screen was drawn, in ms from navigation start.
  const state = { waiting: false, waits: 0, ended: null, firstPresent: null };

  if (embed) document.body.classList.add('embed');

  // --- The reader's command line, from the query ------------------------

  function commandLine() {
    const args = [];
    const dos = query.get('args');
    if (dos) args.push(...dos.split(/[\s+]+/).filter((word) => word !== ''));
    for (const name of OPTIONS) {
      const value = query.get(name);
      if (value !== null) args.push('--' + name + '=' + value);
    }
    args.push('--issue=' + ISSUE);
    return args;
  }

  // --- Messages ----------------------------------------------------------

  function showMessage(text, button) {
    canvas.hidden = true;
    message.hidden = false;
    message.textContent = text;
    if (button) {
      const again = document.createElement('button');
      again.type = 'button';
      again.textContent = button;
      again.addEventListener('click', () => location.reload());
      message.appendChild(document.createElement('br'));
      message.appendChild(again);
      again.focus();
    }
  }

  const reports = [];
  function report(line) {
    console.error(line);
    reports.push(line);
    if (running) notice.textContent = line;
  }

  // --- The issue's files -------------------------------------------------

  // A manifest names files below the page's folder, nothing else.
  function safePath(path) {
    if (typeof path !== 'string' || path === '') return null;
    const names = path.split('/');
    const ok = names.every((name) => name !== '' && name !== '.' && name !== '..' &&
                                     !/[\\\0]/.test(name));
    return ok ? names : null;
  }

  async function fetchIssue() {
    let manifest;
    try {
      const response = await fetch('manifest.json', { cache: 'no-cache' });
      if (!response.ok) throw new Error('HTTP ' + response.status);
      manifest = await response.json();
    } catch (error) {
      throw new Error('The issue cannot be loaded: manifest.json: ' + error.message);
    }
    const files = Array.isArray(manifest.files) ? manifest.files : [];
    const results = await Promise.all(files.map(async (path) => {
      const names = safePath(path);
      if (!names) return { path, error: 'not a path inside the issue' };
      try {
        const response = await fetch(names.map(encodeURIComponent).join('/'));
        if (!response.ok) return { path, error: 'HTTP ' + response.status };
        return { names, bytes: new Uint8Array(await response.arrayBuffer()) };
      } catch (error) {
        return { path, error: error.message };
      }
    }));
    const loaded = results.filter((result) => result.bytes);
    if (files.length > 0 && loaded.length === 0) {
      throw new Error('The issue folder cannot be reached: none of its ' + files.length +
                      ' files could be fetched (' + results[0].error + ').');
    }
    // A file that did not come is missing, as on a disk without it.
    for (const result of results) {
      if (result.error) console.warn('zara10: ' + result.path + ': ' + result.error);
    }
    return loaded;
  }

  function writeIssue(files) {
    FS.mkdirTree(ISSUE);
    for (const file of files) {
      const dir = ISSUE + '/' + file.names.slice(0, -1).join('/');
      if (file.names.length > 1) FS.mkdirTree(dir);
      FS.writeFile(ISSUE + '/' + file.names.join('/'), file.bytes);
    }
  }

  // --- Saves in IndexedDB ------------------------------------------------

  // Each reader page (its address without the query) keeps its own saves.
  const saveKey = (name) => location.pathname + ':' + name;
  let database = null;

  function openDatabase() {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open('zara10', 1);
      } catch (error) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => request.result.createObjectStore('files');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => {
        console.warn('zara10: no IndexedDB; settings and bookmarks last only this visit');
        resolve(null);
      };
    });
  }

  function loadSaves() {
    if (!database) return Promise.resolve([]);
    return new Promise((resolve) => {
      const found = [];
      const store = database.transaction('files', 'readonly').objectStore('files');
      for (const name of SAVED) {
        const request = store.get(saveKey(name));
        request.onsuccess = () => {
          if (request.result instanceof Uint8Array) found.push({ name, bytes: request.result });
        };
      }
      store.transaction.oncomplete = () => resolve(found);
      store.transaction.onerror = () => resolve(found);
    });
  }

  // The reader replaces a save by renaming a complete temporary file over
  // it; the same moment stores the whole file in one transaction, so the
  // browser holds the old file or the new one, never a part.
  //
  // A transaction begun while the tab closes is not carried out, so what
  // the shutdown saves then goes to localStorage at once as well (one
  // setItem, also whole or not at all); the next visit takes it over into
  // IndexedDB.
  let leaving = false;
  const journalKey = (name) => 'zara10 unsaved ' + saveKey(name);

  function persist(name) {
    const bytes = FS.readFile(ISSUE + '/' + name);
    if (leaving) {
      try {
        localStorage.setItem(journalKey(name), btoa(String.fromCharCode(...bytes)));
      } catch (error) {
        console.warn('zara10: ' + name + ' could not be kept: ' + error.message);
      }
    }
    if (!database) return;
    const transaction = database.transaction('files', 'readwrite');
    transaction.objectStore('files').put(bytes, saveKey(name));
    transaction.onerror = () => console.warn('zara10: ' + name + ' could not be kept');
  }

  // Saves made as the tab closed last time, newer than what IndexedDB holds.
  function takeJournal(saves) {
    for (const name of SAVED) {
      let text = null;
      try {
        text = localStorage.getItem(journalKey(name));
      } catch (error) {
        return saves;
      }
      if (text === null) continue;
      const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      saves = saves.filter((save) => save.name !== name).concat([{ name, bytes }]);
      if (!database) continue;
      const transaction = database.transaction('files', 'readwrite');
      transaction.objectStore('files').put(bytes, saveKey(name));
      transaction.oncomplete = () => localStorage.removeItem(journalKey(name));
    }
    return saves;
  }

  function watchSaves() {
    const rename = FS.rename;
    FS.rename = function (from, to) {
      rename.call(FS, from, to);
      const name = to.startsWith(ISSUE + '/') ? to.slice(ISSUE.length + 1) : '';
      if (SAVED.includes(name)) persist(name);
    };
  }

  // --- Printing ----------------------------------------------------------

  function printerText(bytes) {
    const pointer = Module._malloc(bytes.length + 1);
    HEAPU8.set(bytes, pointer);
    const result = Module._zara10_web_printer_text(pointer, bytes.length);
    Module._free(pointer);
    return UTF8ToString(result);
  }

  function downloadLink(id, blob) {
    const link = document.getElementById(id);
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(blob);
  }

  // Looked at whenever the reader goes idle: printing ends before that.
  function checkPrinter() {
    const info = FS.analyzePath(PRINTER);
    const size = info.exists ? info.object.usedBytes : -1;
    if (size === printedBytes) return;
    printedBytes = size;
    if (size <= 0) return;
    const bytes = FS.readFile(PRINTER);
    downloadLink('print-raw', new Blob([bytes], { type: 'application/octet-stream' }));
    downloadLink('print-text', new Blob([printerText(bytes)], { type: 'text/plain;charset=utf-8' }));
    document.getElementById('prints').hidden = false;
  }

  // --- The screen --------------------------------------------------------

  // The canvas's size and sharpness are fit.js's.
  function fit() {
    Module['page'].view.fit(frame, embed);
  }

  function configure(width, height, fourThirds, scale) {
    frame = { width, height, fourThirds, scale };
    canvas.width = width;
    canvas.height = height;
    fit();
  }

  function present(rgba, width, height) {
    if (state.firstPresent === null) state.firstPresent = performance.now();
    if (canvas.hidden) {
      canvas.hidden = false;
      message.hidden = true;
      canvas.focus();
    }
    Module['page'].view.paint(new ImageData(rgba.slice(), width, height));
  }

  // What the text screen says (library_zara10.js): for the page's parts
  // that read it (screen_mirror.js, key_bar.js).
  const screenReaders = [];
  let lastScreen = null;
  function screen(shown) {
    lastScreen = shown;
    for (const listener of screenReaders) listener(shown);
  }
  function onScreen(listener) {
    screenReaders.push(listener);
    if (lastScreen) listener(lastScreen);
  }

  // --- The bell ----------------------------------------------------------

  // Browsers let a page sound only after a user gesture: the first one
  // creates the audio context. A running context keeps an audio thread
  // busy, so it is suspended again between beeps (the gesture is remembered
  // and it may be resumed at any time later).
  let silence = null;

  function unlockAudio() {
    if (audio) return;
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    audio = new AudioContext();
    audio.resume().then(() => audio.suspend());
  }

  function bell(frequency, durationMs) {
    if (!audio) return;
    clearTimeout(silence);
    audio.resume().then(() => {
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = frequency;
      gain.gain.value = 0.1;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + durationMs / 1000);
      silence = setTimeout(() => audio.suspend(), durationMs + 100);
    });
  }

  // --- Waiting and waking ------------------------------------------------

  function sleep(timeoutMs, wakeUp) {
    checkPrinter();
    waiter = wakeUp;
    state.waiting = true;
    state.waits++;
    if (timeoutMs >= 0) {
      waitTimer = setTimeout(() => {
        waitTimer = null;
        if (waiter === wakeUp) {
          waiter = null;
          resume(wakeUp, 0);
        }
      }, timeoutMs);
    }
  }

  const turn = new MessageChannel();
  let turnWaiter = null;
  turn.port1.onmessage = () => {
    const wakeUp = turnWaiter;
    turnWaiter = null;
    if (wakeUp) resume(wakeUp, 0);
  };
  function yieldTurn(wakeUp) {
    turnWaiter = wakeUp;
    turn.port2.postMessage(0);
  }

  // The reader runs on from its wait inside this call; its end (exit)
  // arrives here as an ExitStatus, reported through onExit.
  function resume(wakeUp, value) {
    state.waiting = false;
    try {
      wakeUp(value);
    } catch (error) {
      if (!error || error.name !== 'ExitStatus') throw error;
    }
  }

  function wake() {
    if (!waiter) return;
    const wakeUp = waiter;
    waiter = null;
    if (waitTimer !== null) clearTimeout(waitTimer);
    waitTimer = null;
    resume(wakeUp, 1);
  }

  // --- Keys --------------------------------------------------------------

  // The bits of DomModifier (web_keys.h).
  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.metaKey ? 8 : 0) | (event.getModifierState('AltGraph') ? 16 : 0);
  }

  // A key as a keydown event names it, from the keyboard or from the
  // page's own keys (key_bar.js, touch.js): through the one PC key table.
  // True when the reader acts on it.
  function sendKey(code, key, modifierBits) {
    if (!running) return false;
    if (!keyBuffer) keyBuffer = Module._malloc(256);
    stringToUTF8(code, keyBuffer, 64);
    stringToUTF8(key, keyBuffer + 64, 192);
    const kept = Module._zara10_web_key(keyBuffer, keyBuffer + 64, modifierBits) !== 0;
    wake();
    return kept;
  }

  document.addEventListener('keydown', (event) => {
    unlockAudio();
    if (!running || event.isComposing) return;
    // Enter and Space on the page's own buttons and links press those.
    const control = event.target instanceof Element && event.target.closest('button, a');
    if (control && (event.key === 'Enter' || event.key === ' ')) return;
    if (sendKey(event.code, event.key, modifiers(event))) event.preventDefault();
  });

  // --- Pointer and touch -------------------------------------------------

  // Where the pointer is over the whole canvas; the reader turns that into
  // the mouse driver's units as the window does.
  function pointerPosition(event) {
    const box = canvas.getBoundingClientRect();
    return { x: event.clientX - box.left, y: event.clientY - box.top,
             width: box.width, height: box.height };
  }

  function mouse(position, buttons) {
    if (!running) return;
    Module._zara10_web_mouse(position.x, position.y, position.width, position.height, buttons);
    wake();
  }

  // A finger's taps, holds and swipes are touch.js's.
  canvas.addEventListener('pointerdown', (event) => {
    unlockAudio();
    canvas.focus();
    if (event.pointerType === 'touch') return;
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    mouse(pointerPosition(event), event.buttons & 3);
  });
  canvas.addEventListener('pointermove', (event) => {
    if (event.pointerType !== 'touch') mouse(pointerPosition(event), event.buttons & 3);
  });
  canvas.addEventListener('pointerup', (event) => {
    if (event.pointerType !== 'touch') mouse(pointerPosition(event), event.buttons & 3);
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // --- The page around it ------------------------------------------------

  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  document.getElementById('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  });

  // Closing or reloading the tab asks the reader to quit: its shutdown
  // (bookmarks saved) runs before the page goes.
  window.addEventListener('pagehide', () => {
    if (!running) return;
    leaving = true;
    if (waiter) {
      Module._zara10_web_quit();
      wake();
    } else {
      resume(() => Module._zara10_web_quit_now(), 0);
    }
  });

  function ended(code) {
    running = false;
    state.ended = code;
    notice.textContent = '';
    if (code === 0) {
      showMessage('The reader has ended.', 'Start again');
    } else {
      showMessage('The reader stopped (exit code ' + code + ').\n\n' + reports.join('\n'),
                  'Start again');
    }
  }

  Module['page'] = { configure, present, bell, sleep, yieldTurn, state, screen, onScreen, sendKey,
                     mouse, pointerPosition, unlockAudio, isRunning: () => running };
  Module['noInitialRun'] = true;
  Module['printErr'] = report;
  Module['onExit'] = ended;
  Module['onAbort'] = (what) => {
    running = false;
    showMessage('The reader failed: ' + what, 'Start again');
  };

  // The module and the issue load side by side; the reader starts when both are there.
  const moduleReady = new Promise((resolve) => {
    Module['onRuntimeInitialized'] = resolve;
  });
  const issueReady = fetchIssue();
  const savesReady = openDatabase().then((db) => {
    database = db;
    return loadSaves();
  }).then(takeJournal);

  Promise.all([issueReady, savesReady, moduleReady]).then(([files, saves]) => {
    writeIssue(files);
    for (const save of saves) FS.writeFile(ISSUE + '/' + save.name, save.bytes);
    watchSaves();
    running = true;
    Module['callMain'](commandLine());
  }, (error) => {
    showMessage(error.message);
  });
})();
