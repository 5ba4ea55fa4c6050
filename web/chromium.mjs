// Headless Chromium driven through its DevTools protocol over a pipe (nothing but node needed),
// in a phone-sized viewport, and one tab of the game's page in it: its console log, taps, drags,
// turns and screenshots. Shared by the browser test and the frame-rate report.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const phone = { width: 390, height: 844, ratio: 3 };
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class Browser {
  constructor() {
    this.profile = mkdtempSync(join(tmpdir(), 'punchline-chromium-'));
    // Chromium's sandbox cannot start as root (CI runs as root); anyone else keeps it.
    const root = process.getuid && process.getuid() === 0;
    this.proc = spawn('chromium', [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${this.profile}`,
      ...(root ? ['--no-sandbox'] : []), '--disable-dev-shm-usage', '--no-first-run', '--mute-audio',
      '--autoplay-policy=user-gesture-required',
      '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist', `--window-size=${phone.width},${phone.height}`, 'about:blank',
    ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    this.proc.stderr.on('data', () => {});
    // A browser that cannot start or dies fails whatever waits on it, never hangs the test.
    this.proc.on('exit', (code, signal) => {
      this.exited = true;
      for (const { reject } of this.waiting.values()) reject(new Error(`chromium ended (${code ?? signal})`));
      this.waiting.clear();
    });
    this.proc.on('error', (e) => { console.log(`FAIL cannot start chromium: ${e.message}`); process.exit(1); });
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
    if (this.exited) return Promise.reject(new Error('chromium has ended'));
    const id = this.next++;
    this.proc.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }
  async close() {
    if (!this.exited) {
      const exited = new Promise((resolve) => this.proc.once('exit', resolve));
      this.proc.kill();
      await exited;
    }
    // Chromium's helpers may still be writing the profile as the browser ends: try again a while.
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
  }
}

// One tab of the page: its console log and what the test does in it.
export class Tab {
  // `url` is the page's address; screenshots go to `out`.
  static async open(browser, name, url, out) {
    const tab = new Tab();
    tab.browser = browser;
    tab.name = name;
    tab.url = url;
    tab.out = out;
    tab.log = [];
    tab.responses = new Map();  // requestId -> { url, encoding, status, bytes }
    ({ targetId: tab.targetId } = await browser.send('Target.createTarget', { url: 'about:blank' }));
    ({ sessionId: tab.session } = await browser.send('Target.attachToTarget',
                                                     { targetId: tab.targetId, flatten: true }));
    browser.listeners.push((m) => tab.hear(m));
    await tab.call('Runtime.enable');
    await tab.call('Page.enable');
    await tab.call('Network.enable');
    await tab.turn(phone.width, phone.height);
    await tab.call('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    return tab;
  }
  hear(m) {
    if (m.sessionId !== this.session) return;
    const p = m.params;
    if (m.method === 'Runtime.consoleAPICalled') {
      this.log.push({ text: p.args.map((a) => a.value ?? a.description ?? '').join(' '), at: Date.now() });
    } else if (m.method === 'Runtime.exceptionThrown') {
      this.log.push({ text: `exception: ${p.exceptionDetails.exception?.description}`, at: Date.now() });
    } else if (m.method === 'Network.responseReceived') {
      const h = Object.fromEntries(Object.entries(p.response.headers).map(([k, v]) => [k.toLowerCase(), v]));
      this.responses.set(p.requestId, { url: p.response.url, status: p.response.status,
        encoding: h['content-encoding'] || '', fromWorker: !!p.response.fromServiceWorker, bytes: 0 });
    } else if (m.method === 'Network.loadingFinished') {
      const r = this.responses.get(p.requestId);
      if (r) r.bytes = p.encodedDataLength;
    }
  }
  call(method, params) { return this.browser.send(method, params, this.session); }
  async eval(expression) {
    const r = await this.call('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${this.name}: ${r.exceptionDetails.exception?.description}`);
    return r.result.value;
  }
  async load(query = '') {
    const from = this.log.length;
    this.responses.clear();
    const nav = await this.call('Page.navigate', { url: this.url + query });
    if (nav.errorText) throw new Error(`${this.name} cannot open ${this.url}: ${nav.errorText}`);
    return from;
  }
  waitForLine(pattern, timeoutMs, from = 0) {
    const started = Date.now();
    return new Promise((resolve, reject) => {
      const poll = () => {
        const hit = this.log.slice(from).find((l) => pattern.test(l.text));
        if (hit) return resolve(hit);
        if (Date.now() - started > timeoutMs) return reject(new Error(`${this.name}: no log line ${pattern}`));
        setTimeout(poll, 20);
      };
      poll();
    });
  }
  lines(pattern, from = 0) { return this.log.slice(from).filter((l) => pattern.test(l.text)); }
  latestCoins() {
    const all = this.lines(/^play: coins \d+$/);
    return all.length ? Number(all[all.length - 1].text.split(' ')[2]) : NaN;
  }
  async turn(width, height) {
    this.size = { width, height };
    await this.call('Emulation.setDeviceMetricsOverride',
                    { width, height, deviceScaleFactor: phone.ratio, mobile: true });
  }
  async touch(type, x, y) {
    await this.call('Input.dispatchTouchEvent',
                    { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  }
  async tap(x = this.size.width / 2, y = this.size.height * 0.6) {
    await this.touch('touchStart', x, y);
    await this.touch('touchEnd', x, y);
  }
  // A drag sideways from the middle of the lower screen; `by` is in CSS pixels.
  async drag(by) {
    const cx = this.size.width / 2, cy = this.size.height * 0.6;
    await this.touch('touchStart', cx, cy);
    for (let i = 1; i <= 15; ++i) {
      await this.touch('touchMove', cx + (by * i) / 15, cy);
      await sleep(16);
    }
    await this.touch('touchEnd', cx + by, cy);
  }
  async screenshot(file) {
    const { data } = await this.call('Page.captureScreenshot', { format: 'png' });
    writeFileSync(join(this.out, file), Buffer.from(data, 'base64'));
  }
  // Frames the page showed per second over `ms` (the game draws once per animation frame).
  fps(ms) {
    return this.eval(`new Promise((done) => {
      let frames = 0; const start = performance.now();
      const count = (now) => { ++frames; if (now - start < ${ms}) requestAnimationFrame(count);
                               else done(frames * 1000 / (now - start)); };
      requestAnimationFrame(count);
    })`);
  }
}
