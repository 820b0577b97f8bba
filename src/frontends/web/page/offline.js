// The page installed and read offline: once the first screen is up and the
// whole issue has come (loader.js fetches it while the reader waits), the
// page asks the browser, in a quiet moment, to keep it all (the service
// worker, service_worker.js), so that a reload without a connection brings
// the reader back. The reader is told when the browser has no room for it.
// Not for the single file, which is all of it already, nor where a browser
// allows no service worker (a page opened from the disk, plain http but to
// this machine).
'use strict';

(function () {
  const page = Module['page'];
  const messages = Module['messages'];
  const WORKER = 'zara10-sw.js';

  const possible = 'serviceWorker' in navigator && window.isSecureContext &&
                   !Module['loader'].single && location.protocol !== 'file:';
  page.state.offline = possible ? 'waiting' : 'none';
  if (!possible) return;

  navigator.serviceWorker.addEventListener('message', (event) => {
    const said = event.data;
    if (!said || said.zara10 !== 1 || !said.offline) return;
    page.state.offline = said.offline;
    if (said.offline === 'quota') document.getElementById('advice').textContent =
      messages.offlineQuota;
  });

  const quietly = (then) => (window.requestIdleCallback ? requestIdleCallback(then)
                                                         : setTimeout(then, 0));
  page.afterFirstScreen(() => page.whenPrefetched()).then(() => quietly(() => {
    navigator.serviceWorker.register(WORKER).then((registration) => {
      // A worker kept from a visit before answers that the issue is kept.
      if (registration.active) registration.active.postMessage({ zara10: 'kept?' });
    }, (error) => {
      page.state.offline = 'failed';
      console.warn('zara10: ' + WORKER + ': ' + error.message);
    });
  }));
})();
