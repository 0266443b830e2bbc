// The game's service worker: after a first visit it keeps the site, so that the game plays
// offline, in a class with no network. The program and Qt's loader have their content's hash in
// their names, so that a copy kept is always the right one; the page itself is asked of the
// network first, so that a new version (new names, a new worker) is played once it is there, and
// is read from the copy kept when the network is not there. Filled in by make_site.py.
"use strict";
const version = "@VERSION@";
const files = @FILES@;

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(version).then((cache) => cache.addAll(files))
        .then(() => self.skipWaiting()));
});

// The new version's copy replaces the old ones.
self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((n) => n !== version).map((n) => caches.delete(n))))
        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== location.origin)
        return;
    if (request.mode === "navigate") {
        // Whatever its ?round=, the page is the one page kept. What the network gives is not
        // kept: the copy's page must stay the one that names the copy's program.
        event.respondWith(fetch(request).catch(() =>
            caches.match(request, { ignoreSearch: true }).then((kept) => kept || caches.match("./"))));
        return;
    }
    event.respondWith(caches.match(request).then((kept) => kept || fetch(request)));
});
