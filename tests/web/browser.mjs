// What the browser tests share: the built site on a local server, Debian's
// Chromium driven by playwright-core, the native program to compare with,
// and a reader for the PNG files both write.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';

import { serve } from '../../web/serve.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const site = process.env.KELVOMAR_SITE || join(root, 'build-web/site');
export const binary = process.env.KELVOMAR_BINARY || join(root, 'build/kelvomar');
export const fixtures = join(root, 'tests/fixtures');

const CHROMIUM = process.env.KELVOMAR_CHROMIUM || '/usr/bin/chromium';
const CHROMIUM_FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  // Sound starts with the first key press, as on a real page; headless
  // Chromium has no speakers but plays to none.
  '--autoplay-policy=user-gesture-required',
];

// A scratch folder, removed by the returned function.
export function scratch() {
  const folder = mkdtempSync(join(tmpdir(), 'kelvomar-web-'));
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// The site (or another root folder, with the page at path in it) on a local
// server, with extra files (url path -> text), and a fresh Chromium. The
// page's service worker runs only where asked for (offlineWorker): anywhere
// else it would serve the site's files itself, past the tests' own routes.
// Returns { url, browser, newPage, stopServer, close }.
export async function start({ extra = new Map(), root = site, path = '', offlineWorker = false } = {}) {
  const server = await serve(root, { extra });
  const profile = scratch();
  const browser = await chromium.launchPersistentContext(profile.folder, {
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_FLAGS,
    acceptDownloads: true,
    serviceWorkers: offlineWorker ? 'allow' : 'block',
    viewport: { width: 1000, height: 720 },
  });
  const url = server.url + path;
  return {
    url,
    browser,
    async newPage(query = '') {
      const page = withErrors(await browser.newPage());
      await page.goto(url + query);
      return page;
    },
    // No network from here on: the server is gone.
    stopServer: () => server.close(),
    async close() {
      await browser.close();
      await server.close();
      profile.remove();
    },
  };
}

// For a test file: the site, started as start(options) does, and a scratch
// folder, from before its first test to after its last; take is handed both
// once they are there.
export function useSite(take, options = {}) {
  let web;
  let files;
  before(async () => {
    files = scratch();
    web = await start(options);
    take(web, files);
  });
  after(async () => {
    await web?.close();
    files.remove();
  });
}

// The page's uncaught errors, gathered in page.errors.
function withErrors(page) {
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  return page;
}

// The site on a local server and a Chromium whose pages are each a device
// of their own (viewport, touch, a phone's browser; options as Playwright's
// newContext takes them), each with its own storage. Returns { url,
// newDevice(options), close }; newDevice gives a blank page.
export async function startDevices() {
  const server = await serve(site);
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS });
  return {
    url: server.url,
    async newDevice(options) {
      const context = await browser.newContext({ acceptDownloads: true, ...options });
      return withErrors(await context.newPage());
    },
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// The program is running once it has drawn its first frame.
export function running(page) {
  return page.waitForFunction(() => document.getElementById('picture').width > 0);
}

// The keys of a recording, in order.
export function recordedKeys(text) {
  return text.split('\n').filter((l) => /^\d+ /.test(l)).map((l) => l.split(' ')[1]);
}

// Waits until the program has ended (or failed) on the page.
export async function ended(page, timeout = 120000) {
  await page.waitForFunction(hasEnded, null, { timeout });
}

// Whether the program has ended (or failed), in the page.
export function hasEnded() {
  const ending = document.getElementById('ending');
  return (ending && !ending.hidden) || document.body.classList.contains('failed');
}

// Clicks a button that downloads, and returns the file's bytes and name.
export function download(page, label, folder) {
  return downloadBy(page, page.getByRole('button', { name: label, exact: true }), folder);
}

// As download, by a button the test has found.
export async function downloadBy(page, button, folder) {
  const [file] = await Promise.all([page.waitForEvent('download'), button.click()]);
  const path = join(folder, file.suggestedFilename());
  await file.saveAs(path);
  return { name: file.suggestedFilename(), bytes: readFileSync(path) };
}

// The native program, headless; returns its trace's lines and its page.
export function runNative(folder, { replay = '', until }) {
  const args = ['--headless', '--until', String(until), '--screenshot', join(folder, 'native.png'),
    '--trace', join(folder, 'native.trace')];
  if (replay) {
    writeFileSync(join(folder, 'native.replay'), replay);
    args.push('--replay', join(folder, 'native.replay'));
  }
  execFileSync(binary, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  return {
    trace: readFileSync(join(folder, 'native.trace'), 'utf8').split('\n').filter((l) => l),
    page: readPng(readFileSync(join(folder, 'native.png'))),
  };
}

// A 1-bit grey PNG as the page's own bytes: 200 rows of 80.
export function readPng(bytes) {
  const signature = '89504e470d0a1a0a';
  if (bytes.subarray(0, 8).toString('hex') !== signature) throw new Error('not a PNG');
  let offset = 8;
  let width = 0;
  let height = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 1 || body[9] !== 0 || body[12] !== 0) throw new Error('not a 1-bit grey PNG');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = Math.ceil(width / 8);
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x > 0 ? out[y * stride + x - 1] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x > 0 && y > 0 ? out[(y - 1) * stride + x - 1] : 0;
      const p = a + b - c;
      const pa = Math.abs(p - a);
      const pb = Math.abs(p - b);
      const pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1,
        pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[y * stride + x] = (line[x] + predictor) & 0xff;
    }
  }
  return { width, height, bits: out };
}

// Where two pages differ, as a short text ("" when they are the same).
export function pageDifference(expected, actual) {
  if (expected.width !== actual.width || expected.height !== actual.height) {
    return `size ${actual.width} x ${actual.height}, expected ${expected.width} x ${expected.height}`;
  }
  let differing = 0;
  let first = '';
  for (let i = 0; i < expected.bits.length; i++) {
    if (expected.bits[i] !== actual.bits[i]) {
      differing += 1;
      if (!first) first = `row ${Math.floor(i / 80)}, byte ${i % 80}`;
    }
  }
  return differing === 0 ? '' : `${differing} bytes differ, the first at ${first}`;
}

export const loadedPlay = readFileSync(join(fixtures, 'loaded_play.replay'), 'utf8');
