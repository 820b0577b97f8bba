// What the page says to the person reading, in the page's language, each
// with what to do about it. The reader's own notices (its lines on standard
// error) are shown as a terminal would show them; these go beside them.
'use strict';

(function () {
  const SERVE = 'Serve the folder over HTTP (for example run "python3 -m http.server" in the ' +
                'folder above read/ and open http://localhost:8000/read/)';
  const texts = {
    en: {
      loadingIssue: 'Loading the issue…',
      loadingProgram: (done, total) => 'Loading the reader… ' +
          (total ? Math.min(100, Math.floor((100 * done) / total)) + ' %' :
                   Math.round(done / 1024) + ' KB'),
      tryAgain: 'Try again',
      startAgain: 'Start again',
      ended: 'The reader has ended.',
      needsServer: 'This page needs a web server: opened as a file from the disk, the browser ' +
                   'does not let it read the issue beside it. ' + SERVE + ', or open the ' +
                   'single-file edition of the issue (made with "zara10-tool export --web ' +
                   '--single-file ISSUE OUT.html"), which works from the disk.',
      programFailed: (what) => 'The reader program (zara10.wasm) could not be loaded (' + what +
                               '). Check the connection and try again; should it go on, ' +
                               'zara10.wasm is missing from the published issue.',
      manifestFailed: (what) => 'The list of the issue\'s files (manifest.json) could not be ' +
                                'loaded (' + what + '). Check the connection and try again; ' +
                                'should it go on, manifest.json is missing from the published ' +
                                'issue.',
      fileMissing: (name) => name + ' is missing from the published issue; the reader goes ' +
                             'on without it.',
      fileUnreachable: (name, what) => name + ' could not be fetched (' + what + '); the ' +
                                       'reader goes on without it. Start again to try once ' +
                                       'more.',
      storageBlocked: 'This browser does not let the page keep anything: settings and ' +
                      'bookmarks will last only this visit.',
      stopped: (code) => 'The reader stopped (exit code ' + code + ').',
      failed: 'The reader failed. Start again; should it happen again, please report it ' +
              'with the lines below.',
      noWebAssembly: 'This browser cannot run the reader (it has no WebAssembly); open the ' +
                     'page in a current browser.',
      timedOut: 'no answer',
    },
  };
  // What the page says about files that are late and files set aside,
  // in both languages.
  const BOTH = {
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
  };
  const language = (document.documentElement.lang || 'en').split('-')[0];
  const chosen = texts[language] || texts.en;
  for (const id of Object.keys(BOTH)) chosen[id] = BOTH[id][language] || BOTH[id].en;
  Module['messages'] = chosen;
})();
