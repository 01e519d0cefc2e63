// The web font the converter writes, as a browser shows it: the specimen
// page loads the CSS and, with the TrueType taken away, the WOFF2, and every
// glyph is drawn dot for dot at one and four pixels a dot.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { startBrowser } from './editor_page.mjs';
import { dotsAt } from './page_dots.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const kConvert = resolve(process.env.TESSERKA_CONVERT || join(here, '../../build/tesserka-convert'));

// Glyphs of side n: scattered dots, a ring, a chequer (dots touching at
// corners only), a full square, an empty one, and scattered dots in plane 15.
function glyphs(n) {
  let seed = n * 7919;
  const picture = (set) => Array.from({ length: n }, (_, r) => Array.from({ length: n }, (_, c) => (set(r, c) ? '#' : '-')).join(''));
  const scattered = () =>
    picture(() => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return Math.floor(seed / 65536) % 5 < 2;
    });
  const q = Math.floor(n / 4);
  return {
    E000: scattered(),
    E001: picture((r, c) => !(r >= q && r < n - q && c >= q && c < n - q)),
    E002: picture((r, c) => (r + c) % 2 === 0),
    E003: picture(() => true),
    E004: picture(() => false),
    F0000: scattered(),
  };
}

let work, session;
before(async () => {
  work = mkdtempSync(join(tmpdir(), 'tesserka-specimen-'));
  session = await startBrowser(work);
});
after(async () => {
  await session?.close();
  rmSync(work, { recursive: true, force: true });
});

const scaled = (rows, k) => rows.flatMap((row) => Array(k).fill([...row].map((c) => c.repeat(k)).join('')));

// The glyph is looked for in a margin around its box: the picture must
// appear there whole, at one whole-pixel offset (found from the topmost and
// leftmost set pixels), with nothing else set; the offset is the box's.
const kMargin = 2;
function firstSet(rows) {
  let top = -1, left = -1;
  rows.forEach((row, y) => {
    const x = row.indexOf('#');
    if (x >= 0 && top < 0) top = y;
    if (x >= 0 && (left < 0 || x < left)) left = x;
  });
  return { top, left };
}
function placed(seen, picture) {
  const a = firstSet(seen), b = firstSet(picture);
  if (b.top < 0) return a.top < 0 ? { dx: 0, dy: 0 } : null;
  if (a.top < 0) return null;
  const dy = a.top - b.top, dx = a.left - b.left;
  const side = picture.length;
  const framed = seen.map((row, y) =>
    [...row].map((_, x) => {
      const r = y - dy, c = x - dx;
      return r >= 0 && r < side && c >= 0 && c < side ? picture[r][c] : '-';
    }).join(''),
  );
  return JSON.stringify(framed) === JSON.stringify(seen) ? { dx, dy } : null;
}

for (const n of [16, 37]) {
  test(`the specimen page shows every glyph of a ${n}-dot font from its WOFF2, dot for dot at ${n} and ${4 * n} pixels`, async () => {
    const folder = join(work, `n${n}`);
    execFileSync('mkdir', ['-p', folder]);
    const wanted = glyphs(n);
    const inputs = [];
    for (const [code, rows] of Object.entries(wanted)) {
      writeFileSync(join(folder, `${code}.pat`), rows.join('\n') + '\n');
      inputs.push(join(folder, `${code}.pat`));
    }
    execFileSync(kConvert, ['--name', `Gaiji Web ${n}`, ...inputs, join(folder, 'gaiji.html')]);
    unlinkSync(join(folder, 'gaiji.ttf'));  // only the WOFF2 is left to load

    const context = await session.browser.newContext({ viewport: { width: 1000, height: 2000 }, deviceScaleFactor: 1 });
    const page = await context.newPage();
    const failed = [];
    page.on('requestfailed', (request) => failed.push(request.url()));
    page.on('response', (response) => {
      if (response.status() !== 200) failed.push(response.url());
    });
    await page.goto(`${session.url}n${n}/gaiji.html`);
    await page.evaluate(() => document.fonts.ready);
    const loaded = await page.evaluate(() => [...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.family));
    assert.deepEqual(loaded, [`Gaiji Web ${n}`, `Gaiji Web ${n} metrics`], 'the font faces loaded');
    const boxes = await page.$$eval('.glyph', (spans) =>
      spans.map((s) => {
        const r = s.getBoundingClientRect();
        return { code: s.dataset.code, scale: Number(s.dataset.scale), x: r.x, y: r.y, width: r.width, height: r.height };
      }),
    );
    assert.equal(boxes.length, 2 * Object.keys(wanted).length);
    for (const box of boxes) {
      const side = n * box.scale;
      assert.ok(Number.isInteger(box.x) && Number.isInteger(box.y), `U+${box.code} stands on whole pixels: ${box.x}, ${box.y}`);
      assert.equal(box.width, side, `U+${box.code} at ${side} px is its advance wide`);
      const m = kMargin;
      const seen = await dotsAt(page, { x: box.x - m, y: box.y - m, width: side + 2 * m, height: side + 2 * m });
      const at = placed(seen, scaled(wanted[box.code], box.scale));
      assert.ok(at !== null, `U+${box.code} at ${side} pixels, dot for dot:\n${seen.join('\n')}`);
      if (box.code !== 'E004') assert.deepEqual(at, { dx: m, dy: m }, `U+${box.code} at ${side} pixels fills its box`);
    }
    assert.deepEqual(failed.filter((url) => !url.endsWith('/gaiji.ttf')), [], 'every other file was served');
    await context.close();
  });
}
