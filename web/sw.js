// The game's service worker: after a first visit it keeps the site, so that the game plays
// offline, in a class with no network. The program and Qt's loader have their content's hash in
// their names, so that a copy kept is always the right one; the page itself is asked of the
// network first, so that a new version (new names, a new worker) is played once it is there, and
// is read from the copy kept when the network is not there. The rounds and nights that the page
// reads from the site (?round=PATH, ?night=PATH and a night's rounds beside it, each asked with
// the header X-Tavirna-Runda) are kept too, in a copy of their own that a new version leaves, so
// that what a class has played plays again offline; on a first visit, before this worker is
// between them, the page keeps them there itself. Filled in by make_site.py.
"use strict";
const version = "@VERSION@";
const files = @FILES@;
const rounds = "@ROUNDS_CACHE@";
// The installed page's icons, which a browser asks for when it installs the page, and keeps
// itself: kept here once asked for, not downloaded on every first visit.
const icons = @ICONS@;

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(version).then((cache) => cache.addAll(files))
        .then(() => self.skipWaiting()));
});

// The new version's copy replaces the old ones.
self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((n) => n !== version && n !== rounds).map((n) => caches.delete(n))))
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
    if (request.headers.has("X-Tavirna-Runda")) {
        // Asked of the network first, as a teacher may have changed it; kept once it has come
        // whole (a download cut short is not, as the copy's write fails with it); read from the
        // copy when the network is not there, and a network error where there is none.
        event.respondWith(fetch(request).then((response) => {
            if (response.ok) {
                const copy = response.clone();
                event.waitUntil(caches.open(rounds).then((cache) => cache.put(request, copy)).catch(() => {}));
            }
            return response;
        }, () => caches.open(rounds).then((cache) => cache.match(request, { ignoreVary: true }))
            .then((kept) => kept || Response.error())));
        return;
    }
    if (icons.includes(new URL(request.url).pathname.split("/").pop())) {
        event.respondWith(caches.match(request, { cacheName: version }).then((kept) => kept || fetch(request).then((response) => {
            if (response.ok) {
                const copy = response.clone();
                event.waitUntil(caches.open(version).then((cache) => cache.put(request, copy)).catch(() => {}));
            }
            return response;
        })));
        return;
    }
    event.respondWith(caches.match(request, { cacheName: version }).then((kept) => kept || fetch(request)));
});
