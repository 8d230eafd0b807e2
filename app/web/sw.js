// The page's offline worker. Installed after a first visit, it keeps every file the page needs
// in a cache named by the build (VERSION: a hash of the files), answers the page's requests
// from it, and the network only for anything else. A new build's worker fills its own cache
// beside the old one and waits: the page hands over at its next start (the "activate"
// message), never while a game runs, and the old cache goes when the new worker takes over.
"use strict";
const VERSION = "@VERSION@";
const CACHE = "jetwash-" + VERSION;
const FILES = @FILES@;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: "reload" })))));
});

// No clients.claim(): a page that started without a worker finishes without one, so nothing
// changes hands while it loads or plays; the next start is the worker's.
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("jetwash-") && k !== CACHE).map((k) => caches.delete(k)))));
});

self.addEventListener("message", (event) => {
  if (event.data === "activate") self.skipWaiting();
  else if (event.data === "version" && event.ports[0]) event.ports[0].postMessage(VERSION);
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(async (cache) => {
    // The page's address carries options (?scene=...): one cached page answers them all.
    let kept = await cache.match(request, { ignoreSearch: true });
    if (!kept && request.mode === "navigate") kept = await cache.match("jetwash.html");
    return kept || fetch(request);
  }));
});
