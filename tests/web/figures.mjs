// The web page's figures, measured (not a test): the program's size, the
// time from navigation to the title's first frame, the browser's processor
// time while playing at the normal pace, and the speed of the unpaced
// program against the native headless one. Run after scripts/web.sh
// --build-only and a native build:  node tests/web/figures.mjs
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { binary, ended, loadedPlay, scratch, site, start } from './browser.mjs';

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => (bytes / 1024).toFixed(0);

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

const endless = loadedPlay.split('\n').filter((l) => !/ (F5|Break|Quit)$/.test(l)).join('\n');
const web = await start({ extra: new Map([['/endless.replay', endless]]) });
const files = scratch();
const figures = {};
try {
  const size = ['kelvomar.wasm', 'kelvomar.js'].map((f) => statSync(join(site, f)).size);
  figures.size = `${kb(size[0])} KB wasm + ${kb(size[1])} KB js = ${kb(size[0] + size[1])} KB`;

  // Navigation to the first frame of the title: the first picture put.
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
  figures.firstFrame = `median ${median(firsts).toFixed(0)} ms (of ${firsts.map((t) => t.toFixed(0)).join(', ')})`;

  // The sound's delay: a tone is scheduled for the moment it is asked for,
  // and reaches the speakers after the context's own latency.
  {
    const page = await web.browser.newPage();
    await page.addInitScript(() => {
      const Original = window.AudioContext;
      window.AudioContext = class extends Original {
        constructor(...args) { super(...args); window.audioContext = this; }
      };
    });
    await page.goto(web.url);
    await page.keyboard.press('Home');
    await page.waitForTimeout(500);
    const latency = await page.evaluate(() => ({
      base: window.audioContext.baseLatency, output: window.audioContext.outputLatency,
      state: window.audioContext.state,
    }));
    figures.sound = `context ${latency.state}, base latency ${(latency.base * 1000).toFixed(1)} ms, ` +
      `output latency ${(latency.output * 1000).toFixed(1)} ms`;
    await page.close();
  }

  // Processor time while playing at the normal pace: the loaded play, 30 s.
  {
    const page = await web.newPage('?replay=endless.replay');
    await page.waitForTimeout(3000);
    const before = treeCpuSeconds(process.pid);
    const seconds = 30;
    await page.waitForTimeout(seconds * 1000);
    const used = treeCpuSeconds(process.pid) - before;
    figures.cpu = `${((used / seconds) * 100).toFixed(1)}% of one core (Chromium and the test's server)`;
    await page.close();
  }

  // Unpaced: check points per second, the page against the native program.
  {
    const until = 5000000;
    writeFileSync(join(files.folder, 'endless.replay'), endless);
    const nativeStart = process.hrtime.bigint();
    execFileSync(binary, ['--headless', '--replay', join(files.folder, 'endless.replay'),
      '--until', String(until)]);
    const nativeS = Number(process.hrtime.bigint() - nativeStart) / 1e9;
    const page = await web.newPage(`?speed=max&until=${until}&replay=endless.replay`);
    const webStart = await page.evaluate(() => performance.now());
    await ended(page, 600000);
    const webS = (await page.evaluate(() => performance.now()) - webStart) / 1000;
    figures.unpaced = `${(until / webS / 1e6).toFixed(1)} M check points/s in the page, ` +
      `${(until / nativeS / 1e6).toFixed(1)} M natively: ${((nativeS / webS) * 100).toFixed(0)}% of native`;
    await page.close();
  }
} finally {
  await web.close();
  files.remove();
}
figures.load = readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
for (const [name, value] of Object.entries(figures)) console.log(`${name}: ${value}`);
