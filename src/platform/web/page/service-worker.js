// The page's service worker. It keeps one build's files, each named by its content, so that the
// page opens without the network; the page itself comes from the network whenever it can, so a
// rebuilt page is taken on the next visit, and its files (new names) never mix with the old.
// A visitor reads the page in one language: the languages' catalogues are kept only once a page
// has used them, not all at install.
const BUILD = '@ORVA_BUILD@';
const FILES = ['@ORVA_FILES@'];
const KEPT_WHEN_USED = ['@ORVA_KEPT_WHEN_USED@'];
const CACHE = `orvademo-${BUILD}`;
const keptWhenUsed = new Set(
  KEPT_WHEN_USED.map((file) => new URL(file, self.registration.scope).href),
);

// Keeps the response to `request` if it is one of this build's files kept when used.
function keepIfUsed(request, response) {
  if (!keptWhenUsed.has(request.url) || !response.ok) return Promise.resolve();
  return caches.open(CACHE).then((cache) => cache.put(request, response));
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'no-cache' })))),
  );
});

// Once no page of an older build is open, its files go.
self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names
            .filter((name) => name.startsWith('orvademo-') && name !== CACHE)
            .map((name) => caches.delete(name)),
        ),
      ),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  if (request.mode === 'navigate') {
    event.respondWith(
      fetch(request.url, { cache: 'no-cache', credentials: 'same-origin' }).catch(() =>
        caches.match('./', { cacheName: CACHE }),
      ),
    );
    return;
  }
  // A file's name holds its content's hash: a kept copy is the file. (Looked up by its exact
  // address in this build's cache: that is a keyed lookup, where ignoreSearch scans them all.)
  event.respondWith(
    caches.match(request, { cacheName: CACHE }).then(
      (kept) =>
        kept ||
        fetch(request).then((response) => {
          event.waitUntil(keepIfUsed(request, response.clone()));
          return response;
        }),
    ),
  );
});

// The files a page loaded before this worker answered for it (its first visit): offline.js
// names them, and those kept when used are fetched again into the cache (from the browser's
// own cache, as a rule).
self.addEventListener('message', (event) => {
  const used = Array.isArray(event.data?.used) ? event.data.used : [];
  event.waitUntil(
    Promise.all(
      used
        .filter((url) => keptWhenUsed.has(url))
        .map((url) =>
          caches
            .match(url, { cacheName: CACHE })
            .then(
              (kept) =>
                kept || fetch(url).then((response) => keepIfUsed(new Request(url), response)),
            ),
        ),
    ).catch(() => {}),
  );
});
