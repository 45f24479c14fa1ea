// The page's service worker. It keeps one build's files, each named by its content, so that the
// page opens without the network; the page itself comes from the network whenever it can, so a
// rebuilt page is taken on the next visit, and its files (new names) never mix with the old.
const BUILD = '@ORVA_BUILD@';
const FILES = ['@ORVA_FILES@'];
const CACHE = `orvademo-${BUILD}`;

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
    caches.match(request, { cacheName: CACHE }).then((kept) => kept || fetch(request)),
  );
});
