// The page's address and its start: whatever the address says, the page
// and the program read the same options and the same replay script, and
// anything that fails while the page starts is one line on the page.
import assert from 'node:assert/strict';
import { symlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { download, ended, pageDifference, readPng, runNative, scratch, site, start } from './browser.mjs';

const titleAnswered = '1 Y\n';  // the title answered: an instruction page
let web;
let files;

// A replay that never ends (a device, a generator): lines of presses for as
// long as anyone reads them. Counts what it sent.
const endlessSent = { bytes: 0 };
function endless(response) {
  response.writeHead(200, { 'Content-Type': 'text/plain' });
  const chunk = Buffer.from('1 Y\n'.repeat(16384));
  const more = () => {
    while (!response.destroyed && response.write(chunk)) endlessSent.bytes += chunk.length;
  };
  response.on('drain', more);
  more();
}

// The site at /sub/ beside a replay script at the root, so that an address
// can name one above the page.
before(async () => {
  files = scratch();
  symlinkSync(site, join(files.folder, 'sub'));
  writeFileSync(join(files.folder, 'above.replay'), titleAnswered);
  web = await start({
    root: files.folder,
    extra: new Map([['/sub/scripts/y.replay', titleAnswered], ['/sub/endless.replay', endless]]),
  });
});

after(async () => {
  await web.close();
  files.remove();
});

// The page's one-line message, once nothing runs.
async function message(page) {
  await ended(page, 20000);
  const text = await page.locator('#message').textContent();
  assert.equal(await page.locator('#picture').isVisible(), false);
  assert.equal(text.split('\n').length, 1, text);
  return text;
}

describe('a replay named by a relative address plays the script the page downloaded', () => {
  const cases = ['./scripts/y.replay', 'scripts/../scripts/y.replay', '../above.replay', '/above.replay'];
  for (const replay of cases) {
    test(replay, async () => {
      const page = await web.newPage(`sub/?speed=max&until=60&replay=${encodeURIComponent(replay)}`);
      await ended(page);
      assert.equal(await page.locator('#status').textContent(), 'The program has ended.');
      const saved = await download(page, 'Save picture', files.folder);
      const native = runNative(files.folder, { replay: titleAnswered, until: 60 });
      assert.equal(pageDifference(native.page, readPng(saved.bytes)), '');
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

describe('an address that downloads no replay script is a message naming it', () => {
  // Each of these names the page itself or a folder: its download is no
  // script, and the program says so in its own words.
  for (const replay of ['.', './', '/', '..', 'scripts/', '/sub/']) {
    test(replay, async () => {
      const page = await web.newPage(`sub/?speed=max&until=60&replay=${encodeURIComponent(replay)}`);
      const text = await message(page);
      assert.ok(text.startsWith(`${replay}:`) || text.includes(`'${replay}'`), text);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

describe('an option given twice is a message, and nothing is fetched', () => {
  const cases = [
    'replay=scripts/y.replay&replay=/dev/stdin',
    'replay=scripts/y.replay&replay=/dev/urandom',
    'replay=scripts/y.replay&replay=//example.com/x',
    'palette=green&palette=amber',
    'mute=1&until=60&mute=0',
  ];
  for (const query of cases) {
    test(query, async () => {
      const page = await web.browser.newPage();
      const fetched = [];
      page.on('request', (r) => {
        if (r.resourceType() === 'fetch' && !r.url().endsWith('.wasm')) fetched.push(r.url());
      });
      await page.goto(`${web.url}sub/?speed=max&${query}`);
      const text = await message(page);
      const name = query.split('=')[0];
      assert.ok(text.startsWith(`${name}: given twice in the address`), text);
      assert.deepEqual(fetched, []);
      await page.close();
    });
  }
});

describe('a page whose program cannot load says so on the page', () => {
  for (const file of ['kelvomar.js', 'kelvomar.wasm']) {
    test(`without ${file}`, async () => {
      const page = await web.browser.newPage();
      await page.route(`**/${file}`, (route) => route.abort());
      await page.goto(`${web.url}sub/`);
      const text = await message(page);
      assert.match(text, /^The program could not be loaded/, text);
      await page.close();
    });
  }
});

test('a replay too large for a script is not downloaded whole, and the program says so', async () => {
  const page = await web.newPage('sub/?speed=max&until=60&replay=endless.replay');
  const text = await message(page);
  assert.equal(text, 'endless.replay: too large for a replay script (over 4 MiB)');
  assert.ok(endlessSent.bytes < 64 * 1024 * 1024, `${endlessSent.bytes} bytes sent`);
  await page.close();
});
