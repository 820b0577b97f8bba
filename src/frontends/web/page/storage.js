// The reader's own files (ZARA10.CFG, ZARA10.KJL) in the browser's storage:
// IndexedDB, or localStorage where IndexedDB cannot be had, or nothing (the
// page then says so once). Each reader page (its address without the
// query) keeps its own files. Merging two tabs' bookmarks is the reader's
// own rule: it reads the file again before it saves, and this keeps that
// read up to date with what another tab stored since.
'use strict';

(function () {
  const SAVED = ['ZARA10.CFG', 'ZARA10.KJL'];
  const saveKey = (name) => location.pathname + ':' + name;
  const localKey = (name) => 'zara10 ' + saveKey(name);
  // What IndexedDB may not hold yet (see store).
  const journalKey = (name) => 'zara10 unsaved ' + saveKey(name);
  // Bumped at every store, so that other tabs (the storage event) read again.
  const stampKey = 'zara10 stored ' + location.pathname;

  let database = null;
  let local = null;  // localStorage, when it can be used
  const changed = [];

  const toText = (bytes) => btoa(String.fromCharCode(...bytes));
  const fromText = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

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
      request.onerror = () => resolve(null);
      request.onblocked = () => resolve(null);
    });
  }

  function probeLocal() {
    try {
      localStorage.setItem('zara10 probe', '1');
      localStorage.removeItem('zara10 probe');
      return localStorage;
    } catch (error) {
      return null;
    }
  }

  // Whether anything lasts beyond this visit.
  async function open() {
    database = await openDatabase();
    local = probeLocal();
    if (local) {
      window.addEventListener('storage', (event) => {
        if (event.key === stampKey) for (const callback of changed) callback();
      });
    }
    return database !== null || local !== null;
  }

  function readDatabase(name) {
    return new Promise((resolve) => {
      let request;
      try {
        request = database.transaction('files', 'readonly').objectStore('files').get(saveKey(name));
      } catch (error) {
        resolve(null);
        return;
      }
      request.onsuccess = () => resolve(request.result instanceof Uint8Array ? request.result : null);
      request.onerror = () => resolve(null);
    });
  }

  // What is stored for name now (null: nothing), a save made as a tab
  // closed (the journal) being newer than what IndexedDB holds.
  async function read(name) {
    if (local) {
      const journal = local.getItem(journalKey(name));
      if (journal !== null) return fromText(journal);
    }
    if (database) return readDatabase(name);
    if (local) {
      const text = local.getItem(localKey(name));
      return text === null ? null : fromText(text);
    }
    return null;
  }

  // Every saved file that is stored; the journal goes over into IndexedDB.
  async function load() {
    const found = [];
    for (const name of SAVED) {
      const bytes = await read(name);
      if (!bytes) continue;
      found.push({ name, bytes });
      if (database && local && local.getItem(journalKey(name)) !== null) {
        const transaction = database.transaction('files', 'readwrite');
        transaction.objectStore('files').put(bytes, saveKey(name));
        transaction.oncomplete = () => local.removeItem(journalKey(name));
      }
    }
    return found;
  }

  // The reader replaces a save by renaming a complete temporary file over
  // it; the same moment stores the whole file in one transaction, so the
  // browser holds the old file or the new one, never a part.
  //
  // A transaction is carried out later, and not at all when the page goes
  // first (a reload just after a save, a closing tab), so each store also
  // goes to localStorage at once (one setItem, also whole or not at all),
  // until IndexedDB holds it; the next visit takes over what is left there.
  // The promise is kept once IndexedDB holds it (or at once without it).
  function store(name, bytes) {
    const text = toText(bytes);
    let kept = () => {};
    const stored = new Promise((resolve) => {
      kept = resolve;
    });
    if (local) {
      try {
        local.setItem(database ? journalKey(name) : localKey(name), text);
        stamp();
      } catch (error) {
        console.warn('zara10: ' + name + ' could not be kept: ' + error.message);
      }
    }
    if (!database) {
      kept();
      return stored;
    }
    try {
      // Strict: complete only once the browser has it on the disk.
      const transaction = database.transaction('files', 'readwrite', { durability: 'strict' });
      transaction.objectStore('files').put(bytes, saveKey(name));
      transaction.oncomplete = () => {
        // Unless a later store put something newer there meanwhile.
        if (local && local.getItem(journalKey(name)) === text) local.removeItem(journalKey(name));
        kept();
      };
      transaction.onerror = () => console.warn('zara10: ' + name + ' could not be kept');
    } catch (error) {
      console.warn('zara10: ' + name + ' could not be kept: ' + error.message);
    }
    return stored;
  }

  function stamp() {
    if (!local) return;
    try {
      local.setItem(stampKey, String(Date.now()) + ' ' + Math.random());
    } catch (error) {
      // Full: the other tabs read again at their next save anyway.
    }
  }

  Module['storage'] = {
    SAVED, open, load, read, store,
    isSaved: (name) => SAVED.includes(name),
    // callback(): another tab stored something.
    onChange: (callback) => changed.push(callback),
  };
})();
