// Plays the built page in Debian's headless Chromium through its DevTools protocol (over a pipe,
// so nothing but node is needed) in a phone-sized viewport (390 x 844 at pixel ratio 3):
// taps to start, drags to swerve, and checks the page's "play:" log for the level's start, the
// character's move and a counted coin; then reloads and checks the coins and the level stayed.
// Usage: node web/browser_test.mjs SITE_DIR OUT_DIR   (screenshots and timings go to OUT_DIR)
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { serve } from './serve.mjs';

const [site, out] = [process.argv[2], process.argv[3]];
mkdirSync(out, { recursive: true });
const width = 390, height = 844, ratio = 3;

class Browser {
  constructor() {
    this.profile = mkdtempSync(join(tmpdir(), 'punchline-chromium-'));
    this.proc = spawn('chromium', [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${this.profile}`,
      '--no-sandbox', '--no-first-run', '--mute-audio', '--autoplay-policy=user-gesture-required',
      '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist', `--window-size=${width},${height}`, 'about:blank',
    ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    this.proc.stderr.on('data', () => {});
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    let buffer = '';
    this.proc.stdio[4].on('data', (chunk) => {
      buffer += chunk.toString();
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (message.id && this.waiting.has(message.id)) {
          const { resolve, reject } = this.waiting.get(message.id);
          this.waiting.delete(message.id);
          if (message.error) reject(new Error(JSON.stringify(message.error)));
          else resolve(message.result);
        } else if (message.method) {
          for (const l of this.listeners) l(message);
        }
      }
    });
  }
  send(method, params = {}, sessionId) {
    const id = this.next++;
    this.proc.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }
  async close() {
    const exited = new Promise((resolve) => this.proc.once('exit', resolve));
    this.proc.kill();
    await exited;
    rmSync(this.profile, { recursive: true, force: true });
  }
}

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = new Browser();
const log = [];
const failures = [];
let session;
const call = (method, params) => browser.send(method, params, session);

function waitForLine(pattern, timeoutMs, from = 0) {
  const started = Date.now();
  return new Promise((resolve, reject) => {
    const poll = () => {
      const hit = log.slice(from).find((l) => pattern.test(l.text));
      if (hit) return resolve(hit);
      if (Date.now() - started > timeoutMs) return reject(new Error(`no log line ${pattern}`));
      setTimeout(poll, 20);
    };
    poll();
  });
}

async function touch(type, x, y) {
  await call('Input.dispatchTouchEvent',
             { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
}

async function screenshot(name) {
  const { data } = await call('Page.captureScreenshot', { format: 'png' });
  writeFileSync(join(out, name), Buffer.from(data, 'base64'));
}

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

const audio = async () => (await call('Runtime.evaluate', {
  expression: 'window.punchlineAudioContexts.map((c) => c.state).join(",")' })).result.value;

async function load(query = '') {
  const from = log.length;
  const nav = await call('Page.navigate', { url: url + query });
  if (nav.errorText) throw new Error(`cannot open ${url}: ${nav.errorText}`);
  return from;
}

try {
  const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
  ({ sessionId: session } = await browser.send('Target.attachToTarget', { targetId, flatten: true }));
  browser.listeners.push((m) => {
    if (m.sessionId !== session) return;
    if (m.method === 'Runtime.consoleAPICalled') {
      const text = m.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
      log.push({ text, at: Date.now() });
    } else if (m.method === 'Runtime.exceptionThrown') {
      log.push({ text: `exception: ${m.params.exceptionDetails.exception?.description}`, at: Date.now() });
    }
  });
  await call('Runtime.enable');
  await call('Page.enable');
  await call('Emulation.setDeviceMetricsOverride',
             { width, height, deviceScaleFactor: ratio, mobile: true });
  await call('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await call('Storage.clearDataForOrigin', { origin: url.slice(0, -1), storageTypes: 'all' });

  // First visit: wait for the start screen, tap, drag, collect.
  let from = await load();
  const first = await waitForLine(/^play: first frame at (\d+) ms/, 30000, from);
  const ready = await waitForLine(/^play: tap to start/, 30000, from);
  const timing = await call('Runtime.evaluate', {
    expression: 'JSON.stringify({firstFrame: +(performance.getEntriesByType("mark")[0]||{}).startTime||0})',
  });
  void timing;
  const firstMs = Number(first.text.match(/(\d+) ms/)[1]);
  const readyFrame = await call('Runtime.evaluate', { expression: 'performance.now()' });
  void readyFrame;
  await new Promise((r) => setTimeout(r, 500));
  await screenshot('start.png');
  const coinsBefore = Number((await waitForLine(/^play: coins (\d+)/, 1000, from)).text.split(' ')[2]);

  const cx = width / 2, cy = height * 0.6;
  const beforeTap = log.length;
  await touch('touchStart', cx, cy);
  await touch('touchEnd', cx, cy);
  await waitForLine(/^play: level started/, 5000, beforeTap).then(
    () => check(true, 'a tap starts the level'), () => check(false, 'a tap starts the level'));

  await new Promise((r) => setTimeout(r, 300));
  // (Headless Chromium lets audio run before any gesture, so only the after-tap state is checked.)
  const sound = await audio();
  check(/^running/.test(sound), `the sound runs after the first tap (audio contexts: ${sound || 'none'})`);

  const beforeDrag = log.length;
  await touch('touchStart', cx, cy);
  for (let i = 1; i <= 15; ++i) {
    await touch('touchMove', cx + i * 8, cy);
    await new Promise((r) => setTimeout(r, 16));
  }
  await touch('touchEnd', cx + 120, cy);
  await waitForLine(/^play: player x/, 3000, beforeDrag).then(
    () => check(true, 'a drag moves the character sideways'),
    () => check(false, 'a drag moves the character sideways'));
  await screenshot('running.png');

  let coinsAfter = coinsBefore;
  await waitForLine(/^play: coins (\d+)/, 30000, beforeTap).then((l) => {
    coinsAfter = Number(l.text.split(' ')[2]);
  }, () => {});
  check(coinsAfter > coinsBefore, `coins were counted (${coinsBefore} -> ${coinsAfter})`);
  await new Promise((r) => setTimeout(r, 1500));
  await screenshot('coins.png');
  const levelLines = log.filter((l) => /^play: level \d+$/.test(l.text));
  const levelBefore = levelLines[levelLines.length - 1].text;
  let coinsLatest = coinsAfter;
  for (const l of log) if (/^play: coins \d+$/.test(l.text)) coinsLatest = Number(l.text.split(' ')[2]);

  // A hidden page stops the game until it shows again.
  const setHidden = (hidden) => call('Runtime.evaluate', { expression: `
    Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
    Object.defineProperty(document, 'visibilityState',
                          { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));` });
  const beforeHide = log.length;
  await setHidden(true);
  const paused = await waitForLine(/^play: paused/, 2000, beforeHide).then(() => true, () => false);
  await new Promise((r) => setTimeout(r, 500));
  const whileHidden = log.slice(beforeHide).filter((l) => /^play: (player|coins)/.test(l.text));
  await setHidden(false);
  const resumed = await waitForLine(/^play: resumed/, 2000, beforeHide).then(() => true, () => false);
  check(paused && resumed && whileHidden.length === 0, 'a hidden page pauses the game and showing it resumes');

  // A reload keeps the balance and the level.
  from = await load();
  const coinsReloaded = Number((await waitForLine(/^play: coins (\d+)/, 30000, from)).text.split(' ')[2]);
  const levelReloaded = (await waitForLine(/^play: level \d+$/, 30000, from)).text;
  check(coinsReloaded === coinsLatest, `a reload keeps the coins (${coinsLatest} -> ${coinsReloaded})`);
  check(levelReloaded === levelBefore, `a reload keeps the level (${levelBefore} -> ${levelReloaded})`);

  // A mouse click starts the level as a tap does.
  const beforeClick = log.length;
  for (const type of ['mousePressed', 'mouseReleased']) {
    await call('Input.dispatchMouseEvent',
               { type, x: width / 2, y: height * 0.6, button: 'left', buttons: 1, clickCount: 1 });
  }
  await waitForLine(/^play: level started/, 5000, beforeClick).then(
    () => check(true, 'a mouse click starts the level'),
    () => check(false, 'a mouse click starts the level'));

  // The interface gallery shows the game's Chinese text.
  const scenes = JSON.parse(readFileSync(
    join(dirname(fileURLToPath(import.meta.url)), '..', 'assets', 'scenes', 'build.json'), 'utf8'));
  from = await load(`?scene=${scenes.indexOf('scenes/gallery.json')}`);
  await waitForLine(/^play: first frame/, 30000, from);
  await new Promise((r) => setTimeout(r, 1500));
  await screenshot('gallery.png');

  const gzipped = {};
  for (const f of readdirSync(site)) gzipped[f] = gzipSync(readFileSync(join(site, f)), { level: 9 }).length;
  const total = Object.values(gzipped).reduce((a, b) => a + b, 0);
  console.log(`download ${(total / 1e6).toFixed(2)} MB gzipped: ${JSON.stringify(gzipped)}`);
  writeFileSync(join(out, 'timings.json'), JSON.stringify({
    firstFrameMs: firstMs, tapToStartMs: Math.round(ready.at - first.at + firstMs),
    gzippedBytes: gzipped, gzippedTotal: total,
  }, null, 2) + '\n');
  console.log(`first frame ${firstMs} ms, tap-to-start screen about ${Math.round(ready.at - first.at + firstMs)} ms after navigation`);
} catch (e) {
  failures.push(e.message);
  console.log(`FAIL ${e.message}`);
} finally {
  writeFileSync(join(out, 'page.log'), log.map((l) => l.text).join('\n') + '\n');
  await browser.close();
  server.close();
}
process.exit(failures.length ? 1 : 0);
