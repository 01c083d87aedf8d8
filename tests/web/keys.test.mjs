// Which keys are the game's on the page and which stay the browser's.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { test } from 'node:test';

import { binary, download, fixtures, recordedKeys, running, useSite } from './browser.mjs';

let web;
let files;

useSite((w, f) => { web = w; files = f; });

// A page that notes, for each key press, whether the page took it from the
// browser; the note then keeps the browser itself from acting on the key
// (Tab aside), so that the test's browser is not reloaded, zoomed or printed
// from.
async function watchedPage(query) {
  const page = await web.browser.newPage();
  await page.addInitScript(() => {
    window.keys = [];
    window.addEventListener('keydown', (e) => {
      window.keys.push({ key: e.key, taken: e.defaultPrevented });
      if (e.key !== 'Tab') e.preventDefault();
    });
  });
  await page.goto(web.url + query);
  await running(page);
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

test('keys pressed while the page loads all reach the game, in order, and F5 does not reload', async () => {
  const page = await web.browser.newPage();
  await page.addInitScript(() => {
    sessionStorage.setItem('loads', String(Number(sessionStorage.getItem('loads') || 0) + 1));
  });
  // The program arrives late, as on a slow network: every key below is
  // pressed while the page is still loading.
  await page.route('**/kelvomar.wasm', async (route) => {
    await new Promise((done) => setTimeout(done, 500));
    await route.continue();
  });
  // Navigation counts from the moment the new page is there to take a key:
  // its document has begun (before that, a key has no page to go to).
  await page.goto(`${web.url}?speed=4`, { waitUntil: 'commit' });
  await page.waitForFunction(() => document.head !== null, null, { polling: 1 });
  const navigated = Date.now();
  const timed = [[0, 'n'], [20, 'F10'], [50, 'ArrowUp'], [100, 'ArrowDown'], [120, 'F5']];
  for (const [ms, key] of timed) {
    await page.waitForTimeout(Math.max(0, navigated + ms - Date.now()));
    await page.keyboard.press(key);
  }
  await running(page);
  await page.waitForTimeout(1000);
  const recording = (await download(page, 'Save recording', files.folder)).bytes.toString();
  assert.deepEqual(recordedKeys(recording), ['n', 'F10', 'Up', 'Down', 'F5']);
  assert.equal(await page.evaluate(() => sessionStorage.getItem('loads')), '1', 'the page was reloaded');
  await page.close();
});

test('after a click on a button or the palette, the game\'s keys reach the game; Escape gives them back; Tab moves', async () => {
  const page = await watchedPage('?speed=4');
  await page.keyboard.press('n');
  await page.waitForTimeout(3000);
  const controls = ['Full screen', 'Save picture', 'Sound off', 'Sound on'];
  const expected = ['n'];
  for (const name of controls) {
    await page.getByRole('button', { name, exact: true }).click();
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('F10');
    expected.push('Up', 'F10');
  }
  // The list opened by a click and closed on the same palette: no change.
  await page.locator('#palette').click();
  await page.keyboard.press('Enter');
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('F10');
  expected.push('Up', 'F10');
  // Tab reaches a control, which then takes the cursor keys; Escape gives
  // the keyboard back to the game.
  await page.keyboard.press('Tab');
  assert.notEqual(await page.evaluate(() => document.activeElement.tagName), 'BODY');
  await page.keyboard.press('Escape');
  await page.keyboard.press('ArrowDown');
  expected.push('Escape', 'Down');
  await page.waitForTimeout(500);
  const recording = (await download(page, 'Save recording', files.folder)).bytes.toString();
  assert.deepEqual(recordedKeys(recording), expected);
  await page.close();
});

test('after a click on each watching control, Up and F10 reach the game, not the control; once taken over, they are its presses', async () => {
  const link = execFileSync(binary, ['--link', join(fixtures, 'loaded_play.replay')], { encoding: 'utf8' }).trim();
  const page = await watchedPage(link.slice(link.indexOf('#g=')));
  const clicks = {
    Pause: () => page.getByRole('button', { name: 'Pause', exact: true }).click(),
    Play: () => page.getByRole('button', { name: 'Play', exact: true }).click(),
    // The list opened by a click and closed on the same speed: no change.
    Speed: async () => {
      await page.getByRole('combobox', { name: 'Speed' }).click();
      await page.keyboard.press('Enter');
    },
    Position: () => page.getByRole('slider', { name: 'Position' }).click(),
  };
  for (const [name, click] of Object.entries(clicks)) {
    await click();
    await page.evaluate(() => { window.keys = []; });
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('F10');
    assert.deepEqual(await page.evaluate(() => window.keys),
      [{ key: 'ArrowUp', taken: true }, { key: 'F10', taken: true }], `after "${name}"`);
    assert.equal(await page.evaluate(() => document.activeElement.tagName), 'BODY', `after "${name}"`);
  }
  assert.equal(await page.getByRole('combobox', { name: 'Speed' }).inputValue(), '1');
  // Taken over by a click: from there the keys are the game's.
  await page.getByRole('button', { name: 'Take over', exact: true }).click();
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Taken over'));
  await page.keyboard.press('ArrowUp');
  await page.keyboard.press('F10');
  await page.waitForTimeout(500);
  const recording = (await download(page, 'Save recording', files.folder)).bytes.toString();
  assert.deepEqual(recordedKeys(recording).slice(-2), ['Up', 'F10']);
  await page.close();
});
