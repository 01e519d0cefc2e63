// PNG on the browser page: a picture the browser itself encodes (RGBA, 8 bits)
// dropped on a grid loads at its size; one that is not square is refused;
// Save Pattern of a .png name writes a 1-bit grey PNG that the browser's own
// decoder shows with the same dots.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { cell, drop, moveTo, openEditor, startBrowser, tap, waitForCells, waitForDot } from './editor_page.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

// The bytes of a PNG the browser's canvas encodes: width x height, white,
// with the dots (row, column; 1-based) black and half-transparent black at
// the faint ones (less than half opaque: background).
function browserPng(page, width, height, dots, faint = []) {
  return page.evaluate(
    async ([width, height, dots, faint]) => {
      const canvas = new OffscreenCanvas(width, height);
      const g = canvas.getContext('2d');
      g.fillStyle = '#fff';
      g.fillRect(0, 0, width, height);
      g.clearRect(0, 0, 1, 1); // one transparent dot
      g.fillStyle = '#000';
      for (const [r, c] of dots) g.fillRect(c - 1, r - 1, 1, 1);
      for (const [r, c] of faint) {
        g.clearRect(c - 1, r - 1, 1, 1);
        g.fillStyle = 'rgba(0, 0, 0, 0.4)';
        g.fillRect(c - 1, r - 1, 1, 1);
      }
      const blob = await canvas.convertToBlob({ type: 'image/png' });
      return Array.from(new Uint8Array(await blob.arrayBuffer()));
    },
    [width, height, dots, faint],
  );
}

const kRest = [320, 230];

test('a PNG dropped on a grid loads; one that is not square is refused; Save Pattern writes a 1-bit PNG', async () => {
  const page = await openEditor(session);
  const dots = [[1, 16], [2, 2], [8, 9], [16, 1]];
  const png = await browserPng(page, 16, 16, dots, [[5, 5]]);
  assert.deepEqual(png.slice(1, 4), [80, 78, 71], 'the browser made a PNG');
  assert.equal(png[25], 6, 'RGBA');
  await drop(page, ...cell(1, 4, 4), [['drawn.png', png]]);
  await moveTo(page, ...kRest);
  await waitForCells(page, 1, dots);
  await waitForCells(page, 2, []);

  // 16 x 15: the file dialog tells why, its Cancel the only way on; nothing changes.
  await drop(page, ...cell(2, 4, 4), [['wide.png', await browserPng(page, 16, 15, [[3, 3]])]]);
  await waitForDot(page, 508, 280, 3);
  await tap(page, 550, 280);
  await waitForDot(page, 508, 280, 0);
  await moveTo(page, ...kRest);
  await waitForCells(page, 2, []);
  await waitForCells(page, 1, dots);

  // FILE of grid 1, "Save Pattern", the name typed over the offered one.
  await tap(page, 50, 310);
  await waitForDot(page, 28, 280, 3);
  await tap(page, 60, 280);
  await waitForDot(page, 30, 276, 6);
  await page.waitForFunction(() => document.activeElement === Module.host.keyField);
  await page.keyboard.press('Control+u');
  await page.keyboard.type('saved.PNG');
  await page.keyboard.press('Enter');
  await waitForDot(page, 28, 280, 0);
  const saved = await page.evaluate(async () => {
    const bytes = Module.FS.readFile(Module.workDir + '/saved.PNG');
    const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const g = new OffscreenCanvas(image.width, image.height).getContext('2d');
    g.drawImage(image, 0, 0);
    const rgba = g.getImageData(0, 0, image.width, image.height).data;
    const black = [];
    for (let k = 0; k < rgba.length / 4; ++k)
      if (rgba[k * 4] === 0 && rgba[k * 4 + 3] === 255) black.push([Math.floor(k / image.width) + 1, (k % image.width) + 1]);
    return { header: Array.from(bytes.slice(16, 26)), black };
  });
  assert.deepEqual(saved.header, [0, 0, 0, 16, 0, 0, 0, 16, 1, 0], '16 x 16, one bit a dot, grey');
  assert.deepEqual(saved.black, dots);

  // The saved file loads back into grid 2.
  await drop(page, ...cell(2, 4, 4), [['again.png', Array.from(await page.evaluate(() => Module.FS.readFile(Module.workDir + '/saved.PNG')))]]);
  await moveTo(page, ...kRest);
  await waitForCells(page, 2, dots);
  assert.deepEqual(page.errors, []);
});
