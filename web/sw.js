// SPDX-License-Identifier: MIT
// The page's service worker: it keeps the page's files so that, after one visit, the page opens
// and runs without a network. The site's build fills in VERSION (from the files' contents) and
// FILES; a new build is a new worker, which replaces the old cache.
'use strict';

const VERSION = '@VERSION@';
const FILES = '@FILES@';
const CACHE = `steamhp-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

// The page itself from the network when there is one, so that a new build shows at once; the
// other files carry their content's hash in their names and never change, so the cache's copy
// is taken first.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(
      fetch(request).catch(() => caches.match('./', { cacheName: CACHE, ignoreSearch: true })),
    );
    return;
  }
  event.respondWith(
    caches.match(request, { cacheName: CACHE }).then((hit) => hit ?? fetch(request)),
  );
});
