// Keeps one build of the game (the page, its script, the WebAssembly, the packed data, the
// manifest and the icons) in the browser's cache, so that a second start plays without the
// network. A new build is a new worker (its name below changes with every file): the browser
// fetches it in the background while the old one serves the game, and it takes over only when
// no page of the game is open any more, that is at the next start, never in the middle of a
// level. The player's saves live in IndexedDB, which a worker never touches.
'use strict';
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = 'wattle-' + BUILD;

self.addEventListener('install', (event) => {
  // Every file anew from the server (revalidated, not from an old HTTP cache), or none: a build
  // half kept would start half old.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  // Only now, with no page on the old build left, does the old build go.
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((n) => n.startsWith('wattle-') && n !== CACHE)
    .map((n) => caches.delete(n)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page under any address of its folder (a query, a fragment) is the kept index.html.
  const key = request.mode === 'navigate' ? new URL('index.html', self.registration.scope).href : url.href;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: request.mode === 'navigate' }))
    .then((kept) => kept || fetch(request)));
});

// A page about to start the game finds this build waiting: it may take over at once, as no
// game runs on the old one yet.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});
