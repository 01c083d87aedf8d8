// The page as an installable app: its manifest and icon, and its service
// worker, which keeps the site for visits with no network. Served from a
// sub-path, as a web site would serve it, from a copy of the site that the
// last test rebuilds.
import assert from 'node:assert/strict';
import { cpSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  download, ended, loadedPlay, pageDifference, readPng, running, runNative, scratch, site, start,
} from './browser.mjs';

const PATH = 'games/kelvomar/';
let files;
let web;
let copy;

before(async () => {
  files = scratch();
  copy = join(files.folder, 'root');
  cpSync(site, join(copy, PATH), { recursive: true });
  web = await start({
    root: copy, path: PATH, offlineWorker: true,
    extra: new Map([[`/${PATH}scripts/loaded.replay`, loadedPlay]]),
  });
});

after(async () => {
  await web.close();
  files.remove();
});

// Once the service worker has taken the page over, the site is kept.
function kept(page) {
  return page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
}

test('the manifest is valid, the page can be installed and its icon loads', async () => {
  const page = await web.newPage('?speed=max&until=60');
  await kept(page);
  const cdp = await web.browser.newCDPSession(page);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  assert.equal(manifest.url, `${web.url}manifest.webmanifest`);
  const data = JSON.parse(manifest.data);
  assert.equal(data.display, 'standalone');
  assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
  for (const icon of data.icons) {
    const size = await page.evaluate((src) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve([image.naturalWidth, image.naturalHeight]);
      image.onerror = () => resolve([0, 0]);
      image.src = src;
    }), new URL(icon.src, manifest.url).href);
    assert.ok(size[0] >= 144 && size[0] === size[1], `${icon.src}: ${size}`);
  }
  await page.close();
});

test('after one visit the page starts with no network, and a replay gives the same page', async () => {
  const query = '?speed=max&until=5000&replay=scripts/loaded.replay';
  const page = await web.newPage(query);
  await ended(page);
  await kept(page);
  // Played again, the replay script comes through the service worker, which
  // keeps it too.
  await page.getByRole('button', { name: 'Play again', exact: true }).click();
  await ended(page);
  await web.stopServer();

  await page.reload();
  await ended(page);
  const saved = await download(page, 'Save picture', files.folder);
  const native = runNative(files.folder, { replay: loadedPlay, until: 5000 });
  assert.equal(pageDifference(native.page, readPng(saved.bytes)), '');
  assert.deepEqual(page.errors, []);

  const title = await web.browser.newPage();
  await title.goto(web.url);
  await running(title);
  assert.equal(await title.evaluate(() => document.body.classList.contains('failed')), false);
  await page.close();
  await title.close();
});

test('a new build replaces the kept files of the old one', async () => {
  const next = await start({ root: copy, path: PATH, offlineWorker: true });
  try {
    const page = await next.newPage('?speed=max&until=60');
    await kept(page);
    const names = () => page.evaluate(() => caches.keys());
    const [old] = await names();
    // The next build: another page, and so another version of the worker.
    const worker = join(copy, PATH, 'kelvomar-sw.js');
    writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-next'"));
    writeFileSync(join(copy, PATH, 'index.html'),
      readFileSync(join(copy, PATH, 'index.html'), 'utf8').replace('</body>', '<p id="next-build"></p></body>'));
    await page.reload();
    for (let tries = 0; tries < 100 && (await names())[0] === old; tries++) await page.waitForTimeout(100);
    assert.deepEqual(await names(), [`${old}-next`]);
    await page.reload();
    assert.equal(await page.locator('#next-build').count(), 1);
    await page.close();
  } finally {
    await next.close();
  }
});
