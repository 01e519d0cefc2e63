// The font's glyphs the screens do not draw come in a file of their own
// (tesserka-glyphs-HASH.bin): not fetched by the start screen, the editor
// or a dialog; fetched when a character of it is first drawn or pasted,
// drawn as a hollow box until it is here and as Unifont's glyph after; kept
// by the browser's cache; and a file that cannot be fetched is said on the
// page while the editor goes on.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';

import { serve } from '../../web/serve.mjs';
import { cell, chromiumPath, kWebDir, moveTo, readScreen, tap, waitForCells, waitForDot, waitForEditor } from './editor_page.mjs';

const kZi = '\u5b57';  // 字: in the second file
const kGlyphFile = existsSync(kWebDir) ? readdirSync(kWebDir).find((n) => /^tesserka-glyphs-[0-9a-f]{16}\.bin$/.test(n)) : undefined;
const kHex = '/usr/share/unifont/unifont_jp.hex';

// Unifont's 16 x 16 glyph of a character as rows of '#' and '-'.
function unifontRows(code) {
  const key = code.toString(16).toUpperCase().padStart(4, '0') + ':';
  const line = readFileSync(kHex, 'utf8').split('\n').find((l) => l.startsWith(key));
  const hex = line.slice(key.length).trim();
  assert.equal(hex.length, 64, 'a wide glyph');
  const rows = [];
  for (let r = 0; r < 16; ++r) {
    const bits = parseInt(hex.slice(r * 4, r * 4 + 4), 16);
    let row = '';
    for (let c = 0; c < 16; ++c) row += bits & (0x8000 >> c) ? '#' : '-';
    rows.push(row);
  }
  return rows;
}
// The hollow box drawn while the file is not here.
const kBox = Array.from({ length: 16 }, (_, r) =>
  r < 2 || r > 13 ? '-'.repeat(16) : r === 2 || r === 13 ? '-' + '#'.repeat(14) + '-' : '-#' + '-'.repeat(12) + '#-');

let server, browser, url, glyphRequests;
before(async () => {
  server = await serve(kWebDir, 0);
  glyphRequests = 0;
  server.on('request', (request) => {
    if (request.url.includes('tesserka-glyphs-')) ++glyphRequests;
  });
  url = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: ['--no-sandbox'] });
});
after(async () => {
  await browser?.close();
  await new Promise((done) => (server ? server.close(done) : done()));
});

async function openPage(context) {
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  await page.goto(url);
  await waitForEditor(page);
  return page;
}

// Grid 1's FILE, "Load Pat/Map": the name field waits for a name.
async function openNameField(page) {
  await tap(page, 50, 310);
  await waitForDot(page, 268, 280, 3);
  await tap(page, 300, 280);
  await waitForDot(page, 270, 276, 6);
}

// The dots of the screen that differ between two readings.
function changed(a, b) {
  const dots = [];
  for (let y = 0; y < 400; ++y) for (let x = 0; x < 640; ++x) if (a.dot(x, y) !== b.dot(x, y)) dots.push([x, y]);
  return dots;
}

// The 16 x 16 cell at (x, y) of a reading, '#' where it differs from the
// background reading.
function cellRows(screen, empty, x, y) {
  const rows = [];
  for (let r = 0; r < 16; ++r) {
    let row = '';
    for (let c = 0; c < 16; ++c) row += screen.dot(x + c, y + r) !== empty.dot(x + c, y + r) ? '#' : '-';
    rows.push(row);
  }
  return rows;
}

// Types 字 into the name field; resolves to the cell it is drawn in (its
// box's top left, found in the dots that changed) and the reading before.
async function typeZi(page) {
  const empty = await readScreen(page);
  await page.keyboard.type(kZi);
  let dots = [];
  for (let tries = 0; tries < 100 && dots.length === 0; ++tries) {
    await page.waitForTimeout(20);
    dots = changed(empty, await readScreen(page));
  }
  // The glyph's cell: its top rows change first (the text cursor is below).
  const top = Math.min(...dots.map(([, y]) => y));
  const left = Math.min(...dots.filter(([, y]) => y === top).map(([x]) => x));
  return { empty, x: left - 1, y: top - 2 };
}

// Waits until the cell shows the rows. With a character in it the text
// cursor has moved on from the cell's bottom rows, where it stood in the
// reading before, so those rows show where it was too: the box's bottom
// rows, which have no dot of their own, tell where (where.cursor, once seen).
async function waitForCell(page, where, rows, cursorMoved = true) {
  const xor = (a, b) => [...a].map((dot, c) => ((dot === '#') !== (b[c] === '#') ? '#' : '-')).join('');
  let seen, wanted;
  for (let tries = 0; tries < 100; ++tries) {
    seen = cellRows(await readScreen(page), where.empty, where.x, where.y);
    if (!where.cursor && JSON.stringify(seen.slice(0, 14)) === JSON.stringify(kBox.slice(0, 14))) where.cursor = seen.slice(14);
    wanted = cursorMoved && where.cursor ? rows.map((row, r) => (r < 14 ? row : xor(row, where.cursor[r - 14]))) : rows;
    if (JSON.stringify(seen) === JSON.stringify(wanted)) return;
    await page.waitForTimeout(50);
  }
  assert.deepEqual(seen, wanted, 'the cell of 字');
}

const skip = (!kGlyphFile && `no glyph file in ${kWebDir}`) || (!existsSync(kHex) && `no ${kHex}`);

test('字 typed in a name is a box while the glyph file is on its way, then Unifont\'s glyph; the screens before fetch nothing', { skip }, async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  try {
    let release;
    const held = new Promise((done) => (release = done));
    let asked = 0;
    await context.route('**/tesserka-glyphs-*.bin', async (route) => {
      ++asked;
      await held;
      await route.continue();
    });
    const page = await openPage(context);
    await openNameField(page);
    assert.equal(asked, 0, 'the start screen, the editor and the file dialog draw no glyph of the file');
    const where = await typeZi(page);
    await waitForCell(page, where, kBox);
    assert.equal(asked, 1, 'the first drawing asks for the file');
    // The editor answers meanwhile: a Backspace takes the character away.
    await page.keyboard.press('Backspace');
    await waitForCell(page, where, Array(16).fill('-'.repeat(16)), false);
    await page.keyboard.type(kZi);
    await waitForCell(page, where, kBox);
    release();
    await waitForCell(page, where, unifontRows(0x5b57));
    assert.equal(asked, 1, 'fetched once');
    assert.equal(await page.locator('#message').textContent(), '');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('字 pasted at mesh 16 waits for the glyph file and is Unifont\'s; a reload takes the file from the browser\'s cache', { skip }, async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  try {
    const before = glyphRequests;
    for (let load = 0; load < 2; ++load) {
      const page = await openPage(context);
      await moveTo(page, ...cell(1, 8, 8));
      await waitForDot(page, cell(1, 8, 8)[0] + 2, cell(1, 8, 8)[1] + 8, 7);  // the pointer there
      await page.evaluate((text) => {
        const data = new DataTransfer();
        data.setData('text/plain', text);
        document.getElementById('screen').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
      }, kZi);
      await page.waitForFunction((end) => document.title.endsWith(end), kZi + ' from Unifont', { timeout: 5000 });
      await moveTo(page, 600, 380);
      const set = [];
      unifontRows(0x5b57).forEach((row, r) => [...row].forEach((dot, c) => dot === '#' && set.push([r + 1, c + 1])));
      await waitForCells(page, 1, set);
      assert.deepEqual(page.errors, []);
      await page.close();
    }
    assert.equal(glyphRequests - before, 1, 'the second page took the file from the cache');
  } finally {
    await context.close();
  }
});

test('a glyph file that cannot be fetched is said on the page; the box stays and the editor goes on', { skip }, async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  try {
    await context.route('**/tesserka-glyphs-*.bin', (route) => route.fulfill({ status: 404, body: 'not found\n' }));
    const page = await openPage(context);
    await openNameField(page);
    const where = await typeZi(page);
    await page.waitForFunction(() => /did not load/.test(document.getElementById('message').textContent), null, { timeout: 5000 });
    const message = await page.locator('#message').textContent();
    assert.match(message, new RegExp(`font for other characters \\(${kGlyphFile}\\) did not load: the server answered 404`));
    assert.match(message, /show as boxes/);
    await waitForCell(page, where, kBox);
    // The editor goes on: Escape leaves the dialog, the editor's screen is back.
    await page.keyboard.press('Escape');
    await waitForDot(page, 298, 72, 6);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
