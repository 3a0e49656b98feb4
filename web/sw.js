// Keeps the page's files so that a page played once plays offline. The build
// writes the version of those files and their names in place of the two
// marks below (web/pack.py): a new build is a new worker, which fetches all
// of its files before it takes over and then drops the old ones.
const VERSION = '@VERSION@';
const FILES = ['./', ...@FILES@];
const CACHE = 'horde-' + VERSION;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FILES.map(name => new Request(name, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name.startsWith('horde-') && name !== CACHE)
                                    .map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page's own files from the copy (the page with any query: its
// parameters are read by the page itself); anything else from the network.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then(cache => cache.match(request, { ignoreSearch: true }))
    .then(kept => kept || fetch(request)));
});
