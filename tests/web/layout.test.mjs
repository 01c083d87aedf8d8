// The page on phones, tablets and touch laptops: where the picture and the
// touch keys go and how large they are, a whole game played by touch alone,
// "Panic" guarded by a long press, and the key legend, hidden for good.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  binary, download, ended, fixtures, recordedKeys, running, scratch, startDevices,
} from './browser.mjs';

let devices;
let files;

before(async () => {
  files = scratch();
  devices = await startDevices();
});

after(async () => {
  await devices.close();
  files.remove();
});

const TOUCH_KEYS = ['Y', 'N', 'Any key', 'Speed up', 'Speed down', 'Drop a charge', 'Panic (hold)'];
const MIN_KEY = 44;  // CSS pixels, each way: a fingertip
const APART = 24;    // between "Panic" and "Drop a charge"

const key = (page, name) => page.getByRole('button', { name, exact: true });

// A short game to watch, as a link makes it after "#g=": the title answered,
// then play with a charge dropped.
const LINK = execFileSync(binary, ['--link', join(fixtures, 'loaded_play.replay')], { encoding: 'utf8' })
  .trim().split('#g=')[1];

// A box's corners in CSS pixels of the viewport.
async function box(locator) {
  const b = await locator.boundingBox();
  assert.ok(b, 'not shown');
  return { left: b.x, top: b.y, right: b.x + b.width, bottom: b.y + b.height, width: b.width, height: b.height };
}

// The gap between two boxes (0 when they touch or overlap).
function gap(a, b) {
  const dx = Math.max(0, b.left - a.right, a.left - b.right);
  const dy = Math.max(0, b.top - a.bottom, a.top - b.bottom);
  return Math.hypot(dx, dy);
}

// The game's recording so far, as its keys.
async function keysSoFar(page) {
  return recordedKeys((await download(page, 'Save recording', files.folder)).bytes.toString());
}

// Waits until the recording holds count keys; returns them.
async function keysOnceRecorded(page, count) {
  for (;;) {
    const keys = await keysSoFar(page);
    if (keys.length >= count) return keys;
    await page.waitForTimeout(200);
  }
}

// A finger on the button until the page has taken the long press (or, with
// let go early, at once).
async function holdByTouch(page, button, { early = false } = {}) {
  await button.scrollIntoViewIfNeeded();
  const b = await box(button);
  const at = { x: (b.left + b.right) / 2, y: (b.top + b.bottom) / 2 };
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  if (!early) {
    await page.waitForFunction(() => document.getElementById('panic').classList.contains('holding') === false);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

const sizes = [
  { what: 'a phone upright', width: 390, height: 844, mobile: true, keys: 'below' },
  { what: 'a phone on its side', width: 844, height: 390, mobile: true, keys: 'beside' },
  { what: 'a tablet upright', width: 820, height: 1180, mobile: true, keys: 'below' },
  { what: 'a touch laptop', width: 1280, height: 800, mobile: false, keys: 'beside' },
];

describe('at each size the picture is as large as it can be, the keys fit a finger, and a whole game is played by touch', () => {
  for (const s of sizes) {
    test(`${s.what}, ${s.width} x ${s.height}`, async () => {
      const page = await devices.newDevice({
        viewport: { width: s.width, height: s.height }, hasTouch: true, isMobile: s.mobile,
        deviceScaleFactor: s.mobile ? 3 : 1,
      });
      await page.goto(`${devices.url}?speed=4`);
      await running(page);

      const picture = await box(page.locator('#picture'));
      assert.ok(Math.abs(picture.width / picture.height - 4 / 3) < 0.01, `picture ${picture.width} x ${picture.height}`);
      if (s.keys === 'below') {
        // At the top, the whole width.
        assert.ok(picture.top <= 1, `picture at ${picture.top}`);
        assert.ok(picture.width >= s.width - 1, `picture ${picture.width} wide`);
      } else if (s.mobile) {
        // The whole height the screen has.
        assert.ok(picture.top <= 1 && picture.height >= s.height - 1, `picture ${picture.height} high at ${picture.top}`);
      } else {
        // The heading and the buttons take a little of the height, no more.
        assert.ok(picture.height >= s.height * 0.75, `picture ${picture.height} high`);
      }
      for (const name of TOUCH_KEYS) {
        const b = await box(key(page, name));
        assert.ok(b.width >= MIN_KEY && b.height >= MIN_KEY, `"${name}" ${b.width} x ${b.height}`);
        assert.ok(b.left >= 0 && b.right <= s.width && b.top >= 0 && b.bottom <= s.height,
          `"${name}" off the screen at ${b.left},${b.top}`);
        if (s.keys === 'below') assert.ok(b.top >= picture.bottom, `"${name}" not under the picture`);
        else assert.ok(b.left >= picture.right, `"${name}" not beside the picture`);
      }
      const apart = gap(await box(key(page, 'Panic (hold)')), await box(key(page, 'Drop a charge')));
      assert.ok(apart >= APART, `"Panic" ${apart} pixels from "Drop a charge"`);

      // The title answered, the instructions read, a charge dropped, the
      // speed changed, all by touch.
      for (const name of ['Y', 'Any key', 'Any key', 'Drop a charge', 'Speed up']) await key(page, name).tap();
      // "Panic" let go at once does nothing but say how it works...
      await holdByTouch(page, key(page, 'Panic (hold)'), { early: true });
      assert.equal(await page.locator('#panic-hint').isVisible(), true);
      await key(page, 'Speed down').tap();
      assert.deepEqual(await keysOnceRecorded(page, 6), ['y', 'Space', 'Space', 'F10', 'Up', 'Down']);
      assert.equal(await page.locator('#ending').isVisible(), false, 'a short touch of "Panic" ended the game');
      // ... held, it ends the game.
      await holdByTouch(page, key(page, 'Panic (hold)'));
      await ended(page, 30000);
      assert.equal(await page.locator('#ending').isVisible(), true);
      assert.deepEqual(await keysSoFar(page), ['y', 'Space', 'Space', 'F10', 'Up', 'Down', 'F5']);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }
});

describe('at each size a watched game\'s controls fit a finger beside or under the picture, and work by touch', () => {
  const controls = [
    ['button', 'Pause'], ['combobox', 'Speed'], ['slider', 'Position'], ['button', 'Take over'],
  ];
  for (const s of sizes) {
    test(`${s.what}, ${s.width} x ${s.height}`, async () => {
      const page = await devices.newDevice({
        viewport: { width: s.width, height: s.height }, hasTouch: true, isMobile: s.mobile,
        deviceScaleFactor: s.mobile ? 3 : 1,
      });
      await page.goto(`${devices.url}#g=${LINK}`);
      await running(page);
      const picture = await box(page.locator('#picture'));
      for (const [role, name] of controls) {
        const b = await box(page.getByRole(role, { name, exact: true }));
        assert.ok(b.height >= MIN_KEY, `"${name}" ${b.height} high`);
        assert.ok(b.left >= 0 && b.right <= s.width && b.top >= 0 && b.bottom <= s.height,
          `"${name}" off the screen at ${b.left},${b.top}`);
        assert.equal(gap(b, picture) > 0 || b.top >= picture.bottom || b.left >= picture.right, true,
          `"${name}" over the picture`);
      }
      // The game's touch keys give way while it is watched.
      assert.equal(await key(page, 'Drop a charge').isVisible(), false);
      await key(page, 'Pause').tap();
      await page.waitForFunction(() => / at check point \d+$/.test(document.getElementById('status').textContent));
      await key(page, 'Take over').tap();
      await page.waitForFunction(() => document.getElementById('status').textContent.startsWith('Taken over'));
      const watched = await keysSoFar(page);
      await key(page, 'Drop a charge').tap();
      assert.deepEqual(await keysOnceRecorded(page, watched.length + 1), [...watched, 'F10']);
      assert.deepEqual(page.errors, []);
      await page.context().close();
    });
  }
});

test('the key legend, once hidden, stays hidden after a reload until shown again', async () => {
  const page = await devices.newDevice({ viewport: { width: 1280, height: 800 } });
  await page.goto(`${devices.url}?speed=max&until=60`);
  const legend = page.locator('#legend-keys');
  assert.equal(await legend.isVisible(), true);
  assert.match(await legend.textContent(), /F10\s*or\s*Delete\s*drop a charge/);
  const shown = await box(page.locator('#picture'));
  await key(page, 'Hide keys').click();
  assert.equal(await legend.isVisible(), false);
  await page.reload();
  await ended(page);
  assert.equal(await legend.isVisible(), false);
  // The room the legend took is the picture's.
  const hidden = await box(page.locator('#picture'));
  assert.ok(hidden.width >= shown.width, `picture ${hidden.width} wide, ${shown.width} with the legend`);
  await key(page, 'Show keys').click();
  await page.reload();
  await ended(page);
  assert.equal(await legend.isVisible(), true);
  await page.context().close();
});
