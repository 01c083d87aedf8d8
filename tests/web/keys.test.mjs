// Which keys are the game's on the page and which stay the browser's.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { download, scratch, start } from './browser.mjs';

let web;
let files;

before(async () => {
  files = scratch();
  web = await start();
});

after(async () => {
  await web.close();
  files.remove();
});

// The keys of a recording, in order.
function recordedKeys(text) {
  return text.split('\n').filter((l) => /^\d+ /.test(l)).map((l) => l.split(' ')[1]);
}

// A page that notes, for each key press, whether the page took it from the
// browser; the note then keeps the browser itself from acting on the key,
// so that the test's browser is not reloaded, zoomed or printed from.
async function watchedPage(query) {
  const page = await web.browser.newPage();
  await page.addInitScript(() => {
    window.keys = [];
    window.addEventListener('keydown', (e) => {
      window.keys.push({ key: e.key, taken: e.defaultPrevented });
      e.preventDefault();
    });
  });
  await page.goto(web.url + query);
  await page.waitForFunction(() => document.getElementById('picture').width > 0);
  return page;
}

test('every key the browser needs stays the browser\'s, and the game keeps its own', async () => {
  const page = await watchedPage('?speed=4');
  const browsers = [
    'Control+r', 'Control+f', 'Control+p', 'Control+s', 'Control+Minus', 'Control+Equal',
    'Control+0', 'Alt+ArrowLeft', 'Control+Shift+I', 'Meta+r', 'Meta+ArrowUp', 'Alt+Enter',
    'Control+F10', 'Alt+F5', 'F11', 'F12',
  ];
  const games = ['n', 'ArrowUp', 'F1', 'Control+Pause'];
  for (const key of [...browsers, ...games]) await page.keyboard.press(key);
  await page.waitForTimeout(500);
  const keys = await page.evaluate(() => window.keys.filter((k) => !['Control', 'Alt', 'Shift', 'Meta'].includes(k.key)));
  assert.deepEqual(keys.map((k) => k.taken), [...browsers.map(() => false), ...games.map(() => true)],
    JSON.stringify(keys));
  const recording = (await download(page, 'Save recording', files.folder)).bytes.toString();
  assert.deepEqual(recordedKeys(recording), ['n', 'Up', 'F1', 'Break']);
  await page.close();
});
