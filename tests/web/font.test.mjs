// The open font on the browser page: a BDF dropped on the page opens it; the
// bar under the screen names it and its line of characters is drawn by the
// browser from the TrueType the editor made (dot for dot at the font's size);
// Download gives the BDF as stored, the TrueType, the WOFF2 (which the
// browser draws dot for dot too) and the CSS.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { drop, openEditor, startBrowser } from './editor_page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const kFont = readFileSync(join(here, '../data/fonts/foreign.bdf'), 'utf8');

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

async function downloaded(page, button) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
}

// The dark pixels of U+E001 as the browser draws it at 16 pixels in the
// family, cut to their box: '#' full, '-' empty, '?' anything between.
function drawnE001(page, family) {
  return page.evaluate((family) => {
    const g = new OffscreenCanvas(64, 64).getContext('2d');
    g.font = `16px ${family}`;
    g.fillText('\uE001', 20, 40);
    const a = g.getImageData(0, 0, 64, 64).data;
    const dark = [];
    for (let y = 0; y < 64; ++y) for (let x = 0; x < 64; ++x) if (a[(y * 64 + x) * 4 + 3] >= 128) dark.push([x, y]);
    if (dark.length === 0) return [];
    const xs = dark.map((d) => d[0]), ys = dark.map((d) => d[1]);
    const left = Math.min(...xs), top = Math.min(...ys);
    const rows = [];
    for (let y = top; y <= Math.max(...ys); ++y) {
      let row = '';
      for (let x = left; x <= Math.max(...xs); ++x) {
        const alpha = a[(y * 64 + x) * 4 + 3];
        row += alpha === 255 ? '#' : alpha === 0 ? '-' : '?';
      }
      rows.push(row);
    }
    return rows;
  }, family);
}

test('a dropped font shows in the bar under the screen, drawn by the browser from its TrueType', async () => {
  const page = await openEditor(session);
  assert.equal(await page.isHidden('#font'), true, 'no font, no bar');
  await drop(page, 320, 230, [['kiri.bdf', kFont]]);
  await page.waitForFunction(() => document.getElementById('font-line').style.fontFamily !== '', null, { timeout: 10000 });
  assert.match(await page.textContent('#font-name'), /^kiri\.bdf \(16 x 16, \d+ characters?\)$/);
  const line = await page.textContent('#font-line');
  assert.ok(line.includes('\uE001'), `the line holds U+E001: ${JSON.stringify(line)}`);

  // U+E001 is a frame of 16 x 16 dots: drawn at 16 pixels with the line's
  // font, the browser's own rendering shows exactly that frame.
  const frame = await drawnE001(page, await page.evaluate(() => document.getElementById('font-line').style.fontFamily));
  const wanted = ['#'.repeat(16), ...Array(14).fill('#' + '-'.repeat(14) + '#'), '#'.repeat(16)];
  assert.deepEqual(frame, wanted);

  const bdf = await downloaded(page, '#download-bdf');
  assert.equal(bdf.name, 'kiri.bdf');
  assert.equal(bdf.bytes.toString('utf8'), kFont, 'the BDF as stored');
  const ttf = await downloaded(page, '#download-ttf');
  assert.equal(ttf.name, 'kiri.ttf');
  assert.deepEqual([...ttf.bytes.subarray(0, 4)], [0, 1, 0, 0], 'a TrueType file');
  // The WOFF2 download is a font the browser takes and draws the same frame.
  const woff2 = await downloaded(page, '#download-woff2');
  assert.equal(woff2.name, 'kiri.woff2');
  assert.equal(woff2.bytes.subarray(0, 4).toString('latin1'), 'wOF2', 'a WOFF2 file');
  const woff2Family = await page.evaluate(async (bytes) => {
    const face = new FontFace('downloaded woff2', new Uint8Array(bytes));
    document.fonts.add(await face.load());
    return '"downloaded woff2"';
  }, [...woff2.bytes]);
  assert.deepEqual(await drawnE001(page, woff2Family), wanted);
  const css = await downloaded(page, '#download-css');
  assert.equal(css.name, 'kiri.css');
  assert.match(css.bytes.toString('utf8'), /@font-face[\s\S]*url\("?kiri\.woff2"?\)[\s\S]*url\("?kiri\.ttf"?\)/);
  assert.deepEqual(page.errors, []);
});
