// The page around the reader: it reads the options from the URL, starts
// the program once it is loaded (loader.js) with the reader's own files from
// the browser's storage (storage.js), and turns the page's events into the
// frontend's input (web_frontend.cpp). Runs before the module's own code
// (--pre-js), after messages.js, storage.js and loader.js, so Module is set
// up here.
'use strict';

(function () {
  const loader = Module['loader'];
  const storage = Module['storage'];
  const messages = Module['messages'];
  const ISSUE = loader.ISSUE;
  const PRINTER = ISSUE + '/LPT1.PRN';  // the printer's default file
  // Query parameters that are command-line options of the same name.
  const OPTIONS = ['seed', 'adapter', 'cell-width', 'aspect', 'scale'];

  const query = new URLSearchParams(location.search);
  const embed = query.get('embed') === '1';
  const canvas = document.getElementById('canvas');
  const message = document.getElementById('message');
  const notice = document.getElementById('notice');
  const advice = document.getElementById('advice');

  let frame = { width: 720, height: 400, fourThirds: false, scale: 0 };
  let waiter = null;      // wakeUp of the reader's pending wait
  let waitTimer = null;
  let running = false;    // main() has started and not ended
  let keyBuffer = 0;      // two strings for zara10_web_key
  let audio = null;
  let printedBytes = -1;
  let leaving = false;    // the page goes: nothing asynchronous finishes any more
  // Inside a call into the reader made while it is suspended (a save at a
  // hide, the shutdown at a close): nothing may suspend it again.
  let nested = 0;
  // What a test or a benchmark may watch: whether the reader is waiting for
  // input with nothing left to do, and how many such waits it has begun;
  // firstPresent: when the first screen was drawn, in ms from navigation
  // start; checkpoints: saves made at a hide; prefetched: the whole issue is
  // here.
  // stored: the reader's saves that the browser's storage holds (each set
  // of a bookmark is one).
  const state = { waiting: false, waits: 0, ended: null, firstPresent: null, checkpoints: 0,
                  prefetched: false, storage: null, stored: 0 };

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
    blink.place();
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
  // The reader's line as it prints it, and beside it what it means here
  // when it names a file that could not be had.
  function report(line) {
    console.error(line);
    reports.push(line);
    if (!running) return;
    notice.textContent = line;
    // A file the reader set aside, said in the page's words too.
    const kept = line.match(/kept in (KEPT\d?\.KJL)/);
    const unread = line.match(/(ZARA10\.(?:KJL|CFG)) could not be read; it is kept as (UNREAD\d?\.(?:KJL|CFG))/);
    if (kept) {
      advice.textContent = messages.keptAside(kept[1]);
      return;
    }
    if (unread) {
      advice.textContent = messages.unreadAside(unread[1], unread[2]);
      return;
    }
    const named = line.match(/[A-Za-z0-9_$&~!#%'()@^{}-]+(?:\\[A-Za-z0-9_$&~!#%'()@^{}.-]+)*\.[A-Za-z0-9]{1,3}\b/);
    const why = named ? loader.absence(named[0]) : null;
    if (why === 'missing') {
      advice.textContent = messages.fileMissing(named[0]);
    } else if (why) {
      advice.textContent = messages.fileUnreachable(named[0], why);
    }
  }

  // --- The issue's files and the reader's own ----------------------------

  // The page must wait before the reader opens name: its fetch, or a fresh
  // look at what another tab stored. Not while the page goes (nothing
  // asynchronous finishes then): the copy here, which follows other tabs'
  // stores (onChange below), is what the reader reads.
  function fileWaitNeeded(name) {
    if (nested || leaving) return false;
    return storage.isSaved(name.toUpperCase()) || loader.pending(name);
  }

  // A file the screen waits for that is more than a second late is named,
  // where the page shows what it is doing.
  const LATE_MS = 1000;

  function sayLate(name) {
    const text = messages.waitingFor(name.replace(/\//g, '\\'));
    if (canvas.hidden) {
      message.textContent = messages.loadingIssue + '\n' + text;
    } else {
      advice.textContent = text;
    }
    return text;
  }

  function prepareFile(name, wakeUp) {
    const upper = name.toUpperCase();
    const ready = storage.isSaved(upper) ? refreshSaved(upper) : loader.prepare(name);
    let said = null;
    const late = setTimeout(() => {
      said = sayLate(name);
    }, LATE_MS);
    ready.then(() => {
      clearTimeout(late);
      if (said !== null && advice.textContent === said) advice.textContent = '';
      if (said !== null && message.textContent.endsWith(said)) {
        message.textContent = messages.loadingIssue;
      }
      // Said here too: the reader may pass over a file it misses in silence.
      const why = storage.isSaved(upper) ? null : loader.absence(name);
      if (why) advice.textContent = why === 'missing' ? messages.fileMissing(name) :
                                                        messages.fileUnreachable(name, why);
      resume(wakeUp, 0);
    });
  }

  // The reader's own file as stored now, into its file system (where the
  // reader reads it again before it saves, and merges).
  async function refreshSaved(name) {
    let bytes = null;
    try {
      bytes = await storage.read(name);
    } catch (error) {
      console.warn('zara10: ' + name + ': ' + error.message);
    }
    if (bytes) FS.writeFile(ISSUE + '/' + name, bytes);
  }

  function watchSaves() {
    const rename = FS.rename;
    FS.rename = function (from, to) {
      rename.call(FS, from, to);
      const name = to.startsWith(ISSUE + '/') ? to.slice(ISSUE.length + 1) : '';
      if (storage.isSaved(name)) {
        storage.store(name, FS.readFile(to)).then(() => state.stored++);
      }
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

  // What blinks is drawn over the canvas by blink.js.
  const blink = Module['blink'].attach(canvas);

  // What the page's parts fetch for themselves waits for the first screen.
  let firstScreen = null;
  const firstScreenShown = new Promise((resolve) => {
    firstScreen = resolve;
  });
  const afterFirstScreen = (start) => firstScreenShown.then(start);

  function present(rgba, width, height, count, step, first, now) {
    if (state.firstPresent === null) {
      state.firstPresent = performance.now();
      setTimeout(firstScreen, 0);
    }
    // The first screen takes the message's place (the reading view may
    // hide the canvas later: that stays its business).
    if (!message.hidden) {
      canvas.hidden = false;
      message.hidden = true;
      canvas.focus();
    }
    const size = width * height * 4;
    const images = [];
    for (let i = 0; i < count; i++) {
      images.push(new ImageData(rgba.slice(i * size, (i + 1) * size), width, height));
    }
    Module['page'].view.paint(images[0]);
    const cycle = count * step;
    blink.show(images, width, height, step, (((now - first) % cycle) + cycle) % cycle);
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

  // The article the reader has open (web_article.h), null once it closed
  // it, and the line its page begins with: for the reading view and the
  // screen's text. Told before the screen that shows it.
  const articleReaders = [];
  let lastArticle = null;
  function article(opened) {
    lastArticle = opened ? Object.assign({}, opened, { line: 1 }) : null;
    for (const listener of articleReaders) listener.opened(lastArticle);
  }
  function articleLine(line) {
    if (!lastArticle) return;
    lastArticle.line = line;
    for (const listener of articleReaders) listener.moved(line);
  }
  function onArticle(opened, moved) {
    articleReaders.push({ opened, moved });
    if (lastArticle) opened(lastArticle);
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
    if (timeoutMs < 0) loader.prefetch();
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

  // A call into the reader while it may be suspended.
  function callNested(call) {
    const waiting = state.waiting;
    nested++;
    try {
      resume(call, 0);
    } finally {
      nested--;
      state.waiting = waiting;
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

  // Hidden, a page may be frozen and discarded without another word (a
  // phone's background tab, a browser that quits): the reader saves its
  // files then, after a fresh look at what other tabs stored, and goes on.
  function checkpoint() {
    callNested(() => Module._zara10_web_checkpoint());
    state.checkpoints++;
  }

  document.addEventListener('visibilitychange', () => {
    if (!document.hidden || !running) return;
    Promise.all(storage.SAVED.map(refreshSaved)).then(() => {
      if (running) checkpoint();
    });
  });

  // Another tab stored its files: the copies here follow, so that a save
  // made at once (below) merges with them too.
  storage.onChange(() => {
    if (running) for (const name of storage.SAVED) refreshSaved(name);
  });

  // Closing or reloading the tab asks the reader to quit: its shutdown
  // (bookmarks saved) runs before the page goes. Going into the
  // back-forward cache only saves: coming back, the reader goes on.
  window.addEventListener('pagehide', (event) => {
    if (!running) return;
    leaving = true;
    if (event.persisted) {
      checkpoint();
      return;
    }
    if (waiter) {
      Module._zara10_web_quit();
      wake();
    } else {
      callNested(() => Module._zara10_web_quit_now());
    }
  });

  // Back in the page after it had ended (a cache that kept the end screen):
  // a fresh start rather than the end.
  window.addEventListener('pageshow', (event) => {
    if (!event.persisted) return;
    leaving = false;
    if (state.ended !== null) location.reload();
  });

  function ended(code) {
    running = false;
    state.ended = code;
    notice.textContent = '';
    advice.textContent = '';
    if (code === 0) {
      showMessage(messages.ended, messages.startAgain);
    } else {
      showMessage(messages.stopped(code) + '\n\n' + reports.join('\n'), messages.startAgain);
    }
  }

  let gaveUp = false;
  function failed(text) {
    gaveUp = true;
    running = false;
    showMessage(text, messages.tryAgain);
  }

  Module['page'] = { configure, present, bell, sleep, yieldTurn, fileWaitNeeded, prepareFile,
                     state, screen, onScreen, article, articleLine, onArticle,
                     openArticle: () => lastArticle, sendKey, mouse, pointerPosition, unlockAudio,
                     afterFirstScreen, isRunning: () => running };
  Module['noInitialRun'] = true;
  Module['printErr'] = report;
  Module['onExit'] = ended;
  Module['onAbort'] = (what) => {
    if (state.ended !== null || gaveUp) return;
    running = false;
    showMessage(messages.failed + '\n\n' + [...reports, String(what)].join('\n'),
                messages.startAgain);
  };

  // The program, loaded here so that its progress shows, a time-out ends
  // the wait and a failure says what to do.
  Module['instantiateWasm'] = (imports, receive) => {
    const progress = (done, total) => {
      if (!gaveUp) message.textContent = messages.loadingProgram(done, total);
    };
    loader.program(progress)
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((result) => receive(result.instance, result.module), (error) => {
        failed(messages.programFailed(error.message));
      });
    return {};
  };

  if (location.protocol === 'file:' && !loader.single) {
    showMessage(messages.needsServer);
    Module['instantiateWasm'] = () => ({});
    return;
  }
  if (typeof WebAssembly !== 'object') {
    showMessage(messages.noWebAssembly);
    return;
  }

  // The module, the issue's list and the stored files load side by side;
  // the reader starts when all are there.
  const moduleReady = new Promise((resolve) => {
    Module['onRuntimeInitialized'] = resolve;
  });
  const issueReady = Promise.all([loader.openIssue(), moduleReady]);
  const savesReady = storage.open().then((lasting) => {
    state.storage = lasting;
    return lasting ? storage.load() : [];
  });

  Promise.all([issueReady, savesReady]).then((ready) => {
    const saves = ready[1];
    loader.makeFolders();
    for (const save of saves) FS.writeFile(ISSUE + '/' + save.name, save.bytes);
    watchSaves();
    running = true;
    if (!state.storage) advice.textContent = messages.storageBlocked;
    Module['callMain'](commandLine());
  }, (error) => {
    failed(error.message);
  });
})();
