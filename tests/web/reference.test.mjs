// A character pasted at mesh 64 on the browser page: drawn with the page's
// canvas from the font family its address names, within a few dots of
// FreeType's rendering of the same font by the headless program; f steps to
// the built-in font and back.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { click, moveTo, openEditor, readScreen, startBrowser, waitForDot } from './editor_page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const kHeadless = resolve(process.env.TESSERKA_HEADLESS || join(here, '../../build/tesserka-headless'));
const kZi = '\u5b57';
const kMeshTo64 = 'click right 318 40\nclick left 298 136\n';

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

// Grid 1 at mesh 64 as FreeType draws the character from the font, by the
// headless program: 64 rows of '#' and '-'.
function headlessGrid(font) {
  const work = mkdtempSync(join(tmpdir(), 'tesserka-reference-'));
  try {
    writeFileSync(join(work, 'clip.txt'), kZi);
    writeFileSync(join(work, 'run.script'), kMeshTo64 + 'clipboard set clip.txt\nmove 100 100\nkey ctrl+v\ndump state.txt\nwait 1\n');
    execFileSync(kHeadless, ['--reference-font', font, 'run.script'], { cwd: work });
    return readFileSync(join(work, 'state.txt'), 'utf8').split('\n').slice(2, 66);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

// Grid 1 at mesh 64 as the page shows it (4 dots a cell, white when set).
async function shownGrid(page) {
  const screen = await readScreen(page);
  const rows = [];
  for (let r = 1; r <= 64; ++r) {
    let row = '';
    for (let c = 1; c <= 64; ++c) row += screen.dot(20 + 4 * (c - 1) + 2, 20 + 4 * (r - 1) + 2) === 7 ? '#' : '-';
    rows.push(row);
  }
  return rows;
}

function differing(a, b) {
  let n = 0;
  for (let r = 0; r < 64; ++r) for (let c = 0; c < 64; ++c) n += a[r][c] !== b[r][c];
  return n;
}

const count = (rows) => rows.join('').split('#').length - 1;

async function waitForTitleEnd(page, end) {
  await page.waitForFunction((end) => document.title.endsWith(end), end, { timeout: 5000 });
}

test('字 pasted at mesh 64 is the canvas rendering of the named font, close to FreeType\'s', { skip: !existsSync(kHeadless) && `no ${kHeadless}` }, async () => {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 1000 } });
  try {
    const page = await openEditor(session, context, '?reference-font=IPAGothic');
    await click(page, 318, 40, 'right');
    await click(page, 298, 136);
    await waitForDot(page, 24, 100, 3);  // the grid lines of mesh 64
    await moveTo(page, 100, 100);
    await waitForDot(page, 102, 108, 7);  // the pointer drawn there
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.getElementById('screen').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    }, kZi);
    await waitForTitleEnd(page, kZi + ' from IPAGothic');
    await moveTo(page, 600, 380);
    await page.waitForTimeout(200);
    const canvas = await shownGrid(page);
    const gothic = headlessGrid('IPAGothic'), mincho = headlessGrid('IPAMincho');
    const off = differing(canvas, gothic);
    console.log(`canvas against FreeType, IPAGothic at 64: ${off} of ${count(gothic)} set dots differ (IPAMincho: ${differing(canvas, mincho)})`);
    assert.ok(count(canvas) > count(gothic) * 0.8 && count(canvas) < count(gothic) * 1.2, 'about as many dots set');
    assert.ok(off <= 120, `${off} dots differ from FreeType's glyph`);
    assert.ok(off < differing(canvas, mincho) / 2, 'far closer to the same font than to another');

    // f: the built-in font, then the page's font again; a code point no font
    // has is drawn by none.
    await page.keyboard.press('f');
    await waitForTitleEnd(page, kZi + ' from Unifont');
    await page.keyboard.press('f');
    await waitForTitleEnd(page, kZi + ' from IPAGothic');
    assert.equal(await page.evaluate(() => Module.host.referenceGlyph(0x10fffd, 64, 0)), null);
    // On the baseline of a font 16 rows above the bottom rather than 8: the
    // same dots 8 rows higher.
    const [low, high] = await page.evaluate(() => [8, 16].map((d) => Array.from(Module.host.referenceGlyph(0x5b57, 64, 0, d).dots)));
    assert.deepEqual(high.slice(0, 56 * 64), low.slice(8 * 64));
    assert.notDeepEqual(high, low);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
