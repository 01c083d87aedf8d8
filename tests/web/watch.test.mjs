// Watching a game on the page: the controls under the picture move through
// a game made natively, each paused picture is the native replay to the
// check point the page names, and "Take over" makes the game the player's,
// kept as a new game that replays natively to the page's end.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import {
  binary, download, ended, fixtures, loadedPlay, pageDifference, readPng, recordedKeys, running,
  runNative, scratch, start,
} from './browser.mjs';

let web;
let files;
let shared;  // the loaded game's link, made natively: "#g=..."

before(async () => {
  files = scratch();
  web = await start();
  const link = execFileSync(binary, ['--link', join(fixtures, 'loaded_play.replay'), '--site', web.url],
    { encoding: 'utf8' }).trim();
  shared = link.slice(link.indexOf('#g='));
});

after(async () => {
  await web.close();
  files.remove();
});

const statusText = (page) => page.locator('#status').textContent();

// The check point a paused game shows, once the status names one other
// than before.
async function pausedAt(page, before = 0) {
  await page.waitForFunction((prev) => {
    const m = /(?:paused|the end) at check point (\d+)$/.exec(document.getElementById('status').textContent);
    return m && Number(m[1]) !== prev;
  }, before);
  return Number(/check point (\d+)$/.exec(await statusText(page))[1]);
}

// "Save picture" gives the page that the native replay limited to the
// check point ends on.
async function pictureIsTheNativeReplayTo(page, checkPoint) {
  const picture = await download(page, 'Save picture', files.folder);
  const expected = runNative(files.folder, { replay: loadedPlay, until: checkPoint });
  assert.equal(pageDifference(expected.page, readPng(picture.bytes)), '', `at check point ${checkPoint}`);
}

// Drags "Position" from where it is to a fraction of the whole game, by mouse.
async function dragPosition(page, fraction) {
  const range = page.getByRole('slider', { name: 'Position' });
  const box = await range.boundingBox();
  const y = box.y + box.height / 2;
  const value = await range.evaluate((r) => Number(r.value) / Number(r.max));
  await page.mouse.move(box.x + box.width * value, y);
  await page.mouse.down();
  for (let step = 1; step <= 5; step++) {
    await page.mouse.move(box.x + box.width * (value + (fraction - value) * step / 5), y);
    await page.waitForTimeout(50);
  }
  await page.mouse.up();
}

const seconds = (clock) => Number(clock.split(':')[0]) * 60 + Number(clock.split(':')[1]);

test('a shared game is watched with the controls, and paused anywhere "Save picture" is the native replay to the check point shown', async () => {
  const page = await web.newPage(shared);
  await running(page);
  const controls = page.getByRole('group', { name: 'Watching' });
  assert.equal(await controls.isVisible(), true);
  assert.match(await page.locator('#watch-time').textContent(), /^0:\d\d \/ 0:22$/);
  assert.match(await statusText(page), /^Watching a shared game$/);

  // Paused by the keyboard while it plays.
  await page.waitForTimeout(1500);
  await page.keyboard.press('Space');
  let at = await pausedAt(page);
  assert.equal(await page.getByRole('button', { name: 'Play', exact: true }).isVisible(), true);
  await pictureIsTheNativeReplayTo(page, at);

  // "Position" dragged to the middle: the picture follows, still paused.
  await dragPosition(page, 0.5);
  at = await pausedAt(page, at);
  const [shown] = (await page.locator('#watch-time').textContent()).split(' / ');
  assert.ok(Math.abs(seconds(shown) - 11) <= 2, `at ${shown} after a drag to the middle`);
  await pictureIsTheNativeReplayTo(page, at);

  // Five seconds back by the keyboard.
  await page.keyboard.press('ArrowLeft');
  at = await pausedAt(page, at);
  await pictureIsTheNativeReplayTo(page, at);

  // Played on at eight times the pace, then paused by the button.
  await page.getByRole('combobox', { name: 'Speed' }).selectOption('8x');
  await page.getByRole('button', { name: 'Play', exact: true }).click();
  await page.waitForTimeout(600);
  await page.getByRole('button', { name: 'Pause', exact: true }).click();
  at = await pausedAt(page, at);
  await pictureIsTheNativeReplayTo(page, at);

  // Played to the end: the game's last page, and what an ended game offers.
  await page.keyboard.press('Space');
  await page.keyboard.press('End');
  await page.waitForFunction(() => / the end at check point \d+$/.test(document.getElementById('status').textContent));
  at = await pausedAt(page, at);
  assert.equal(at, 20360);
  assert.equal(await page.locator('#watch-time').textContent(), '0:22 / 0:22');
  await ended(page, 10000);
  assert.equal(await page.getByRole('button', { name: 'Play again', exact: true }).isVisible(), true);
  await pictureIsTheNativeReplayTo(page, at);
  // Back from the end, it is no longer offered as ended.
  await page.keyboard.press('Home');
  await pausedAt(page, at);
  assert.equal(await page.locator('#ending').isVisible(), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('"Take over" gives the player the game at the moment shown, kept as a new game that replays natively to the page\'s end', async () => {
  const page = await web.newPage();
  await running(page);
  await page.evaluate(() => {
    for (const key of Object.keys(localStorage)) if (key.startsWith('kelvomar.game')) localStorage.removeItem(key);
  });
  await page.goto(web.url + shared);
  await running(page);
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Space');
  const at = await pausedAt(page);
  await page.getByRole('button', { name: 'Take over', exact: true }).click();
  await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Taken over'));
  assert.equal(await page.getByRole('group', { name: 'Watching' }).isVisible(), false);
  for (const key of ['F10', 'ArrowUp', 'F10']) {
    await page.keyboard.press(key);
    await page.waitForTimeout(150);
  }
  await page.keyboard.press('F5');
  await ended(page, 20000);
  const summary = await page.locator('#summary').textContent();
  const picture = await download(page, 'Save picture', files.folder);

  // Kept as one new game: the watched presses up to the moment taken, then the player's.
  const kept = await page.evaluate(() => {
    const index = JSON.parse(localStorage.getItem('kelvomar.games'));
    return { games: index.length, ended: index[0].ended, text: localStorage.getItem(`kelvomar.game.${index[0].id}`) };
  });
  assert.equal(kept.games, 1);
  assert.equal(kept.ended, true);
  const presses = (text) => text.split('\n').filter((l) => /^\d+ /.test(l));
  const watched = presses(loadedPlay).filter((l) => Number(l.split(' ')[0]) <= at);
  const keptPresses = presses(kept.text);
  assert.deepEqual(keptPresses.slice(0, watched.length), watched);
  assert.deepEqual(recordedKeys(keptPresses.slice(watched.length).join('\n')), ['F10', 'Up', 'F10', 'F5']);
  assert.ok(Number(keptPresses[watched.length].split(' ')[0]) > at);

  // Replayed natively: the page's summary and its last page.
  writeFileSync(join(files.folder, 'taken.txt'), kept.text);
  const verified = execFileSync(binary, ['--verify', join(files.folder, 'taken.txt')], { encoding: 'utf8' }).trim();
  const v = /^score (\d+) submarines (\d+) checkpoints \d+ seconds (\d+)\.\d end F5 page ([0-9a-f]{64})$/.exec(verified);
  assert.ok(v, verified);
  const m = /^Score (\d+), (\d+) submarines?, (\d+):(\d\d)$/.exec(summary);
  assert.ok(m, summary);
  assert.deepEqual([m[1], m[2], Number(m[3]) * 60 + Number(m[4])], [v[1], v[2], Number(v[3])]);
  assert.equal(createHash('sha256').update(readPng(picture.bytes).bits).digest('hex'), v[4]);
  assert.deepEqual(page.errors, []);
  await page.close();
});
