// The page's frame rate in headless Chromium at a phone's viewport (390 x 844 at pixel ratio 3
// unless told otherwise), on the tap-to-start screen and in the first level's run after a tap:
// frames shown per second (animation frames counted over the window), the frame intervals'
// median and 90th percentile, and the main thread's time inside the game's frame callback. It
// reports and judges nothing: a software renderer on a shared machine is no clock to fail on.
// Usage: node web/fps.mjs SITE_DIR OUT_DIR [--seconds S] [--runs N] [--ratio R] [--width W --height H]
//        (N visits, each a first one, with the median fps of them; a screenshot at the end of
//        each window and fps.json go to OUT_DIR)
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { Browser, Tab, phone, sleep } from './chromium.mjs';
import { serve } from './serve.mjs';

const args = process.argv.slice(2);
const [site, out] = args;
if (!site || !out) {
  console.log('usage: node web/fps.mjs SITE_DIR OUT_DIR [--seconds S] [--runs N] [--ratio R] [--width W --height H]');
  process.exit(2);
}
const option = (name, fallback) => {
  const i = args.indexOf(`--${name}`);
  const v = i >= 0 ? Number(args[i + 1]) : fallback;
  if (!(v > 0)) { console.log(`--${name} takes a positive number`); process.exit(2); }
  return v;
};
const seconds = option('seconds', 5);
const count = option('runs', 3);
const view = { width: option('width', phone.width), height: option('height', phone.height),
               ratio: option('ratio', phone.ratio) };
mkdirSync(out, { recursive: true });
setTimeout(() => { console.log('the frame-rate report ran over five minutes'); process.exit(1); }, 300000).unref();

// Before the page's own scripts: every animation-frame callback is timed, so the report can
// tell the game's own work on the main thread from the time the browser takes to show a frame.
const timer = `(() => {
  const raf = window.punchlineRawFrame = window.requestAnimationFrame.bind(window);
  window.punchlineFrameWork = [];
  window.requestAnimationFrame = (callback) => raf((now) => {
    const start = performance.now();
    try { callback(now); } finally { window.punchlineFrameWork.push(performance.now() - start); }
  });
})();`;

// Frames over `ms` of the tab: count, intervals and the game's callback times in that window
// (the counter asks for frames past the timer, so only the game's callbacks are timed).
function measure(tab, ms) {
  return tab.eval(`new Promise((done) => {
    const intervals = []; let last = 0; const start = performance.now();
    const work = window.punchlineFrameWork; const workFrom = work.length;
    const count = (now) => {
      if (last) intervals.push(now - last);
      last = now;
      if (now - start < ${ms}) punchlineRawFrame(count);
      else done({ intervals, work: work.slice(workFrom), ms: now - start });
    };
    punchlineRawFrame(count);
  })`);
}

// CPU time (ms) Chromium's processes have used so far, by kind, from /proc: the page's renderer
// (the game's own work) and the GPU process, where the software renderer draws on every core
// (its threads' waiting included, so it grows when other work shares the machine).
function cpuTimes(rootPid) {
  const info = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      info.set(Number(name), { ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]),
                               cmd: readFileSync(`/proc/${name}/cmdline`, 'utf8') });
    } catch { /* gone meanwhile */ }
  }
  const ours = (pid) => { for (let p = pid; p > 1; p = info.get(p)?.ppid ?? 0) if (p === rootPid) return true; return false; };
  const ms = { gpu: 0, renderer: 0, other: 0 };
  for (const [pid, p] of info) {
    if (!ours(pid)) continue;
    const kind = p.cmd.includes('--type=gpu-process') ? 'gpu' : p.cmd.includes('--type=renderer') ? 'renderer' : 'other';
    ms[kind] += p.ticks * 10;  // USER_HZ is 100 on Linux
  }
  return ms;
}

function quantile(values, q) {
  if (!values.length) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

function summary(name, m, cpu) {
  const frames = m.intervals.length;
  const perFrame = m.work;
  const cpuPerFrame = (kind) => Number((cpu[kind] / Math.max(frames, 1)).toFixed(1));
  return { name, fps: Number((frames * 1000 / m.ms).toFixed(1)), frames, ms: Math.round(m.ms),
           medianIntervalMs: Number(quantile(m.intervals, 0.5).toFixed(1)),
           p90IntervalMs: Number(quantile(m.intervals, 0.9).toFixed(1)),
           medianGameMs: Number(quantile(perFrame, 0.5).toFixed(1)),
           p90GameMs: Number(quantile(perFrame, 0.9).toFixed(1)),
           gpuProcessCpuMsPerFrame: cpuPerFrame('gpu'), rendererCpuMsPerFrame: cpuPerFrame('renderer') };
}

// One window: the frames and the CPU time Chromium spent on them.
async function timeWindow(tab, name, ms) {
  const before = cpuTimes(tab.browser.proc.pid);
  const m = await measure(tab, ms);
  const after = cpuTimes(tab.browser.proc.pid);
  return summary(name, m, { gpu: after.gpu - before.gpu, renderer: after.renderer - before.renderer });
}

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = new Browser();
const runs = [];
let failed = null;
const line = (r) => `  ${r.name.padEnd(30)} ${String(r.fps).padStart(5)}   ` +
  `${`${r.medianIntervalMs} / ${r.p90IntervalMs}`.padStart(22)}   ` +
  `${`${r.medianGameMs} / ${r.p90GameMs}`.padStart(27)}   ` +
  `${String(r.gpuProcessCpuMsPerFrame).padStart(16)}, ${r.rendererCpuMsPerFrame}`;
try {
  const tab = await Tab.open(browser, 'fps', url, out);
  await tab.call('Emulation.setDeviceMetricsOverride',
                 { width: view.width, height: view.height, deviceScaleFactor: view.ratio, mobile: true });
  tab.size = { width: view.width, height: view.height };
  await tab.call('Page.addScriptToEvaluateOnNewDocument', { source: timer });
  let screen = '', gl = '';
  for (let run = 1; run <= count; ++run) {
    // Each visit is a first one: a fresh store, so the same level 1 and the same start screen.
    await tab.call('Storage.clearDataForOrigin', { origin: url.slice(0, -1), storageTypes: 'all' });
    const from = await tab.load();
    await tab.waitForLine(/^play: tap to start/, 60000, from);
    screen = (await tab.waitForLine(/^play: screen \d+x\d+$/, 10000, from)).text.slice(13);
    gl = await tab.eval(`(() => { const c = document.createElement('canvas').getContext('webgl2');
      const d = c && c.getExtension('WEBGL_debug_renderer_info');
      return d ? c.getParameter(d.UNMASKED_RENDERER_WEBGL) : 'unknown'; })()`);
    if (run === 1) {
      console.log(`frame rate at ${view.width} x ${view.height} x ${view.ratio} (the game draws ${screen}), ` +
                  `${seconds} s a window, renderer: ${gl}`);
      console.log('  window                           fps   interval median/p90 ms   game callback median/p90 ms' +
                  '   CPU ms a frame: GPU process, page');
    }
    await sleep(1000);  // past the first frames' uploads
    const start = await timeWindow(tab, `tap-to-start screen${count > 1 ? ` #${run}` : ''}`, seconds * 1000);
    console.log(line(start));
    await tab.screenshot('fps_start.png');

    const beforeTap = tab.log.length;
    await tab.tap();
    await tab.waitForLine(/^play: level started/, 5000, beforeTap);
    await sleep(500);
    const beforeRun = tab.log.length;
    const running = await timeWindow(tab, `run (level 1 after a tap)${count > 1 ? ` #${run}` : ''}`, seconds * 1000);
    running.lines = tab.lines(/^play: (player x|coins)/, beforeRun).length;
    console.log(line(running));
    await tab.screenshot('fps_run.png');
    runs.push({ start, run: running });
  }
  if (count > 1) {
    const median = (key) => quantile(runs.map((r) => r[key].fps), 0.5);
    console.log(`  median of ${count} visits: tap-to-start screen ${median('start')} fps, run ${median('run')} fps`);
  }
  writeFileSync(join(out, 'fps.json'),
                JSON.stringify({ view, screen, renderer: gl, seconds, runs }, null, 2) + '\n');
} catch (e) {
  failed = e.message;
  console.log(`the frame-rate report could not finish: ${e.message}`);
} finally {
  await browser.close();
  server.close();
}
process.exit(failed ? 1 : 0);
