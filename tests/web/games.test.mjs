// "Your games" on the page: every game kept in the browser as it is played,
// listed after a reload, watched, saved and deleted.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';

import {
  binary, download, downloadBy, ended, pageDifference, readPng, running, runNative, useSite,
} from './browser.mjs';

let web;
let files;

useSite((w, f) => { web = w; files = f; });

// A page with no kept games, running a new game at the given speed.
async function freshPage(query) {
  const page = await web.newPage(query);
  await page.evaluate(() => {
    for (const key of Object.keys(localStorage)) if (key.startsWith('kelvomar.game')) localStorage.removeItem(key);
  });
  await page.reload();
  await running(page);
  return page;
}

// The kept games' lines as the list shows them, newest first.
async function listed(page) {
  const games = page.locator('#games');
  if ((await games.getAttribute('open')) === null) await games.locator('summary').click();
  return page.locator('#games-list > li > span').allTextContents();
}

// The nth game's button of the list (newest first) whose name starts with label.
const listButton = (page, n, label) =>
  page.locator('#games-list > li').nth(n).getByRole('button', { name: new RegExp(`^${label}`) });

async function downloadFrom(page, button) {
  return (await downloadBy(page, button, files.folder)).bytes.toString();
}

// The title answered, play begun, a charge dropped and the speed changed.
async function play(page) {
  await page.keyboard.press('n');
  await page.waitForTimeout(2500);
  await page.keyboard.press('F10');
  await page.waitForTimeout(300);
  await page.keyboard.press('ArrowUp');
}

test('a game cut off by a reload is kept as it was played, listed after the reload', async () => {
  const page = await freshPage('?speed=8');
  await play(page);
  await page.waitForTimeout(1000);  // kept within half a second
  const recording = (await download(page, 'Save recording', files.folder)).bytes.toString();
  await page.reload();
  await running(page);
  const lines = await listed(page);
  assert.equal(lines.length, 1, lines.join('\n'));
  assert.match(lines[0], /: 3 presses \(not finished\)$/);
  // The same presses; the kept game also says how far it ran.
  const presses = (text) => text.split('\n').filter((l) => /^\d+ /.test(l));
  assert.deepEqual(presses(await downloadFrom(page, listButton(page, 0, 'Save the recording'))), presses(recording));
  // Offered to resume until the new game's first press.
  const resume = page.getByRole('button', { name: 'Resume', exact: true });
  assert.equal(await resume.isVisible(), true);
  await page.keyboard.press('y');
  await page.waitForTimeout(1000);
  assert.equal(await resume.isVisible(), false);
  assert.equal(await page.locator('#status').textContent(), '');
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('"Watch" plays a kept game to where it was kept, exactly as a native replay', async () => {
  const page = await freshPage('?speed=8');
  await play(page);
  await page.waitForTimeout(1000);
  await page.reload();
  await running(page);
  await listed(page);
  const kept = await downloadFrom(page, listButton(page, 0, 'Save the recording'));
  await listButton(page, 0, 'Watch').click();
  assert.match(await page.locator('#status').textContent(), /^Watching the game of /);
  await page.keyboard.press('F5');  // the watched game's presses are its own
  await ended(page, 60000);
  const picture = await download(page, 'Save picture', files.folder);
  // --verify plays it to where it was kept, and names that page's hash.
  writeFileSync(join(files.folder, 'kept.txt'), kept);
  const verified = execFileSync(binary, ['--verify', join(files.folder, 'kept.txt')], { encoding: 'utf8' });
  assert.match(verified, / end cut page /);
  assert.equal(createHash('sha256').update(readPng(picture.bytes).bits).digest('hex'), verified.trim().split(' ').pop());
  // Watching keeps nothing new.
  assert.equal((await listed(page)).length, 1);
  await page.close();
});

test('an ended game is listed as finished; "Delete" forgets a game for good, even one being played', async () => {
  const page = await freshPage('?speed=8');
  await play(page);
  await page.keyboard.press('F5');
  await ended(page, 20000);
  assert.equal(await page.getByRole('button', { name: 'Play again', exact: true }).isVisible(), true);
  const lines = await listed(page);
  assert.equal(lines.length, 1);
  assert.doesNotMatch(lines[0], /not finished/);
  await listButton(page, 0, 'Delete').click();
  assert.deepEqual(await listed(page), []);
  await page.reload();
  await running(page);
  assert.deepEqual(await listed(page), []);
  // The game being played, deleted, is not kept again by its next press.
  await page.keyboard.press('n');
  await page.waitForTimeout(1000);
  assert.equal((await listed(page)).length, 1);
  await listButton(page, 0, 'Delete').click();
  await page.keyboard.press('y');
  await page.waitForTimeout(1000);
  assert.deepEqual(await listed(page), []);
  await page.close();
});

test('the last 100 games are kept, and the page says when older ones are dropped', async () => {
  const page = await freshPage('?speed=8');
  assert.equal(await page.locator('#games-dropped').isVisible(), false);
  await page.evaluate(() => {
    for (let i = 0; i < 100; i++) {
      window.KelvomarGames.update(`${1700000000000 + i * 60000}-old${i}`, { presses: 1, ended: true },
        `# kelvomar\n${i + 1} n\n`);
    }
  });
  await page.reload();
  await running(page);
  assert.equal((await listed(page)).length, 100);
  await page.keyboard.press('n');
  await page.waitForTimeout(1000);
  const lines = await listed(page);
  assert.equal(lines.length, 100);
  assert.match(lines[0], /: 1 press \(not finished\)$/);
  assert.equal(await page.locator('#games-dropped').textContent(),
    '1 older game was dropped: the page keeps the last 100.');
  // The oldest went, the rest stay in order.
  const oldest = await page.evaluate(() => JSON.parse(localStorage.getItem('kelvomar.games'))[0].id);
  assert.equal(oldest, `${1700000000000 + 60000}-old1`);
  await page.close();
});
