// The desktop's scalable icon, drawn by a real SVG renderer (Chromium's),
// shows the same picture as the bitmap icons the build draws beside it: at
// 32 pixels (a pixel a cell) and at 256 (a block of 8 a cell), colour for
// colour and transparent where they are.
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';

import { binary, start } from './browser.mjs';

const icons = join(dirname(binary), 'data/icons');

function iconFile(folder, extension) {
  const name = readdirSync(join(icons, folder, 'apps')).find((f) => f.endsWith(extension));
  assert.ok(name, `no ${extension} icon in ${folder}`);
  return readFileSync(join(icons, folder, 'apps', name));
}

let web;

before(async () => {
  web = await start();
});

after(async () => {
  await web.close();
});

for (const size of [32, 256]) {
  test(`the scalable icon at ${size} pixels is the ${size}-pixel bitmap`, async () => {
    const svg = `data:image/svg+xml;base64,${iconFile('scalable', '.svg').toString('base64')}`;
    const png = `data:image/png;base64,${iconFile(`${size}x${size}`, '.png').toString('base64')}`;
    const page = await web.browser.newPage();
    const result = await page.evaluate(async ({ svg, png, size }) => {
      async function pixels(url) {
        const image = new Image();
        image.src = url;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = size;
        canvas.height = size;
        const context = canvas.getContext('2d');
        context.imageSmoothingEnabled = false;
        context.drawImage(image, 0, 0, size, size);
        return context.getImageData(0, 0, size, size).data;
      }
      const drawn = await pixels(svg);
      const bitmap = await pixels(png);
      let differing = 0;
      let first = '';
      let opaque = 0;
      for (let i = 0; i < drawn.length; i += 4) {
        const same = [0, 1, 2, 3].every((c) => drawn[i + c] === bitmap[i + c]);
        opaque += bitmap[i + 3] === 255 ? 1 : 0;
        if (!same) {
          differing += 1;
          if (!first) {
            const at = i / 4;
            first = `at ${at % size},${Math.floor(at / size)}: ` +
              `${Array.from(drawn.slice(i, i + 4))} drawn, ${Array.from(bitmap.slice(i, i + 4))} in the bitmap`;
          }
        }
      }
      return { differing, first, opaque };
    }, { svg, png, size });
    await page.close();
    assert.ok(result.opaque > (size * size) / 2, 'the bitmap shows no picture');
    assert.equal(result.differing, 0, `${result.differing} pixels differ, the first ${result.first}`);
  });
}
