// The text page the converter makes for a text holding a font's characters
// (tesserka-convert FONT --text IN page.html), as a browser shows it: the
// page loads the font's CSS and WOFF2 written beside it, each character is
// drawn dot for dot in its line and carries its description as a title.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { startBrowser } from './editor_page.mjs';
import { dotsAt } from './page_dots.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const kConvert = resolve(process.env.TESSERKA_CONVERT || join(here, '../../build/tesserka-convert'));
const n = 16;

// A ring, a chequer (dots touching at corners only) and a bar.
const picture = (set) => Array.from({ length: n }, (_, r) => Array.from({ length: n }, (_, c) => (set(r, c) ? '#' : '-')).join(''));
const kGlyphs = {
  E000: picture((r, c) => !(r >= 4 && r < 12 && c >= 4 && c < 12)),
  E001: picture((r, c) => (r + c) % 2 === 0),
  E002: picture((r) => r >= 6 && r < 9),
};

let work, session;
before(async () => {
  work = mkdtempSync(join(tmpdir(), 'tesserka-text-page-'));
  session = await startBrowser(work);
});
after(async () => {
  await session?.close();
  rmSync(work, { recursive: true, force: true });
});

test('the text page shows each of the font\'s characters dot for dot, titled with its description', async () => {
  for (const [code, rows] of Object.entries(kGlyphs)) writeFileSync(join(work, `${code}.pat`), rows.join('\n') + '\n');
  execFileSync(kConvert, ['--name', 'Text Page', ...Object.keys(kGlyphs).map((c) => join(work, `${c}.pat`)), join(work, 'gaiji.bdf')]);
  // The descriptions, as the glyphs' blocks record them.
  const bdf = readFileSync(join(work, 'gaiji.bdf'), 'utf8').replace(/(STARTCHAR uni(E00[0-2])\n(?:.*\n)*?BBX .*\n)/g, '$1COMMENT about 口+$2\n');
  writeFileSync(join(work, 'gaiji.bdf'), bdf);
  writeFileSync(join(work, 'letter.txt'), 'Dear <friend>,\n\uE000 and \uE001\n\n\uE002 & more\n');
  execFileSync(kConvert, [join(work, 'gaiji.bdf'), '--text', join(work, 'letter.txt'), join(work, 'letter.html')]);

  const context = await session.browser.newContext({ viewport: { width: 600, height: 400 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const failed = [];
  page.on('response', (response) => {
    if (response.status() !== 200) failed.push(response.url());
  });
  await page.goto(`${session.url}letter.html`);
  await page.evaluate(() => document.fonts.ready);
  await page.waitForSelector('body[data-placed="yes"]', { timeout: 10000 });
  const loaded = await page.evaluate(() => [...document.fonts].filter((f) => f.status === 'loaded').map((f) => f.family));
  assert.ok(loaded.includes('Text Page'), `the font face loaded: ${loaded}`);
  assert.deepEqual(failed, [], 'every file was served');
  assert.equal(await page.$eval('.text', (d) => d.textContent.split('\n')[0]), 'Dear <friend>,', 'the text kept as text');
  const spans = await page.$$eval('.gaiji', (list) =>
    list.map((s) => {
      const r = s.getBoundingClientRect();
      return { code: s.textContent.codePointAt(0).toString(16).toUpperCase(), title: s.title, x: r.x, y: r.y, width: r.width };
    }),
  );
  assert.deepEqual(spans.map((s) => s.code), ['E000', 'E001', 'E002']);
  for (const s of spans) {
    assert.equal(s.title, `口+${s.code} U+${s.code}`, 'the description the BDF records, and the code point');
    assert.ok(Number.isInteger(s.x) && Number.isInteger(s.y), `U+${s.code} stands on whole pixels: ${s.x}, ${s.y}`);
    assert.equal(s.width, n, `U+${s.code} is its advance wide`);
    const seen = await dotsAt(page, { x: s.x, y: s.y, width: n, height: n });
    assert.deepEqual(seen, kGlyphs[s.code], `U+${s.code} dot for dot:\n${seen.join('\n')}`);
  }
  await context.close();
});
