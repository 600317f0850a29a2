// After the first visit the game plays offline: the service worker keeps the site's files.
if ("serviceWorker" in navigator) {
  navigator.serviceWorker.register("service-worker.js").catch(() => {});
}
