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

// The page and its engine are asked of the network first, so that a visit plays the version the
// site serves now, and the two are always of one build; the cache gives them when the network
// fails or has not answered in NetworkWait. The site's other files come from the cache, the page
// by any of its addresses (./, index.html, with any query such as ?seed=N); what the cache lacks
// (an install icon) is fetched once and kept.
const NetworkWait = 3000;

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) {
    return;
  }
  const kept = caches.open(CACHE).then((cache) => cache.match(request.mode === "navigate" ? "./" : request));
  const fresh = request.mode === "navigate" || url.pathname.endsWith("/velmor.wasm");
  event.respondWith(fresh ? networkFirst(request, kept) : kept.then((found) => found || fetchAndKeep(request)));
});

// The network's answer, or the cache's where the network fails, answers with an error, or has
// not answered in NetworkWait (the network's then, where the cache has none).
function networkFirst(request, kept) {
  const answered = fetch(request).then(
    (response) => (response.ok ? response : kept.then((found) => found ?? response)),
    () => kept.then((found) => found ?? Response.error()));
  const late = new Promise((resolve) => setTimeout(resolve, NetworkWait))
    .then(() => kept).then((found) => found ?? answered);
  return Promise.race([answered, late]);
}

function fetchAndKeep(request) {
  return fetch(request).then((response) => {
    if (response.ok) {
      caches.open(CACHE).then((cache) => cache.put(request, response.clone()));
    }
    return response;
  });
}
