// Keeps the page's files so the game starts with no network after the first visit. The build
// writes in the file list and a version made from the files' contents: each build gets a cache of
// its own. The page registers this worker once the game runs, so its copies are revalidations of
// files just loaded (304, no body). A new version waits until no tab runs the old one, so a page
// never mixes the two.
const version = '@VERSION@';
const files = @FILES@;
const cacheName = `punchline-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then(
    (cache) => cache.addAll(files.map((f) => new Request(f, { cache: 'no-cache' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('punchline-') && k !== cacheName)
                                    .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // Any address of the page ("?scene=N" included) is the one page.
    const key = request.mode === 'navigate' ? new URL('./', self.registration.scope).href : request;
    return (await cache.match(key)) || fetch(request);
  })());
});
