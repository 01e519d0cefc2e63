// Fonts of CJK code sets in the browser, whose program converts the codes
// with the page's TextDecoder where the desktop programs use iconv: a JIS X
// 0208 font opens with 亜 at U+4E9C and a saved 亜 goes back under 0x3021,
// the rest of the file byte for byte; a font holding every code of a set
// reads as the desktop reads it (the TrueType the page makes of it is the
// converter's, each glyph's dots naming its code); JIS X 0213, which the
// browser cannot decode, is refused with the reason.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { cell, drop, moveTo, openEditor, readScreen, startBrowser, waitForDot } from './editor_page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const kConvert = resolve(process.env.TESSERKA_CONVERT || join(here, '../../build/tesserka-convert'));
const kJis = readFileSync(join(here, '../data/fonts/jiskan16-excerpt.bdf'), 'utf8');
// The screen's text is Unifont's (the program's build compiles it in).
const kUnifont = '/usr/share/unifont/unifont_jp.hex';

let session, work;
before(async () => {
  session = await startBrowser();
  work = mkdtempSync(join(tmpdir(), 'tesserka-code-sets-'));
});
after(async () => {
  await session?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

const hex4 = (n) => n.toString(16).toUpperCase().padStart(4, '0');

// A 16 x 16 font of the registry and encoding with a glyph at every code:
// its first row the code's 16 bits, so each glyph's dots name its code.
function everyCodeFont(registry, encoding, codes) {
  let text = `STARTFONT 2.1\nFONT -misc-fixed-medium-r-normal--16-150-75-75-c-160-${registry}-${encoding}\n` +
    `SIZE 16 75 75\nFONTBOUNDINGBOX 16 16 0 -2\nSTARTPROPERTIES 2\nCHARSET_REGISTRY "${registry}"\n` +
    `CHARSET_ENCODING "${encoding}"\nENDPROPERTIES\nCHARS ${codes.length}\n`;
  for (const code of codes)
    text += `STARTCHAR c${hex4(code)}\nENCODING ${code}\nSWIDTH 1000 0\nDWIDTH 16 0\nBBX 16 16 0 -2\nBITMAP\n` +
      `${hex4(code)}\n${'8000\n'.repeat(15)}ENDCHAR\n`;
  return text + 'ENDFONT\n';
}

const range = (first, last) => Array.from({ length: last - first + 1 }, (_, k) => first + k);
// Every code of a 94 x 94 set, and of Big5's two-byte form.
const square = range(0x21, 0x7e).flatMap((row) => range(0x21, 0x7e).map((c) => (row << 8) | c));
const big5 = range(0x81, 0xfe).flatMap((lead) => [...range(0x40, 0x7e), ...range(0xa1, 0xfe)].map((t) => (lead << 8) | t));

// Drops the font and waits until the page has it (its bar) or the red line
// tells why not.
async function dropFont(page, name, text) {
  await drop(page, 320, 230, [[name, text]]);
  await page.waitForFunction((name) => document.getElementById('font-name').textContent.startsWith(name + ' ('), name, {
    timeout: 60000,
  });
}

async function downloaded(page, button) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return readFileSync(await file.path());
}

test('a JIS X 0208 font opens with 亜 at U+4E9C, and 亜 saved goes back under 0x3021', async () => {
  const page = await openEditor(session);
  await dropFont(page, 'jis.bdf', kJis);
  const line = await page.textContent('#font-line');
  assert.deepEqual([...line].map((c) => c.codePointAt(0).toString(16)), ['3000', '3042', '4e9c']);
  await waitForDot(page, 52 + 2 * 36, 34, 3); // the Characters page's table
  await page.keyboard.type('4E9C');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.title.includes('U+4E9C'));
  // A plus pasted into grid 1 and saved.
  const plus = Array.from({ length: 16 }, (_, r) => Array.from({ length: 16 }, (_, c) => (r === 7 || c === 7 ? '#' : '-')).join(''));
  await moveTo(page, ...cell(1, 8, 8));
  await waitForDot(page, cell(1, 8, 8)[0] + 2, cell(1, 8, 8)[1] + 8, 7);
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.getElementById('screen').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, plus.join('\n') + '\n');
  await page.waitForFunction(() => document.title.includes('*'));
  await page.keyboard.press('Control+s');
  await page.waitForFunction(() => !document.title.includes('*'));
  const saved = await page.evaluate(() => Module.FS.readFile(Module.workDir + '/jis.bdf', { encoding: 'utf8' }));
  const start = kJis.indexOf('STARTCHAR 3021\n'), end = kJis.indexOf('ENDCHAR\n', start);
  const bitmap = plus.map((row) => hex4(parseInt(row.replace(/#/g, '1').replace(/-/g, '0'), 2))).join('\n');
  const block = kJis.slice(start, end).replace(/BITMAP\n[\s\S]*$/, `BITMAP\n${bitmap}\n`);
  assert.match(block, /^STARTCHAR 3021\nENCODING 12321\n/);
  assert.equal(saved, kJis.slice(0, start) + block + kJis.slice(end));
  assert.deepEqual(page.errors, []);
});

// Each set the browser decodes, every code of it: the page's TrueType of the
// font is the converter's of the same file.
const kSets = [
  ['JISX0208.1983', '0', square],
  ['JISX0212.1990', '0', square],
  ['GB2312.1980', '0', square],
  ['KSC5601.1987', '0', square],
  ['BIG5', '0', big5],
  ['JISX0201.1976', '0', range(0, 0xff)],
];
for (const [registry, encoding, codes] of kSets) {
  test(`every code of ${registry}-${encoding} reads in the browser as on the desktop`, async () => {
    const name = `all-${registry}.bdf`;
    const text = everyCodeFont(registry, encoding, codes);
    writeFileSync(join(work, name), text);
    execFileSync(kConvert, [join(work, name), join(work, 'desktop.ttf')], { stdio: 'pipe' });
    const desktop = readFileSync(join(work, 'desktop.ttf'));
    const page = await openEditor(session);
    await dropFont(page, name, text);
    const browser = await downloaded(page, '#download-ttf');
    assert.ok(browser.length > 1000, 'a TrueType');
    assert.ok(browser.equals(desktop), `the TrueType of ${name} differs from the converter's`);
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
}

// Whether the screen shows the ASCII text in red (colour 4) in one of its
// text rows, 8 x 16 dots a character from Unifont's glyphs.
async function showsRedText(page, text) {
  const glyphs = new Map();
  for (const line of readFileSync(kUnifont, 'latin1').split('\n')) {
    const [code, bits] = line.split(':');
    if (code && code.length === 4 && parseInt(code, 16) < 0x80) glyphs.set(parseInt(code, 16), bits);
  }
  const screen = await readScreen(page);
  const matches = (x0, y0) => {
    for (let k = 0; k < text.length; ++k) {
      const bits = glyphs.get(text.charCodeAt(k));
      for (let y = 0; y < 16; ++y) {
        const row = parseInt(bits.slice(2 * y, 2 * y + 2), 16);
        for (let x = 0; x < 8; ++x) if (((row >> (7 - x)) & 1) !== (screen.dot(x0 + 8 * k + x, y0 + y) === 4 ? 1 : 0)) return false;
      }
    }
    return true;
  };
  for (let y0 = 0; y0 + 16 <= 400; y0 += 16)
    for (let x0 = 0; x0 + 8 * text.length <= 640; x0 += 8) if (matches(x0, y0)) return true;
  return false;
}

// JIS X 0213 is not among the browser's decoders: its font is refused, the
// red line naming the set and the converter the page lacks.
test('a JIS X 0213 font is refused in the browser, and the red line says why', async () => {
  const page = await openEditor(session);
  const text = everyCodeFont('JISX0213.2000', '1', [0x3021]);
  await drop(page, 320, 230, [['x0213.bdf', text]]);
  let shown = false;
  for (let tries = 0; tries < 50 && !shown; ++tries) {
    await page.waitForTimeout(100);
    shown = await showsRedText(page, '(JISX0213.2000-1) cannot be converted to Unicode here');
  }
  assert.ok(shown, 'the red line tells the code set cannot be converted');
  assert.ok(await showsRedText(page, 'code set JIS X 0213 plane 1'));
  assert.equal(await page.isHidden('#font'), true, 'no font is open');
  assert.deepEqual(page.errors, []);
});
