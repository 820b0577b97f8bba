// The page's own words, in Hungarian, or in English when the browser's
// languages put English before Hungarian: one table, each text under its
// id in both languages (a text that takes values is a function). The
// choice is made once, here. The page's elements that carry words name
// their text by id (data-text, data-label for aria-label), so that they
// are put in the chosen language as the page starts; until then (and
// without JavaScript) they show the Hungarian the page is written in. The
// screen's own text and its copy for screen readers stay Hungarian: they
// are the issue's. The reader's own notices (its lines on standard error)
// are shown as a terminal would show them; these go beside them.
'use strict';

(function () {
  const SERVE = {
    hu: 'szolgáld ki a mappát HTTP-n (például futtasd a "python3 -m http.server" parancsot a ' +
        'read/ fölötti mappában, és nyisd meg a http://localhost:8000/read/ címet)',
    en: 'serve the folder over HTTP (for example run "python3 -m http.server" in the folder ' +
        'above read/ and open http://localhost:8000/read/)',
  };
  const percent = (done, total) => total ? Math.min(100, Math.floor((100 * done) / total)) + ' %'
                                         : Math.round(done / 1024) + ' KB';
  const TEXTS = {
    // --- What the page says ------------------------------------------------
    loadingIssue: { hu: 'A lapszám betöltése…', en: 'Loading the issue…' },
    loadingProgram: {
      hu: (done, total) => 'Az olvasóprogram betöltése… ' + percent(done, total),
      en: (done, total) => 'Loading the reader… ' + percent(done, total),
    },
    tryAgain: { hu: 'Újra', en: 'Try again' },
    startAgain: { hu: 'Újrakezdés', en: 'Start again' },
    ended: { hu: 'Az olvasóprogram véget ért.', en: 'The reader has ended.' },
    needsServer: {
      hu: 'Ez az oldal webszervert kíván: a lemezről fájlként megnyitva a böngésző nem engedi, ' +
          'hogy beolvassa a mellette lévő lapszámot. Vagy ' + SERVE.hu + ', vagy nyisd meg a ' +
          'lapszám egyfájlos kiadását (a "zara10-tool export --web --single-file ISSUE ' +
          'OUT.html" parancs készíti), amely a lemezről is működik.',
      en: 'This page needs a web server: opened as a file from the disk, the browser does not ' +
          'let it read the issue beside it. Either ' + SERVE.en + ', or open the single-file ' +
          'edition of the issue (made with "zara10-tool export --web --single-file ISSUE ' +
          'OUT.html"), which works from the disk.',
    },
    programFailed: {
      hu: (what) => 'Az olvasóprogramot (zara10.wasm) nem sikerült betölteni (' + what + '). ' +
                    'Ellenőrizd a kapcsolatot, és próbáld újra; ha így marad, a zara10.wasm ' +
                    'hiányzik a közzétett lapszámból.',
      en: (what) => 'The reader program (zara10.wasm) could not be loaded (' + what + '). ' +
                    'Check the connection and try again; should it go on, zara10.wasm is ' +
                    'missing from the published issue.',
    },
    manifestFailed: {
      hu: (what) => 'A lapszám fájljainak listáját (manifest.json) nem sikerült betölteni (' +
                    what + '). Ellenőrizd a kapcsolatot, és próbáld újra; ha így marad, a ' +
                    'manifest.json hiányzik a közzétett lapszámból.',
      en: (what) => 'The list of the issue\'s files (manifest.json) could not be loaded (' + what +
                    '). Check the connection and try again; should it go on, manifest.json is ' +
                    'missing from the published issue.',
    },
    fileMissing: {
      hu: (name) => name + ' hiányzik a közzétett lapszámból; az olvasóprogram nélküle megy ' +
                    'tovább.',
      en: (name) => name + ' is missing from the published issue; the reader goes on without it.',
    },
    fileUnreachable: {
      hu: (name, what) => name + ' nem jött meg (' + what + '); az olvasóprogram nélküle megy ' +
                          'tovább. Az újrakezdés még egyszer megpróbálja.',
      en: (name, what) => name + ' could not be fetched (' + what + '); the reader goes on ' +
                          'without it. Start again to try once more.',
    },
    storageBlocked: {
      hu: 'Ez a böngésző nem engedi, hogy az oldal bármit megőrizzen: a beállítások és a ' +
          'könyvjelzők csak erre a látogatásra szólnak.',
      en: 'This browser does not let the page keep anything: settings and bookmarks will last ' +
          'only this visit.',
    },
    stopped: {
      hu: (code) => 'Az olvasóprogram leállt (kilépési kód: ' + code + ').',
      en: (code) => 'The reader stopped (exit code ' + code + ').',
    },
    failed: {
      hu: 'Az olvasóprogram hibába futott. Kezdd újra; ha megint megtörténik, jelentsd, az ' +
          'alábbi sorokkal együtt.',
      en: 'The reader failed. Start again; should it happen again, please report it with the ' +
          'lines below.',
    },
    noWebAssembly: {
      hu: 'Ez a böngésző nem tudja futtatni az olvasóprogramot (nincs benne WebAssembly); nyisd ' +
          'meg az oldalt egy mai böngészőben.',
      en: 'This browser cannot run the reader (it has no WebAssembly); open the page in a ' +
          'current browser.',
    },
    timedOut: { hu: 'nem jött válasz', en: 'no answer' },
    waitingFor: {
      hu: (name) => 'Várakozás: ' + name + ' késik, az olvasóprogram megvárja…',
      en: (name) => 'Waiting: ' + name + ' is late, and the reader waits for it…',
    },
    keptAside: {
      hu: (name) => 'A most beállított könyvjelzők félre vannak téve (' + name + '), mert egy ' +
                    'másik olvasó épp mentett; a következő indítás átveszi őket.',
      en: (name) => 'The bookmarks just set are kept aside (' + name + ') because another ' +
                    'reader was saving; the next start takes them in.',
    },
    unreadAside: {
      hu: (file, name) => 'A ' + file + ' nem volt olvasható: a tartalma ' + name + ' néven ' +
                          'megmaradt, és új készült helyette.',
      en: (file, name) => file + ' could not be read: its bytes are kept as ' + name +
                          ', and a new one takes its place.',
    },
    offlineQuota: {
      hu: 'A böngészőben nincs elég hely a lapszámnak, ezért kapcsolat nélkül nem olvasható.',
      en: 'The browser has no room left for the issue, so it cannot be read without a ' +
          'connection.',
    },

    // --- The page's labels -------------------------------------------------
    pageTitle: { hu: 'zara10 – olvasóprogram', en: 'zara10 – the reader' },
    screenLabel: {
      hu: 'Az olvasóprogram képernyője; a szövege utána következik',
      en: 'The reader\'s screen; its text follows it',
    },
    answers: { hu: 'Válaszok', en: 'Answers' },
    keys: { hu: 'Billentyűk', en: 'Keys' },
    fullScreen: { hu: 'Teljes képernyő', en: 'Full screen' },
    leaveFullScreenHold: {
      hu: 'Ki a teljes képernyőből (vagy tartsd lenyomva az Esc-et)',
      en: 'Leave full screen (or hold Esc)',
    },
    leaveFullScreen: {
      hu: 'Ki a teljes képernyőből (vagy Esc)',
      en: 'Leave full screen (or Esc)',
    },
    textEdition: { hu: 'Szöveges kiadás', en: 'Text edition' },
    articleAsText: { hu: 'Ez a cikk szöveges oldalon', en: 'This article as a text page' },
    portrait: {
      hu: 'Elfordítva nagyobb a képernyő; a szöveges kiadás állítva is jól olvasható.',
      en: 'Turned sideways the screen is larger; the text edition reads well upright.',
    },
    ok: { hu: 'Rendben', en: 'OK' },
    printed: { hu: 'Nyomtatva:', en: 'Printed:' },
    // The on-screen keys' spoken names (their labels are the keys' own).
    keyEsc: { hu: 'Esc (kilépés)', en: 'Esc (Escape)' },
    keyUp: { hu: 'Fel', en: 'Up' },
    keyDown: { hu: 'Le', en: 'Down' },
    keyLeft: { hu: 'Balra', en: 'Left' },
    keyRight: { hu: 'Jobbra', en: 'Right' },
    keyPageUp: { hu: 'PgUp (lapozás fel)', en: 'PgUp (Page Up)' },
    keyPageDown: { hu: 'PgDn (lapozás le)', en: 'PgDn (Page Down)' },
    keyPrint: { hu: 'P (nyomtatás)', en: 'P (print)' },
    keyPicture: { hu: 'K (kép)', en: 'K (picture)' },
    // The reading view (reading_view.js).
    readingView: { hu: 'Olvasási nézet', en: 'Reading view' },
    readingBack: { hu: 'Vissza', en: 'Back' },
    readingPicture: { hu: 'Kép', en: 'Picture' },
    readingText: { hu: 'A cikk szövege', en: 'The article\'s text' },
  };

  // The first of the browser's languages that the page speaks; Hungarian
  // when it speaks none of them.
  function chooseLanguage() {
    const wanted = navigator.languages && navigator.languages.length ? navigator.languages
                                                                    : [navigator.language || ''];
    for (const tag of wanted) {
      const primary = String(tag).toLowerCase().split(/[-_;]/)[0];
      if (primary === 'hu' || primary === 'en') return primary;
    }
    return 'hu';
  }

  const language = chooseLanguage();
  const messages = { language };
  for (const id of Object.keys(TEXTS)) messages[id] = TEXTS[id][language];

  // The words of the page's elements, in the chosen language.
  function translate(root) {
    for (const element of root.querySelectorAll('[data-text]')) {
      element.textContent = messages[element.dataset.text];
    }
    for (const element of root.querySelectorAll('[data-label]')) {
      element.setAttribute('aria-label', messages[element.dataset.label]);
    }
  }
  messages.translate = translate;

  document.documentElement.lang = language;
  document.title = messages.pageTitle;
  translate(document);
  Module['messages'] = messages;
})();
