// The web page in Debian's Chromium: the same program as the native one,
// played with real keys, buttons, downloads and the address's options.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { execFileSync } from 'node:child_process';

import {
  binary, download, ended, loadedPlay, pageDifference, readPng, recordedKeys, runNative, running,
  useSite,
} from './browser.mjs';

const scripts = new Map([
  ['loaded.replay', loadedPlay],
  ['y.replay', '1 Y\n'],
  ['bad.replay', '# fine so far\n31 N\n40 F13\n'],
]);
let web;
let files;

useSite((w, f) => { web = w; files = f; }, {
  extra: new Map([...scripts].map(([name, text]) => [`/scripts/${name}`, text])),
});

describe('the same replay and limit give the same page as natively', () => {
  const cases = [
    { what: 'the title with its rings', script: '', until: 60 },
    { what: 'an instruction page', script: 'y.replay', until: 60 },
    { what: 'play with charges in flight', script: 'loaded.replay', until: 5000 },
    { what: 'an explosion', script: 'loaded.replay', until: 17795 },
  ];
  for (const c of cases) {
    test(c.what, async () => {
      const replay = c.script ? `&replay=scripts/${c.script}` : '';
      const page = await web.newPage(`?speed=max&until=${c.until}${replay}`);
      await ended(page);
      assert.equal(await page.locator('#status').textContent(), 'The program has ended.');
      const saved = await download(page, 'Save picture', files.folder);
      assert.match(saved.name, /^kelvomar-\d+\.png$/);
      const native = runNative(files.folder, { replay: scripts.get(c.script) || '', until: c.until });
      assert.equal(pageDifference(native.page, readPng(saved.bytes)), '');
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

test('real keys answer the title, drop a charge, change the speed, and F5 ends the program', async () => {
  const page = await web.newPage('?speed=4');
  await running(page);
  await page.evaluate(() => { window.stillTheSamePage = true; });
  await page.keyboard.press('n');
  await page.waitForTimeout(4000);  // the sprites are built, play begins
  await page.keyboard.press('F10');
  await page.keyboard.press('ArrowUp');
  await page.waitForTimeout(500);
  const recording = (await download(page, 'Save recording', files.folder)).bytes.toString();
  assert.deepEqual(recordedKeys(recording), ['n', 'F10', 'Up']);
  await page.keyboard.press('F5');
  await ended(page, 10000);
  assert.equal(await page.evaluate(() => window.stillTheSamePage), true, 'F5 reloaded the page');
  const again = page.getByRole('button', { name: 'Play again', exact: true });
  assert.equal(await again.isVisible(), true);
  await again.click();
  assert.equal(await again.isVisible(), false);
  await page.keyboard.press('F5');
  await ended(page, 10000);
  assert.equal(await page.locator('#status').textContent(), 'The program has ended.');
  assert.equal(await page.evaluate(() => window.stillTheSamePage), true);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('"Save recording" downloads a script that replays natively to the same page', async () => {
  const page = await web.newPage('?speed=8&until=2500');
  await running(page);
  await page.keyboard.press('n');
  await page.waitForTimeout(2000);
  for (let i = 0; i < 3; i++) {
    await page.keyboard.press('F10');
    await page.waitForTimeout(150);
  }
  await page.keyboard.press('ArrowDown');
  await ended(page);
  const recording = await download(page, 'Save recording', files.folder);
  assert.equal(recording.name, 'kelvomar-recording.txt');
  // The same writer as --record's: its first line names the version.
  const version = execFileSync(binary, ['--version'], { encoding: 'utf8' }).trim();
  assert.equal(recording.bytes.toString().split('\n')[0], `# ${version}`);
  const picture = await download(page, 'Save picture', files.folder);
  const native = runNative(files.folder, { replay: recording.bytes.toString(), until: 2500 });
  assert.equal(pageDifference(native.page, readPng(picture.bytes)), '');
  await page.close();
});

test('the sound starts with the first key press and plays the trace\'s tones', async () => {
  const page = await web.browser.newPage();
  // Watch Web Audio: every buffer the page schedules, when and how long.
  await page.addInitScript(() => {
    window.tones = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (when, ...rest) {
      const data = this.buffer.getChannelData(0);
      // The pitch from the half periods between the first and last crossing.
      let crossings = 0;
      let first = 0;
      let last = 0;
      let sign = 0;  // of the last sample that was not silent
      for (let i = 0; i < data.length; i++) {
        const now = Math.sign(data[i]);
        if (now !== 0 && sign !== 0 && now !== sign) {
          crossings += 1;
          if (crossings === 1) first = i;
          last = i;
        }
        if (now !== 0) sign = now;
      }
      window.tones.push({
        when, now: this.context.currentTime, frames: data.length,
        hz: ((crossings - 1) / 2) * (this.buffer.sampleRate / Math.max(1, last - first)),
        state: this.context.state,
      });
      return start.call(this, when, ...rest);
    };
  });
  await page.goto(`${web.url}?speed=2&until=19000&replay=scripts/loaded.replay`);
  await page.keyboard.press('Home');  // a key press, and one the game ignores
  await ended(page, 180000);
  const tones = await page.evaluate(() => window.tones);
  const native = runNative(files.folder, { replay: loadedPlay, until: 19000 });
  const played = native.trace
    .map((line) => line.split(' '))
    .filter(([, op]) => op === 'PlayTone' || op === 'Beep')
    .map(([, op, hz, ticks]) => (op === 'Beep' ? { hz: 800, ticks: 4 } : { hz: Number(hz), ticks: Number(ticks) }));
  assert.ok(played.length >= 7, `only ${played.length} tones in the trace`);
  assert.equal(tones.length, played.length);
  const fadeFrames = 48;
  for (let i = 0; i < played.length; i++) {
    const want = played[i];
    const got = tones[i];
    assert.equal(got.state, 'running');
    const virtualUs = Math.floor((want.ticks * 10000000) / 182);
    const lengthFrames = Math.floor((Math.floor(virtualUs / 2) * 48000) / 1000000);  // at speed 2
    assert.ok(Math.abs(got.frames - fadeFrames - lengthFrames) <= 1,
      `tone ${i}: ${got.frames - fadeFrames} frames, expected ${lengthFrames}`);
    assert.ok(Math.abs(got.hz - want.hz) <= want.hz * 0.05 + 5, `tone ${i}: ${got.hz} Hz, expected ${want.hz}`);
    // Heard at once: scheduled for now, or right where the tone before ends.
    assert.ok(got.when - got.now < 0.03, `tone ${i} scheduled ${got.when - got.now} s ahead`);
  }
  // The explosion's tones follow each other without a gap.
  for (let i = 1; i < played.length; i++) {
    const previous = tones[i - 1];
    const gap = tones[i].when - (previous.when + (previous.frames - fadeFrames) / 48000);
    if (Math.abs(gap) < 0.002) continue;
    assert.ok(gap > 0, `tone ${i} overlaps the one before by ${-gap} s`);
  }
  await page.close();
});

describe('bad options and bad replay lines are said on the page, and nothing runs', () => {
  const cases = [
    { query: '?palette=pink', message: 'palette: "pink" is not white, green or amber' },
    { query: '?until=0', message: 'until: "0" is not a check point number' },
    { query: '?speed=fast&until=10', message: 'speed: "fast"' },
    { query: '?speed=1e-18', message: 'speed: "1e-18" is not a factor from 0.05 to 100, nor max' },
    { query: '?frobnicate=1', message: 'unknown option "frobnicate"' },
    { query: '?replay=scripts/bad.replay', message: 'scripts/bad.replay:3:' },
    { query: '?replay=scripts/missing.replay', message: "cannot fetch 'scripts/missing.replay'" },
    { query: '?replay=http://example.invalid/x.replay', message: 'not an address on this site' },
  ];
  for (const c of cases) {
    test(c.query, async () => {
      const page = await web.newPage(c.query);
      await ended(page, 20000);
      const message = await page.locator('#message').textContent();
      assert.ok(message.includes(c.message), message);
      assert.equal(message.split('\n').length, 1, message);
      assert.equal(await page.locator('#picture').isVisible(), false);
      await page.close();
    });
  }
});

test('Pause suspends the game until the next key, which is not passed on', async () => {
  const page = await web.newPage('?speed=4');
  await running(page);
  await page.keyboard.press('n');
  await page.waitForTimeout(3000);
  await page.keyboard.press('Pause');
  const paused = page.locator('#paused');
  await paused.waitFor({ state: 'visible' });
  assert.equal(await paused.textContent(), 'Paused: any key goes on');
  const before = await download(page, 'Save picture', files.folder);
  await page.waitForTimeout(1000);
  const after = await download(page, 'Save picture', files.folder);
  assert.equal(pageDifference(readPng(before.bytes), readPng(after.bytes)), '', 'the game went on');
  await page.keyboard.press('x');
  await paused.waitFor({ state: 'hidden' });
  await page.waitForTimeout(1000);
  const resumed = await download(page, 'Save picture', files.folder);
  assert.notEqual(pageDifference(readPng(after.bytes), readPng(resumed.bytes)), '', 'still paused');
  const recording = (await download(page, 'Save recording', files.folder)).bytes.toString();
  assert.deepEqual(recordedKeys(recording), ['n']);
  await page.close();
});

test('the palette and the sound the player chooses are kept for the next visit', async () => {
  const page = await web.newPage('?speed=max&until=60');
  await ended(page);
  assert.equal(await page.locator('#palette').inputValue(), 'white');
  await page.locator('#palette').selectOption('amber');
  await page.getByRole('button', { name: 'Sound off', exact: true }).click();
  assert.equal(await page.getByRole('button', { name: 'Sound on', exact: true }).isVisible(), true);
  await page.close();

  const next = await web.newPage('?speed=max&until=60');
  await ended(next);
  assert.equal(await next.locator('#palette').inputValue(), 'amber');
  assert.equal(await next.getByRole('button', { name: 'Sound on', exact: true }).isVisible(), true);
  // The brightest pixel of the picture is the amber phosphor's.
  const brightest = await next.evaluate(() => {
    const canvas = document.getElementById('picture');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let best = [0, 0, 0];
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] + data[i + 1] + data[i + 2] > best[0] + best[1] + best[2]) best = [data[i], data[i + 1], data[i + 2]];
    }
    return best;
  });
  assert.deepEqual(brightest, [0xff, 0xb0, 0x00]);
  await next.locator('#palette').selectOption('white');  // as the other tests expect
  await next.getByRole('button', { name: 'Sound on', exact: true }).click();
  await next.close();
});

test('touch screens get on-screen keys, each a real key press', async () => {
  const plain = await web.newPage('?speed=max&until=60');
  assert.equal(await plain.locator('#touch').isVisible(), false);
  await plain.close();

  const page = await web.browser.newPage();
  const cdp = await web.browser.newCDPSession(page);
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.goto(`${web.url}?speed=4`);
  await running(page);
  assert.equal(await page.locator('#touch').isVisible(), true);
  await page.getByRole('button', { name: 'N', exact: true }).click();
  await page.waitForTimeout(3000);
  await page.getByRole('button', { name: 'Drop a charge', exact: true }).click();
  await page.getByRole('button', { name: 'Speed up', exact: true }).click();
  await page.waitForTimeout(300);
  // "Panic" ends the game only when held.
  const panic = page.getByRole('button', { name: 'Panic (hold)', exact: true });
  await panic.click();
  await page.waitForTimeout(1500);
  assert.equal(await page.locator('#ending').isVisible(), false, 'a click on "Panic" ended the game');
  await panic.hover();
  await page.mouse.down();
  await page.waitForFunction(() => !document.getElementById('panic').classList.contains('holding'));
  await page.mouse.up();
  await ended(page, 10000);
  const recording = (await download(page, 'Save recording', files.folder)).bytes.toString();
  assert.deepEqual(recordedKeys(recording), ['n', 'F10', 'Up', 'F5']);
  await page.close();
});

test('Delete is F10 wherever the game reads keys: recorded as F10, and the same page as F10 natively', async () => {
  const page = await web.newPage('?speed=4&until=3000');
  await running(page);
  // The title's question, both instruction pages: each reads it as F10.
  for (const k of ['Delete', 'y', 'Delete', 'Delete']) await page.keyboard.press(k);
  await ended(page);
  const recording = (await download(page, 'Save recording', files.folder)).bytes.toString();
  assert.deepEqual(recordedKeys(recording), ['F10', 'y', 'F10', 'F10']);
  const picture = await download(page, 'Save picture', files.folder);
  const native = runNative(files.folder, { replay: recording, until: 3000 });
  assert.equal(pageDifference(native.page, readPng(picture.bytes)), '');
  // Past both pages to the building of the sprites: a key each page took.
  assert.ok(native.trace.some((line) => line.includes(' PlotPixel ')), 'the instructions never ended');
  await page.close();
});

test('Ctrl+Pause reaches the game as its break key', async () => {
  const page = await web.newPage('?speed=4');
  await running(page);
  await page.keyboard.press('n');
  await page.keyboard.press('Control+Pause');
  await page.waitForTimeout(300);
  const recording = (await download(page, 'Save recording', files.folder)).bytes.toString();
  assert.deepEqual(recordedKeys(recording), ['n', 'Break']);
  await page.close();
});
