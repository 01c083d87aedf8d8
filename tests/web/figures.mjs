// The web page's figures, measured (not a test): the program's size, the
// time from navigation to the title's first frame, what the browser adds to
// the sound's delay, the browser's processor time while playing at the
// normal pace, and the speed of the unpaced program against the native
// headless one, side by side. Run after scripts/web.sh --build-only and a
// native build:
//   node tests/web/figures.mjs [size|first-frame|sound|cpu|unpaced ...]
// (all of them when none is named).
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { binary, hasEnded, loadedPlay, scratch, site, start } from './browser.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => (bytes / 1024).toFixed(0);
const list = (values, digits = 0) => values.map((v) => v.toFixed(digits)).join(', ');

// Processor time (s) of one thread, from /proc (0 once it is gone).
function threadCpuSeconds(pid, tid = pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    return (Number(fields[11]) + Number(fields[12])) / 100;
  } catch {
    return 0;
  }
}

// The renderers of the browser this script started, by process id.
function renderers() {
  const parents = new Map();
  const found = [];
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
      if (readFileSync(`/proc/${name}/cmdline`, 'utf8').includes('--type=renderer')) found.push(Number(name));
    } catch { /* gone meanwhile */ }
  }
  const ours = (pid) => {
    for (let p = pid; p > 1; p = parents.get(p) || 0) if (p === process.pid) return true;
    return false;
  };
  return found.filter(ours);
}

// Processor time (s) of a process and all below it, from /proc.
function treeCpuSeconds(root) {
  const children = new Map();
  const cpu = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
      cpu.set(Number(name), (Number(fields[11]) + Number(fields[12])) / 100);
    } catch { /* gone meanwhile */ }
  }
  let total = 0;
  const stack = [root];
  while (stack.length) {
    const pid = stack.pop();
    total += cpu.get(pid) || 0;
    stack.push(...(children.get(pid) || []));
  }
  return total;
}

// The loaded play without its end: the game goes on as long as asked.
const endless = loadedPlay.split('\n').filter((l) => !/ (F5|Break|Quit)$/.test(l)).join('\n');

const measures = {
  async size() {
    const size = ['kelvomar.wasm', 'kelvomar.js'].map((f) => statSync(join(site, f)).size);
    return `${kb(size[0])} KB wasm + ${kb(size[1])} KB js = ${kb(size[0] + size[1])} KB`;
  },

  // Navigation to the first frame of the title: the first picture put.
  async 'first-frame'(web) {
    const firsts = [];
    for (let i = 0; i < 7; i++) {
      const page = await web.browser.newPage();
      await page.addInitScript(() => {
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
          if (window.firstFrameMs === undefined) window.firstFrameMs = performance.now();
          return put.apply(this, args);
        };
      });
      await page.goto(web.url);
      await page.waitForFunction(() => window.firstFrameMs !== undefined);
      firsts.push(await page.evaluate(() => window.firstFrameMs));
      await page.close();
    }
    return `median ${median(firsts).toFixed(0)} ms (of ${list(firsts)})`;
  },

  // A tone is scheduled for the moment it is asked for; the browser adds
  // its context's base latency (its own buffering) and output latency (the
  // system's, to the speakers) on top.
  async sound(web) {
    const page = await web.browser.newPage();
    await page.addInitScript(() => {
      const Original = window.AudioContext;
      window.AudioContext = class extends Original {
        constructor(...args) { super(...args); window.audioContext = this; window.audioAsked = args[0]; }
      };
    });
    await page.goto(web.url);
    await page.keyboard.press('Home');
    await page.waitForTimeout(500);
    const latency = await page.evaluate(() => ({
      hint: window.audioAsked && window.audioAsked.latencyHint,
      base: window.audioContext.baseLatency, output: window.audioContext.outputLatency,
      state: window.audioContext.state,
    }));
    await page.close();
    return `latency hint "${latency.hint}", context ${latency.state}; the browser adds ` +
      `base latency ${(latency.base * 1000).toFixed(1)} ms + ` +
      `output latency ${(latency.output * 1000).toFixed(1)} ms`;
  },

  // Processor time of the whole browser (and the test's server) at the
  // normal pace at 1280 x 800: 30 s of the loaded play, then 15 s of an
  // instruction page, a picture that stands still.
  async cpu(web) {
    const share = async (query, seconds) => {
      const page = await web.browser.newPage();
      await page.setViewportSize({ width: 1280, height: 800 });
      await page.goto(web.url + query);
      await page.waitForTimeout(3000);
      const before = treeCpuSeconds(process.pid);
      await page.waitForTimeout(seconds * 1000);
      const used = treeCpuSeconds(process.pid) - before;
      await page.close();
      return `${((used / seconds) * 100).toFixed(1)}%`;
    };
    return `${await share('?replay=endless.replay', 30)} of one core in play, ` +
      `${await share('?replay=instructions.replay', 15)} on a still page`;
  },

  // Unpaced, the same long replay natively and in the page, one after the
  // other, three times: the wall-clock time of each run (the page's from its
  // first frame to its end, so not its loading) and the processor time of
  // the native program and of the page's thread (the renderer's main thread,
  // where the program runs; on a busy machine the steadier of the two).
  async unpaced(web, files) {
    const until = 300000000;
    const script = join(files.folder, 'endless.replay');
    writeFileSync(script, endless);
    const ratios = [];
    const cpuRatios = [];
    let native = [];
    let page = [];
    for (let i = 0; i < 3; i++) {
      // The shell's `times` gives the program's own processor time.
      const nativeStart = process.hrtime.bigint();
      const times = execFileSync('sh', ['-c', '"$@" >/dev/null; times', 'sh', binary,
        '--headless', '--replay', script, '--until', String(until)], { encoding: 'utf8' });
      const nativeS = Number(process.hrtime.bigint() - nativeStart) / 1e9;
      const [user, system] = times.trim().split('\n')[1].split(' ')
        .map((t) => Number(t.slice(0, t.indexOf('m'))) * 60 + Number(t.slice(t.indexOf('m') + 1, -1)));

      const tab = await web.browser.newPage();
      await tab.addInitScript(`window.hasEnded = ${hasEnded}`);
      await tab.addInitScript(() => {
        const put = CanvasRenderingContext2D.prototype.putImageData;
        CanvasRenderingContext2D.prototype.putImageData = function (...args) {
          if (window.runStartMs === undefined) window.runStartMs = performance.now();
          return put.apply(this, args);
        };
        new MutationObserver(() => {
          if (window.runEndMs === undefined && window.hasEnded()) window.runEndMs = performance.now();
        }).observe(document, { attributes: true, subtree: true, attributeFilter: ['hidden', 'class'] });
      });
      await tab.goto(`${web.url}?speed=max&until=${until}&replay=endless.replay`);
      await tab.waitForFunction(() => window.runStartMs !== undefined, null, { polling: 5 });
      // The page's renderer is the one that works meanwhile.
      const cpuBefore = new Map(renderers().map((pid) => [pid, threadCpuSeconds(pid)]));
      await tab.waitForFunction(() => window.runEndMs !== undefined, null, { polling: 5, timeout: 600000 });
      const cpuS = Math.max(...[...cpuBefore].map(([pid, s]) => threadCpuSeconds(pid) - s));
      const webS = await tab.evaluate(() => (window.runEndMs - window.runStartMs) / 1000);
      await tab.close();
      native.push(nativeS);
      page.push(webS);
      ratios.push(nativeS / webS);
      cpuRatios.push((user + system) / cpuS);
    }
    const mps = (s) => (until / s / 1e6).toFixed(0);
    native = median(native);
    page = median(page);
    return `${mps(page)} M check points/s in the page, ${mps(native)} M natively: ` +
      `${(median(ratios) * 100).toFixed(0)}% of native (of ${list(ratios.map((r) => r * 100))}); ` +
      `by processor time ${(median(cpuRatios) * 100).toFixed(0)}% (of ${list(cpuRatios.map((r) => r * 100))})`;
  },
};

const asked = process.argv.slice(2);
for (const name of asked) {
  if (!(name in measures)) {
    console.error(`figures: no figure "${name}"; there are ${Object.keys(measures).join(', ')}`);
    process.exit(2);
  }
}
const web = await start({
  extra: new Map([['/endless.replay', endless], ['/instructions.replay', '1 Y\n']]),
});
const files = scratch();
const loadBefore = readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
try {
  for (const name of asked.length ? asked : Object.keys(measures)) {
    console.log(`${name}: ${await measures[name](web, files)}`);
  }
} finally {
  await web.close();
  files.remove();
}
const loadAfter = readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
console.log(`load: ${loadBefore} before, ${loadAfter} after`);
