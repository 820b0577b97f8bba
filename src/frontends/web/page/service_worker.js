// The reader offline: a service worker that keeps the reader and the whole
// issue in the browser's cache, so that the page comes back without a
// connection. zara10-tool export --web writes it as zara10-sw.js beside the
// page, with VERSION (a hash of every file it keeps, so that a new
// publication is a new worker) and FILES (their paths below the page's
// folder) written before this text. It works from any folder: everything is
// relative to where it lies, and each publication keeps a cache of its own.
//
// While the network answers, the page gets what the network sends, so a
// new publication shows at the next visit; the cache answers when it does
// not. The worker tells the page when the issue is kept, and when the
// browser had no room for it.
'use strict';

const SCOPE = self.registration.scope;
const CACHE_PREFIX = 'zara10 ' + SCOPE + ' ';
const CACHE = CACHE_PREFIX + VERSION;
// A path as the page asks for it: each name in its URL form.
const url = (path) => new URL(path.split('/').map(encodeURIComponent).join('/'), SCOPE).href;

async function tell(message) {
  const pages = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  for (const page of pages) page.postMessage(Object.assign({ zara10: 1 }, message));
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    try {
      // Straight from the server, never from an older copy the browser keeps.
      await cache.addAll(FILES.map((path) => new Request(url(path), { cache: 'no-cache' })));
    } catch (error) {
      await caches.delete(CACHE);
      const quota = error && error.name === 'QuotaExceededError';
      await tell({ offline: quota ? 'quota' : 'failed', reason: String(error) });
      throw error;
    }
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(CACHE_PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
    await tell({ offline: 'ready', version: VERSION });
  })());
});

self.addEventListener('message', (event) => {
  // A page that asks whether the issue is kept.
  if (event.data && event.data.zara10 === 'kept?') {
    caches.has(CACHE).then((kept) => {
      if (kept && self.registration.active) event.source.postMessage({ zara10: 1, offline: 'ready' });
    });
  }
});

async function fromCache(request) {
  const cache = await caches.open(CACHE);
  const navigation = request.mode === 'navigate';
  return (await cache.match(request, { ignoreSearch: navigation })) ||
         (navigation ? cache.match(url('index.html')) : undefined);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(SCOPE)) return;
  event.respondWith((async () => {
    try {
      return await fetch(request);
    } catch (error) {
      const kept = await fromCache(request);
      if (kept) return kept;
      throw error;
    }
  })());
});
