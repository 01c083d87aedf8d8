// Games as links and games resumed on the page: a link made natively plays
// on the page as natively, "Share" gives the link the native program
// verifies to the page's summary, bad links are messages, and a game cut off
// by a reload resumes exactly.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';

import {
  binary, download, ended, loadedPlay, pageDifference, readPng, recordedKeys, running, runNative,
  useSite,
} from './browser.mjs';

let web;
let files;

useSite((w, f) => { web = w; files = f; });

// The native program's one-line answer.
function native(...args) {
  return execFileSync(binary, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] }).trim();
}

const afterTag = (link) => link.slice(link.indexOf('#g=') + 3);
const lastCheckPoint = (script) =>
  Math.max(...script.split('\n').filter((l) => /^\d+ /.test(l)).map((l) => Number(l.split(' ')[0])));

async function sharedLink(page, name) {
  await page.getByRole('button', { name, exact: true }).click();
  const field = page.getByRole('textbox', { name: 'Link' });
  await field.waitFor();
  return field.inputValue();
}

test('a link made natively plays on the page to the native replay\'s page, and shares back the same', async () => {
  writeFileSync(join(files.folder, 'loaded.replay'), loadedPlay);
  const link = native('--link', join(files.folder, 'loaded.replay'), '--site', web.url);
  assert.ok(link.startsWith(`${web.url}#g=`), link);
  const page = await web.browser.newPage();
  await page.goto(link);
  await running(page);
  await page.keyboard.press('End');  // watched: straight to its end
  await ended(page, 60000);
  assert.match(await page.locator('#status').textContent(), /the end/);
  // Its summary, as the native program verifies the link.
  const [, score, subs, seconds] = native('--verify', link).match(/^score (\d+) submarines (\d+) checkpoints \d+ seconds (\d+)/);
  const clock = `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}`;
  await page.waitForFunction(() => document.getElementById('summary').textContent !== '');
  assert.match(await page.locator('#summary').textContent(),
    new RegExp(`^Score ${score}, ${subs} submarines?, ${clock}$`));
  const picture = await download(page, 'Save picture', files.folder);
  const expected = runNative(files.folder, { replay: loadedPlay, until: lastCheckPoint(loadedPlay) });
  assert.equal(pageDifference(expected.page, readPng(picture.bytes)), '');
  // Shared again from the page: the same presses, the same link.
  assert.equal(afterTag(await sharedLink(page, 'Share this game')), afterTag(link));
  // Saved as a recording: a script of the same presses, the same game.
  const saved = await download(page, 'Save recording', files.folder);
  assert.deepEqual(recordedKeys(saved.bytes.toString()), recordedKeys(loadedPlay));
  const savedPath = join(files.folder, saved.name);
  assert.equal(native('--verify', savedPath), native('--verify', link));
  await page.close();
});

test('"Share" after a played game gives a link the native program verifies to the page\'s summary', async () => {
  const page = await web.newPage('?speed=8');
  await running(page);
  await page.keyboard.press('n');
  await page.waitForTimeout(2500);
  for (let i = 0; i < 4; i++) {
    await page.keyboard.press('F10');
    await page.waitForTimeout(200);
  }
  // In play, the game so far.
  const soFar = native('--verify', await sharedLink(page, 'Share'));
  assert.match(soFar, / end cut page /);
  await page.keyboard.press('F5');
  await ended(page, 20000);
  const summary = await page.locator('#summary').textContent();
  const m = /^Score (\d+), (\d+) submarines?, (\d+):(\d\d)$/.exec(summary);
  assert.ok(m, summary);
  const link = await sharedLink(page, 'Share this game');
  assert.ok(link.startsWith(`${web.url}#g=`), link);
  const verified = native('--verify', link);
  const v = /^score (\d+) submarines (\d+) checkpoints \d+ seconds (\d+)\.\d end F5 page [0-9a-f]{64}$/.exec(verified);
  assert.ok(v, verified);
  assert.deepEqual([v[1], v[2], Number(v[3])], [m[1], m[2], Number(m[3]) * 60 + Number(m[4])]);
  // The same link from the list of kept games and from the bar.
  assert.equal(await sharedLink(page, 'Share'), link);
  await page.close();
});

describe('a bad link is a message on the page, and nothing runs', () => {
  const cases = [
    { what: 'a bad character', hash: '#g=1AB*C' },
    { what: 'an unknown tag', hash: '#g=9AAAA' },
    { what: 'a truncated press', hash: '#g=1gA' },
    { what: 'nothing after the tag', hash: '#g=' },
  ];
  for (const c of cases) {
    test(c.what, async () => {
      const page = await web.newPage(c.hash);
      await ended(page, 20000);
      const message = await page.locator('#message').textContent();
      assert.match(message, /link/i);
      assert.equal(message.split('\n').length, 1, message);
      assert.equal(await page.locator('#picture').isVisible(), false);
      // The native program says the same of it.
      assert.throws(() => native('--verify', c.hash), (e) => e.status === 2);
      await page.close();
    });
  }
});

test('a reload in the middle of play offers "Resume", which goes on exactly where the game was', async () => {
  const page = await web.newPage('?speed=8');
  await running(page);
  await page.evaluate(() => {
    for (const key of Object.keys(localStorage)) if (key.startsWith('kelvomar.game')) localStorage.removeItem(key);
  });
  await page.reload();
  await running(page);
  assert.equal(await page.getByRole('button', { name: 'Resume', exact: true }).isVisible(), false);
  await page.keyboard.press('n');
  await page.waitForTimeout(2500);
  await page.keyboard.press('F10');
  await page.waitForTimeout(1000);
  // Reloaded, with a limit, so that the resumed game stops at a known page.
  const keptBefore = await page.evaluate(() => {
    const [entry] = JSON.parse(localStorage.getItem('kelvomar.games'));
    return localStorage.getItem(`kelvomar.game.${entry.id}`);
  });
  writeFileSync(join(files.folder, 'before.txt'), keptBefore);
  const playedTo = Number(native('--verify', join(files.folder, 'before.txt')).split(' ')[5]);
  assert.ok(playedTo > lastCheckPoint(keptBefore), `kept to ${playedTo}`);
  const until = playedTo + 3000;
  await page.goto(`${web.url}?speed=8&until=${until}`);
  await running(page);
  const resume = page.getByRole('button', { name: 'Resume', exact: true });
  await resume.waitFor();
  await resume.click();
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Resumed'));
  await page.keyboard.press('F10');
  await ended(page, 60000);
  const picture = await download(page, 'Save picture', files.folder);
  // Kept as one game, with every press before and after the reload.
  const kept = await page.evaluate(() => {
    const index = JSON.parse(localStorage.getItem('kelvomar.games'));
    return { games: index.length, text: localStorage.getItem(`kelvomar.game.${index[0].id}`) };
  });
  assert.equal(kept.games, 1);
  const presses = (text) => text.split('\n').filter((l) => /^\d+ (?!Quit)/.test(l));
  assert.deepEqual(presses(kept.text).slice(0, 2), presses(keptBefore));
  assert.equal(presses(kept.text).length, 3, kept.text);
  const expected = runNative(files.folder, { replay: kept.text, until });
  assert.equal(pageDifference(expected.page, readPng(picture.bytes)), '');
  await page.close();
});
