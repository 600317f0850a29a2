// Keeps the site's files so that the game plays offline after the first visit. The build puts in
// the list of files the page needs at once and a version made from their bytes: a new build
// brings a new cache, and the old one goes.
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = `velmor-${VERSION}`;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("velmor-") && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The site's own files come from the cache, the page by any of its addresses (./, index.html,
// with any query such as ?seed=N) as the page; what the cache lacks (an install icon) is fetched
// once and kept.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request.mode === "navigate" ? "./" : request).then((kept) =>
        kept || fetch(request).then((response) => {
          if (response.ok) {
            cache.put(request, response.clone());
          }
          return response;
        }))));
});
