// The program and the issue's files. The first screen needs only the
// program (and the reader's own files, from storage.js): each issue file is
// fetched when the reader opens it, the rest one by one once the reader is
// idle. Every fetch gives up after a while without a byte and is tried once
// more; a file that cannot be had is missing to the reader, as on a disk
// without it. The single-file edition carries all of it inside the page;
// the published page carries the program and the list of the issue's files
// inside it, so that the first screen needs no request but the page.
'use strict';

(function () {
  const ISSUE = '/issue';  // where the reader finds the issue
  const QUIET_MS = 5000;   // a fetch that sends nothing for this long has failed
  const RETRY_MS = 500;
  const PREFETCHES = 3;    // fetched side by side at idle
  const messages = Module['messages'];

  // The pack inside the page: in the single-file edition the program and
  // the issue (zara10-tool export --web --single-file), before the script;
  // in a published page (export --web) the program and the names of the
  // files to fetch from beside the page, after the script (data-pack), so
  // that the script starts while the program still comes.
  const after = document.currentScript && document.currentScript.dataset.pack === 'after';
  const packed = after || document.getElementById('zara10-packed') !== null;
  const single = packed && !after;
  const packElement = () => new Promise((resolve) => {
    if (document.readyState !== 'loading') resolve();
    else document.addEventListener('DOMContentLoaded', resolve);
  }).then(() => document.getElementById('zara10-packed'));

  // Upper-case page path ("DAT/HOBBIT.DAT") -> its entry.
  const files = new Map();
  let prefetchList = [];
  let prefetching = false;

  function timedOut() {
    const error = new Error(messages.timedOut);
    error.name = 'TimeoutError';
    return error;
  }

  // One fetch read to its end; no byte for QUIET_MS is a failure.
  async function fetchOnce(url, progress) {
    const controller = new AbortController();
    let timer = null;
    let quiet = false;
    const watch = () => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        quiet = true;
        controller.abort();
      }, QUIET_MS);
    };
    watch();
    try {
      const response = await fetch(url, { signal: controller.signal });
      if (!response.ok) {
        const error = new Error('HTTP ' + response.status);
        error.status = response.status;
        throw error;
      }
      const encoded = response.headers.get('Content-Encoding');
      const length = Number(response.headers.get('Content-Length')) || 0;
      const total = encoded && encoded !== 'identity' ? 0 : length;
      const reader = response.body.getReader();
      const chunks = [];
      let done = 0;
      for (;;) {
        watch();
        const part = await reader.read();
        if (part.done) break;
        chunks.push(part.value);
        done += part.value.length;
        if (progress) progress(done, total);
      }
      const bytes = new Uint8Array(done);
      let at = 0;
      for (const chunk of chunks) {
        bytes.set(chunk, at);
        at += chunk.length;
      }
      return bytes;
    } catch (error) {
      throw quiet ? timedOut() : error;
    } finally {
      clearTimeout(timer);
    }
  }

  // Tried once more after a failure that may pass (not an answer of 404).
  async function fetchBytes(url, progress) {
    try {
      return await fetchOnce(url, progress);
    } catch (error) {
      if (error.status === 404 || error.status === 410) throw error;
      await new Promise((resolve) => setTimeout(resolve, RETRY_MS));
      return fetchOnce(url, progress);
    }
  }

  // --- The single file ---------------------------------------------------

  // The pack: a JSON index ({"files": [[path, size], ...]}, and in a
  // published page "fetched": [path, ...]) and a NUL, then the files'
  // bytes one after the other, the whole gzip-compressed and in base64.
  // The program is the file named zara10.wasm.
  async function decodeBase64(text) {
    try {  // the browser's own decoder, where a data: address may be fetched
      const response = await fetch('data:application/octet-stream;base64,' + text);
      return new Uint8Array(await response.arrayBuffer());
    } catch (error) {
      return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    }
  }

  let unpacked = null;
  function unpack() {
    if (unpacked) return unpacked;
    unpacked = (async () => {
      const element = await packElement();
      if (!element) throw new Error('zara10.wasm');
      const compressed = await decodeBase64(element.textContent.replace(/\s+/g, ''));
      const stream = new Blob([compressed]).stream().pipeThrough(new DecompressionStream('gzip'));
      const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
      const end = bytes.indexOf(0);
      const index = JSON.parse(new TextDecoder().decode(bytes.subarray(0, end)));
      const found = new Map();
      let at = end + 1;
      for (const file of index.files) {
        found.set(file[0], bytes.subarray(at, at + file[1]));
        at += file[1];
      }
      found.fetched = Array.isArray(index.fetched) ? index.fetched : null;
      return found;
    })();
    return unpacked;
  }

  // --- The program -------------------------------------------------------

  function program(progress) {
    if (packed) {
      return unpack().then((found) => {
        if (!found.has('zara10.wasm')) throw new Error('zara10.wasm');
        return found.get('zara10.wasm');
      });
    }
    return fetchBytes('zara10.wasm', progress);
  }

  // --- The issue ---------------------------------------------------------

  // A manifest names files below the page's folder, nothing else.
  function safePath(path) {
    if (typeof path !== 'string' || path === '') return null;
    const names = path.split('/');
    const ok = names.every((name) => name !== '' && name !== '.' && name !== '..' &&
                                     !/[\\\0]/.test(name));
    return ok ? names : null;
  }

  function list(paths) {
    for (const path of paths) {
      const names = safePath(path);
      if (!names) {
        console.warn('zara10: ' + path + ': not a path inside the issue');
        continue;
      }
      files.set(path.toUpperCase(), { path, names, state: 'listed', promise: null, why: '' });
    }
    prefetchList = [...files.values()];
  }

  // The manifest (or the pack's index): which files the issue has.
  async function openIssue() {
    if (packed) {
      const found = await unpack();
      list(found.fetched || [...found.keys()].filter((path) => path !== 'zara10.wasm'));
      return;
    }
    let manifest;
    try {
      manifest = JSON.parse(new TextDecoder().decode(await fetchBytes('manifest.json')));
    } catch (error) {
      throw new Error(messages.manifestFailed(error.message));
    }
    list(Array.isArray(manifest.files) ? manifest.files : []);
  }

  // The issue's folders are there from the start, as on its disk; the
  // files in them come when they are opened.
  function makeFolders() {
    FS.mkdirTree(ISSUE);
    for (const entry of files.values()) {
      if (entry.names.length > 1) FS.mkdirTree(ISSUE + '/' + entry.names.slice(0, -1).join('/'));
    }
  }

  function write(entry, bytes) {
    if (entry.names.length > 1) FS.mkdirTree(ISSUE + '/' + entry.names.slice(0, -1).join('/'));
    FS.writeFile(ISSUE + '/' + entry.names.join('/'), bytes);
    entry.state = 'here';
  }

  function fetchFile(entry) {
    if (!entry.promise && single) {
      entry.promise = unpack().then((found) => write(entry, found.get(entry.path)));
    }
    if (!entry.promise) {
      entry.state = 'fetching';
      const url = entry.names.map(encodeURIComponent).join('/');
      entry.promise = fetchBytes(url).then((bytes) => write(entry, bytes), (error) => {
        entry.state = 'absent';
        entry.why = error.status === 404 ? '' : error.message;
        console.warn('zara10: ' + entry.path + ': ' + error.message);
      });
    }
    return entry.promise;
  }

  // The issue's entry for a DOS path as the reader opens it
  // ("DAT\HOBBIT.DAT"), or undefined when the issue has no such file.
  const entryOf = (dosPath) => files.get(dosPath.replace(/\\/g, '/').toUpperCase());

  // Whether opening dosPath must wait for its fetch.
  function pending(dosPath) {
    const entry = entryOf(dosPath);
    return entry !== undefined && (entry.state === 'listed' || entry.state === 'fetching');
  }

  // Resolves once the file is in the reader's file system or known not to come.
  function prepare(dosPath) {
    const entry = entryOf(dosPath);
    return entry ? fetchFile(entry) : Promise.resolve();
  }

  // Why the file the reader names cannot be had: 'missing' (the issue
  // does not have it), a fetch's failure, or null when it is there.
  function absence(dosPath) {
    const entry = entryOf(dosPath);
    if (!entry) return 'missing';
    if (entry.state !== 'absent') return null;
    return entry.why || 'missing';
  }

  // The rest of the issue, fetched in the manifest's order (the articles
  // before the pictures) while the reader waits for its reader.
  function prefetch() {
    if (prefetching || single) return;
    prefetching = true;
    const next = () => {
      const entry = prefetchList.find((candidate) => candidate.state === 'listed');
      if (!entry) return Promise.resolve();
      return fetchFile(entry).then(next);
    };
    const workers = [];
    for (let i = 0; i < PREFETCHES; i++) workers.push(next());
    Promise.all(workers).then(() => {
      Module['page'].state.prefetched = true;
      prefetched();
    });
  }

  // Resolves once the whole issue is here (the single file has it from the start).
  let prefetched = null;
  const whenPrefetched = new Promise((resolve) => {
    prefetched = resolve;
  });

  Module['loader'] = { ISSUE, single, program, openIssue, makeFolders, pending, prepare, absence,
                       prefetch, whenPrefetched: () => whenPrefetched };
})();
