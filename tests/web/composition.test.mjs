// An input method's composition shows at the entry being typed into: the
// page's name field, shown while composing, lies over the text cursor's
// cell of the canvas (8 x 16 dots, scaled as the canvas is), in whichever
// entry and at whichever column the cursor is, and follows it when the
// canvas is drawn at another scale.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { drop, openEditor, startBrowser, tap, waitForDot } from './editor_page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const kFont = readFileSync(join(here, '../data/fonts/foreign.bdf'), 'utf8');

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

// Starts a composition in the name field and gives its box and the canvas's,
// in page pixels; then ends it with nothing committed.
async function composedBox(page) {
  const boxes = await page.evaluate(() => {
    const field = Module.host.keyField;
    field.dispatchEvent(new CompositionEvent('compositionstart', { data: '' }));
    field.value = 'がいじ';
    field.dispatchEvent(new InputEvent('input', { data: 'がいじ', isComposing: true }));
    const f = field.getBoundingClientRect(), c = document.getElementById('screen').getBoundingClientRect();
    const shown = getComputedStyle(field).opacity;
    field.value = '';
    field.dispatchEvent(new CompositionEvent('compositionend', {}));
    return { field: { x: f.left, y: f.top, height: f.height }, canvas: { x: c.left, y: c.top, width: c.width }, shown };
  });
  assert.equal(boxes.shown, '1', 'the composition shows');
  return boxes;
}

function assertOverCell(boxes, row, column, what) {
  const scale = boxes.canvas.width / 640;
  const near = (a, b) => Math.abs(a - b) <= 1;
  const at = { x: boxes.canvas.x + (column - 1) * 8 * scale, y: boxes.canvas.y + (row - 1) * 16 * scale };
  assert.ok(near(boxes.field.x, at.x) && near(boxes.field.y, at.y),
    `${what}: the field at (${boxes.field.x}, ${boxes.field.y}), the cursor's cell at (${at.x}, ${at.y}) (scale ${scale})`);
  assert.ok(near(boxes.field.height, 16 * scale), `${what}: the field is a text row high (${boxes.field.height})`);
}

test('the composition shows over the entry\'s text cursor, at every scale of the canvas', async () => {
  const page = await openEditor(session);
  await drop(page, 320, 230, [['kiri.bdf', kFont]]);
  await waitForDot(page, 52 + 2 * 36, 34, 3); // the Characters page's table
  await page.keyboard.type('e001');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.title.includes('U+E001'));
  await page.keyboard.press('Control+o');
  await waitForDot(page, 52 + 2 * 36, 34, 3);
  await tap(page, 200, 328); // "Reading :", row 21, its entry from column 12
  await page.waitForFunction(() => document.activeElement === Module.host.keyField);
  await page.keyboard.type('ab');
  await page.waitForFunction(() => Module.host.cursor[1] === 14);
  assertOverCell(await composedBox(page), 21, 14, 'Reading, after two letters');

  await tap(page, 300, 344); // "About :", row 22
  await page.waitForFunction(() => Module.host.cursor[0] === 22);
  assertOverCell(await composedBox(page), 22, 12, 'About, empty');

  // A narrower window draws the canvas at another scale.
  const before = await page.evaluate(() => document.getElementById('screen').getBoundingClientRect().width);
  await page.setViewportSize({ width: 700, height: 900 });
  await page.waitForFunction((w) => document.getElementById('screen').getBoundingClientRect().width !== w, before);
  assertOverCell(await composedBox(page), 22, 12, 'About, at the new scale');
  assert.deepEqual(page.errors, []);
});
