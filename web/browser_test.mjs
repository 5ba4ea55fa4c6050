// Plays the built page in Debian's headless Chromium through its DevTools protocol (over a pipe,
// so nothing but node is needed) in a phone-sized viewport (390 x 844 at pixel ratio 3), as a
// player meets it: the first visit's bytes on the wire, the frame rate of the start screen and of
// the run, tap to start, drag to swerve, a counted coin, the phone turned and back, a hidden page,
// a reload that keeps the coins and the level, a second tab that waits while the first plays (no
// coin lost), the manifest, and a reload with no network at all. Every check reads the page's
// "play:" log lines.
// Usage: node web/browser_test.mjs SITE_DIR OUT_DIR   (screenshots and timings go to OUT_DIR)
import { mkdirSync, readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { Browser, Tab, phone, sleep } from './chromium.mjs';
import { serve } from './serve.mjs';

const [site, out] = [process.argv[2], process.argv[3]];
mkdirSync(out, { recursive: true });

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}
const holds = (promise) => promise.then(() => true, () => false);

// The whole visit takes about two minutes; a stuck one ends the test.
setTimeout(() => { console.log('FAIL the browser test ran over ten minutes'); process.exit(1); }, 600000).unref();

const server = await serve(site);
const port = server.address().port;
const url = `http://127.0.0.1:${port}/`;
const browser = new Browser();
const failures = [];
const timings = {};
const tabs = [];

try {
  const a = await Tab.open(browser, 'tab A', url, out);
  tabs.push(a);
  await a.call('Storage.clearDataForOrigin', { origin: url.slice(0, -1), storageTypes: 'all' });

  // First visit: what a phone downloads, compressed, and how soon it shows the start screen.
  server.sent.length = 0;
  let from = await a.load();
  const first = await a.waitForLine(/^play: first frame at (\d+) ms/, 30000, from);
  const ready = await a.waitForLine(/^play: tap to start/, 30000, from);
  timings.firstFrameMs = Number(first.text.match(/(\d+) ms/)[1]);
  await holds(a.waitForLine(/^page: offline copy registered/, 10000, from));
  await sleep(1500);  // the service worker's copies
  const files = readdirSync(site).filter((f) => !/\.(gz|br)$/.test(f));
  const plain = files.reduce((n, f) => n + statSync(join(site, f)).size, 0);
  const byPath = {};
  for (const s of server.sent) {
    const e = (byPath[s.path] ??= { requests: 0, bytes: 0, encodings: new Set(), statuses: new Set() });
    e.requests += 1; e.bytes += s.bytes; e.encodings.add(s.encoding || 'none'); e.statuses.add(s.status);
  }
  const wire = server.sent.reduce((n, s) => n + s.bytes, 0);
  console.log(`first visit: ${(wire / 1e6).toFixed(2)} MB sent for ${(plain / 1e6).toFixed(2)} MB of files ` +
              `in ${server.sent.length} requests (page and service worker):`);
  for (const [path, e] of Object.entries(byPath)) {
    console.log(`  ${path.padEnd(24)} ${String(e.bytes).padStart(9)} B  ${e.requests}x ` +
                `${[...e.statuses].join('/')} ${[...e.encodings].join('/')}`);
  }
  timings.firstVisit = { plainBytes: plain, sentBytes: wire, requests: server.sent.length, byPath:
    Object.fromEntries(Object.entries(byPath).map(([p, e]) => [p, { ...e, encodings: [...e.encodings],
                                                                        statuses: [...e.statuses] }])) };
  const big = ['/punchline.wasm', '/punchline.data', '/punchline.js'];
  check(big.every((p) => byPath[p] && !byPath[p].encodings.has('none')),
        `the game's files come compressed (${big.map((p) => `${p} ${[...(byPath[p]?.encodings ?? [])]}`).join(', ')})`);
  check(wire < plain * 0.5, `the first visit sends under half the files' size (${wire} of ${plain} B)`);
  const pageSide = [...a.responses.values()];
  const pageWire = pageSide.reduce((n, r) => n + r.bytes, 0);
  console.log(`  the page itself received ${pageWire} B (headers included) in ${pageSide.length} responses`);

  await a.screenshot('start.png');
  const startFps = await a.fps(3000);
  const coinsBefore = a.latestCoins();

  let beforeTap = a.log.length;
  await a.tap();
  check(await holds(a.waitForLine(/^play: level started/, 5000, beforeTap)), 'a tap starts the level');
  await sleep(300);
  // (Headless Chromium lets audio run before any gesture, so only the after-tap state is checked.)
  const sound = await a.eval('window.punchlineAudioContexts.map((c) => c.state).join(",")');
  check(/^running/.test(sound), `the sound runs after the first tap (audio contexts: ${sound || 'none'})`);
  const runFps = await a.fps(3000);
  timings.fps = { tapToStart: Number(startFps.toFixed(1)), run: Number(runFps.toFixed(1)) };
  console.log(`fps at ${phone.width} x ${phone.height} x ${phone.ratio}: tap-to-start screen ` +
              `${startFps.toFixed(1)}, run ${runFps.toFixed(1)}`);
  // Reported, not judged: a software renderer on a shared machine is no clock a test may trust
  // (the start screen's cost is pinned by the draw-list test of clear images and by the benches).
  console.log(`  start screen at ${(startFps / runFps).toFixed(2)} of the run's rate`);

  let beforeDrag = a.log.length;
  await a.drag(120);
  check(await holds(a.waitForLine(/^play: player x/, 3000, beforeDrag)), 'a drag moves the character sideways');
  await a.screenshot('running.png');
  const coinsAfter = await a.waitForLine(/^play: coins (\d+)/, 30000, beforeTap)
    .then((l) => Number(l.text.split(' ')[2]), () => coinsBefore);
  check(coinsAfter > coinsBefore, `coins were counted (${coinsBefore} -> ${coinsAfter})`);
  await sleep(1500);
  await a.screenshot('coins.png');

  // The phone turns mid-run and back: the game takes the new size, its controls fit, and a drag
  // still steers.
  for (const [w, h, shot] of [[phone.height, phone.width, 'turned.png'], [phone.width, phone.height, 'turned_back.png']]) {
    const before = a.log.length;
    await a.turn(w, h);
    const screen = await a.waitForLine(/^play: screen \d+x\d+$/, 5000, before).then((l) => l.text, () => 'none');
    const expected = `play: screen ${w * phone.ratio}x${h * phone.ratio}`;
    check(screen === expected, `turned to ${w} x ${h}, the game draws ${expected.slice(13)} (${screen})`);
    await sleep(200);
    const faults = a.lines(/^play: interface fault/, before).map((l) => l.text.slice(23));
    check(faults.length === 0 && a.lines(/^play: interface fits/, before).length === 1,
          `at ${w} x ${h} the controls on show fit the screen${faults.length ? ': ' + faults.join('; ') : ''}`);
    const canvas = await a.eval('[canvas.width, canvas.height, innerWidth, innerHeight].join(" ")');
    check(canvas === `${w * phone.ratio} ${h * phone.ratio} ${w} ${h}`, `the canvas follows (${canvas})`);
    const beforeSteer = a.log.length;
    await a.drag(-100);
    check(await holds(a.waitForLine(/^play: player x/, 3000, beforeSteer)), `at ${w} x ${h} a drag still steers`);
    await a.screenshot(shot);
  }
  await sleep(500);
  const levelLines = a.lines(/^play: level \d+$/);
  const levelBefore = levelLines[levelLines.length - 1].text;
  const coinsLatest = a.latestCoins();

  // A hidden page stops the game until it shows again.
  const setHidden = (hidden) => a.eval(`
    Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
    Object.defineProperty(document, 'visibilityState',
                          { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));`);
  const beforeHide = a.log.length;
  await setHidden(true);
  const paused = await holds(a.waitForLine(/^play: paused/, 2000, beforeHide));
  await sleep(500);
  const whileHidden = a.lines(/^play: (player|coins)/, beforeHide);
  await setHidden(false);
  const resumed = await holds(a.waitForLine(/^play: resumed/, 2000, beforeHide));
  check(paused && resumed && whileHidden.length === 0, 'a hidden page pauses the game and showing it resumes');

  // A reload keeps the balance and the level, and costs next to nothing on the wire.
  server.sent.length = 0;
  from = await a.load();
  const coinsReloaded = Number((await a.waitForLine(/^play: coins (\d+)/, 30000, from)).text.split(' ')[2]);
  const levelReloaded = (await a.waitForLine(/^play: level \d+$/, 30000, from)).text;
  check(coinsReloaded === coinsLatest, `a reload keeps the coins (${coinsLatest} -> ${coinsReloaded})`);
  check(levelReloaded === levelBefore, `a reload keeps the level (${levelBefore} -> ${levelReloaded})`);
  await a.waitForLine(/^play: tap to start/, 30000, from);
  const reloadWire = server.sent.reduce((n, s) => n + s.bytes, 0);
  timings.reload = { sentBytes: reloadWire, requests: server.sent.map((s) => `${s.path} ${s.status}`) };
  console.log(`reload: ${reloadWire} B sent (${timings.reload.requests.join(', ') || 'no requests'})`);
  check(reloadWire < 100000, 'a reload fetches the game from the offline copy, not the network');

  // A mouse click starts the level as a tap does.
  const beforeClick = a.log.length;
  for (const type of ['mousePressed', 'mouseReleased']) {
    await a.call('Input.dispatchMouseEvent',
                 { type, x: phone.width / 2, y: phone.height * 0.6, button: 'left', buttons: 1, clickCount: 1 });
  }
  check(await holds(a.waitForLine(/^play: level started/, 5000, beforeClick)), 'a mouse click starts the level');

  // A second tab while the first plays: it says the game is open elsewhere and loads nothing;
  // the first earns coins; when the first closes the second starts with all of them.
  const snapshot = () => a.eval(`JSON.stringify(Object.keys(localStorage).sort()
    .filter((k) => k.startsWith('punchline/')).map((k) => [k, localStorage.getItem(k)]))`);
  const b = await Tab.open(browser, 'tab B', url, out);
  tabs.push(b);
  const coinsAtB = a.latestCoins();
  const storedAtB = await snapshot();
  await b.load();
  check(await holds(b.waitForLine(/^page: the game is open in another tab/, 10000)),
        'a second tab says the game is open in another tab');
  await sleep(1000);
  const message = await b.eval(`getComputedStyle(document.getElementById('elsewhere')).display + ' ' +
                                document.getElementById('elsewhere').innerText.replace(/\\s+/g, ' ')`);
  check(/^flex 游戏已在另一个标签页中打开/.test(message), `the second tab shows it in the game's language ("${message}")`);
  await b.screenshot('second_tab.png');
  check(b.lines(/^play:/).length === 0 && await b.eval('typeof Module.calledRun') === 'undefined',
        'the second tab does not start the game');
  check(await snapshot() === storedAtB, 'the second tab wrote nothing');
  // Tab A, in front again, plays on and earns more.
  await a.call('Page.bringToFront');
  const beforeEarn = a.log.length;
  await a.drag(60);
  const earned = await a.waitForLine(/^play: coins (\d+)/, 30000, beforeEarn)
    .then((l) => Number(l.text.split(' ')[2]), () => coinsAtB);
  check(earned > coinsAtB, `the first tab earns coins meanwhile (${coinsAtB} -> ${earned})`);
  await sleep(500);
  const coinsA = a.latestCoins();
  check(b.lines(/^play:/).length === 0, 'the second tab waits while the first plays');
  await browser.send('Target.closeTarget', { targetId: a.targetId });
  await b.call('Page.bringToFront');
  const coinsB = await b.waitForLine(/^play: coins (\d+)/, 30000)
    .then((l) => Number(l.text.split(' ')[2]), () => NaN);
  check(coinsB === coinsA, `when the first tab closes the second starts with its coins (${coinsA} -> ${coinsB})`);
  await b.waitForLine(/^play: tap to start/, 30000);
  const beforeB = b.log.length;
  await b.tap();
  await b.waitForLine(/^play: level started/, 5000, beforeB);
  await b.drag(100);
  const earnedB = await b.waitForLine(/^play: coins (\d+)/, 30000, beforeB)
    .then((l) => Number(l.text.split(' ')[2]), () => coinsB);
  check(earnedB > coinsB, `the second tab earns coins of its own (${coinsB} -> ${earnedB})`);
  await sleep(500);
  const coinsEnd = b.latestCoins();
  from = await b.load();
  const coinsKept = Number((await b.waitForLine(/^play: coins (\d+)/, 30000, from)).text.split(' ')[2]);
  check(coinsKept === coinsEnd,
        `no coin lost with two tabs: ${coinsAtB} + ${coinsA - coinsAtB} (first tab) + ` +
        `${coinsEnd - coinsA} (second tab) = ${coinsKept} after a reload`);

  // The install card: the manifest parses, with its icons.
  const manifest = await b.call('Page.getAppManifest', {});
  const parsed = JSON.parse(manifest.data || '{}');
  check(manifest.errors.length === 0 && parsed.display === 'fullscreen' && parsed.icons?.length >= 2,
        `the manifest reads cleanly (${manifest.errors.map((e) => e.message).join('; ') || 'no errors'})`);
  const icons = await b.eval(`Promise.all(${JSON.stringify([...new Set(parsed.icons.map((i) => i.src))])}
    .map((src) => new Promise((done) => { const img = new Image();
      img.onload = () => done(src + ' ' + img.naturalWidth); img.onerror = () => done(src + ' missing');
      img.src = src; })))`);
  check(icons.every((i) => /-(\d+)\.png (\d+)$/.test(i) && i.match(/-(\d+)\.png/)[1] === i.split(' ')[1]),
        `the icons load at their sizes (${icons.join(', ')})`);
  const installable = await b.call('Page.getInstallabilityErrors', {}).then(
    (r) => r.installabilityErrors.map((e) => e.errorId), () => ['(not asked)']);
  console.log(`installability: ${installable.length ? installable.join(', ') : 'installable'}`);

  // The interface gallery shows the game's Chinese text.
  const scenes = JSON.parse(readFileSync(
    join(dirname(fileURLToPath(import.meta.url)), '..', 'assets', 'scenes', 'build.json'), 'utf8'));
  from = await b.load(`?scene=${scenes.indexOf('scenes/gallery.json')}`);
  await b.waitForLine(/^play: first frame/, 30000, from);
  await sleep(1500);
  await b.screenshot('gallery.png');

  // No network at all: the server stops and the browser goes offline; a reload still plays.
  const worker = await b.eval(`navigator.serviceWorker.ready.then((r) => !!r.active)`);
  check(worker, 'a service worker keeps the page');
  await new Promise((r) => { server.close(r); server.closeAllConnections(); });
  await b.call('Network.emulateNetworkConditions',
               { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  from = await b.load();
  const offline = await holds(b.waitForLine(/^play: tap to start/, 30000, from));
  const beforeOffline = b.log.length;
  if (offline) await b.tap();
  check(offline && await holds(b.waitForLine(/^play: level started/, 5000, beforeOffline)),
        'with no network a reload opens the first level and a tap starts it');
  await sleep(1000);
  await b.screenshot('offline.png');

  writeFileSync(join(out, 'timings.json'), JSON.stringify(timings, null, 2) + '\n');
  console.log(`first frame ${timings.firstFrameMs} ms; tap-to-start screen about ` +
              `${Math.round(ready.at - first.at + timings.firstFrameMs)} ms after navigation`);
} catch (e) {
  failures.push(e.message);
  console.log(`FAIL ${e.message}`);
} finally {
  for (const tab of tabs) {
    writeFileSync(join(out, `page_${tab.name.replace(' ', '_')}.log`), tab.log.map((l) => l.text).join('\n') + '\n');
  }
  await browser.close();
  server.close();
}
console.log(failures.length ? `${failures.length} browser check(s) failed` : 'every browser check passed');
process.exit(failures.length ? 1 : 0);
