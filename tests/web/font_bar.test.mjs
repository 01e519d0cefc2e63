// The open font's bar under the browser page's screen follows the font, not
// the screen: right after Ctrl+S (no pointer moved since) its count, its line
// of characters and its downloads hold the saved character; a new font shows
// as new with no downloads until its first save; Ctrl+S typed right after the
// file-name editor saves into the font; and with a 64 x 64 font open the
// title and the whole screen stay in view at 1366 x 650 and 1920 x 950.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { cell, drop, loadByDialog, moveTo, openEditor, startBrowser, tap, waitForDot } from './editor_page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// U+E001, A, g and U+E003 (and a glyph without a code): U+E002 is free.
const kFont = readFileSync(join(here, '../data/fonts/foreign.bdf'), 'utf8');

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

// A plus of 16 x 16 dots: column 8 and row 8 set.
const kPlus = Array.from({ length: 16 }, (_, r) =>
  Array.from({ length: 16 }, (_, c) => (r === 7 || c === 7 ? '#' : '-')).join(''),
);
// A frame of 16 x 16 dots.
const kFrame = Array.from({ length: 16 }, (_, r) =>
  Array.from({ length: 16 }, (_, c) => (r % 15 === 0 || c % 15 === 0 ? '#' : '-')).join(''),
);

async function waitForTitle(page, part) {
  await page.waitForFunction((part) => document.title.includes(part), part, { timeout: 5000 });
}

// The bar's name line, e.g. "kiri.bdf (16 x 16, 4 characters)".
const barText = (page) => page.textContent('#font-name');

async function waitForBar(page, text) {
  try {
    await page.waitForFunction((text) => document.getElementById('font-name').textContent === text, text, { timeout: 5000 });
  } catch {
    assert.equal(await barText(page), text, 'the bar');
  }
}

// Drops the font and waits for its Characters page; its bar's count.
async function openFont(page, name, text) {
  await drop(page, 320, 230, [[name, text]]);
  await page.waitForFunction((name) => document.getElementById('font-name').textContent.startsWith(name + ' ('), name);
  await waitForDot(page, 52 + 2 * 36, 34, 3); // the Characters page's table
  return Number((await barText(page)).match(/(\d+) characters?\)$/)?.[1] ?? 0);
}

// Picks the code point U+E000 + k from the Characters page's first row.
async function pick(page, k) {
  await tap(page, 52 + k * 36 + 17, 51);
  await waitForTitle(page, `U+E00${k}`);
}

// Pastes the rows (the plus unless told) into grid 1, which then differs
// from the saved character.
async function pastePlus(page, rows = kPlus) {
  await moveTo(page, ...cell(1, 8, 8));
  await waitForDot(page, cell(1, 8, 8)[0] + 2, cell(1, 8, 8)[1] + 8, 7); // the arrow is there
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.getElementById('screen').dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }),
    );
  }, rows.join('\n') + '\n');
  await waitForTitle(page, '*');
}

async function downloaded(page, button) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return { name: file.suggestedFilename(), bytes: readFileSync(await file.path()) };
}

// The character as the browser draws it at 16 pixels from the font file's
// bytes, cut to the box of its dark pixels: '#' full, '-' empty, '?' between.
function drawnGlyph(page, bytes, character) {
  return page.evaluate(
    async ([bytes, character]) => {
      const face = new FontFace('drawn ' + Math.random(), new Uint8Array(bytes));
      document.fonts.add(await face.load());
      const g = new OffscreenCanvas(64, 64).getContext('2d');
      g.font = `16px "${face.family}"`;
      g.fillText(character, 20, 40);
      const a = g.getImageData(0, 0, 64, 64).data;
      const dark = [];
      for (let y = 0; y < 64; ++y) for (let x = 0; x < 64; ++x) if (a[(y * 64 + x) * 4 + 3] >= 128) dark.push([x, y]);
      if (dark.length === 0) return [];
      const xs = dark.map((d) => d[0]), ys = dark.map((d) => d[1]);
      const rows = [];
      for (let y = Math.min(...ys); y <= Math.max(...ys); ++y) {
        let row = '';
        for (let x = Math.min(...xs); x <= Math.max(...xs); ++x) {
          const alpha = a[(y * 64 + x) * 4 + 3];
          row += alpha === 255 ? '#' : alpha === 0 ? '-' : '?';
        }
        rows.push(row);
      }
      return rows;
    },
    [[...bytes], character],
  );
}

test('right after Ctrl+S, with no pointer move, the bar and its downloads hold the saved character', async () => {
  const page = await openEditor(session);
  const count = await openFont(page, 'kiri.bdf', kFont);
  await pick(page, 2);
  await pastePlus(page);

  await page.keyboard.press('Control+s');
  // At once, and nothing moves over the screen: the TrueType holds the plus.
  const ttf = await downloaded(page, '#download-ttf');
  assert.deepEqual(await drawnGlyph(page, ttf.bytes, '\uE002'), kPlus, 'the TrueType draws the saved plus');
  await waitForBar(page, `kiri.bdf (16 x 16, ${count + 1} characters)`);
  assert.ok((await page.textContent('#font-line')).includes('\uE002'), 'the line holds U+E002');
  const woff2 = await downloaded(page, '#download-woff2');
  assert.deepEqual(await drawnGlyph(page, woff2.bytes, '\uE002'), kPlus, 'the WOFF2 draws it too');
  const bdf = (await downloaded(page, '#download-bdf')).bytes.toString('utf8');
  assert.match(bdf, /ENCODING 57346\n/);
  assert.equal(bdf, await page.evaluate(() => Module.FS.readFile(Module.workDir + '/kiri.bdf', { encoding: 'utf8' })));
  // The line is drawn from the new TrueType once the browser has taken it.
  await page.waitForFunction(() => document.getElementById('font-line').style.fontFamily !== '');

  // A click in the same task as the key, while the save is still writing
  // (a file's fsync gives the browser control), gets the font saved by it.
  await pastePlus(page, kFrame);
  const [frame] = await Promise.all([
    page.waitForEvent('download'),
    page.evaluate(() => {
      const at = { key: 's', code: 'KeyS', ctrlKey: true, bubbles: true, cancelable: true };
      document.getElementById('screen').dispatchEvent(new KeyboardEvent('keydown', at));
      document.getElementById('download-ttf').click();
    }),
  ]);
  assert.deepEqual(await drawnGlyph(page, readFileSync(await frame.path()), '\uE002'), kFrame);
  assert.deepEqual(page.errors, []);
});

test('a new font shows as new with no downloads, and has them after its first save', async () => {
  const page = await openEditor(session);
  await loadByDialog(page, 1, 'neu.bdf');
  await page.waitForFunction(() => document.getElementById('font-name').textContent.startsWith('neu.bdf'));
  assert.equal(await barText(page), 'neu.bdf (new, no characters)');
  const buttons = ['#download-bdf', '#download-ttf', '#download-woff2', '#download-css'];
  for (const b of buttons) assert.equal(await page.isDisabled(b), true, `${b} while the font is new`);

  await waitForDot(page, 52 + 2 * 36, 34, 3);
  await pick(page, 0);
  await pastePlus(page);
  await page.keyboard.press('Control+s');
  await waitForBar(page, 'neu.bdf (16 x 16, 1 character)');
  for (const b of buttons) assert.equal(await page.isDisabled(b), false, `${b} after the first save`);
  const bdf = (await downloaded(page, '#download-bdf')).bytes.toString('utf8');
  assert.match(bdf, /CHARS 1\n[\s\S]*ENCODING 57344\n/);
  assert.deepEqual(await drawnGlyph(page, (await downloaded(page, '#download-ttf')).bytes, '\uE000'), kPlus);
  assert.match((await downloaded(page, '#download-css')).bytes.toString('utf8'), /@font-face[\s\S]*neu\.woff2/);
  assert.deepEqual(page.errors, []);
});

test('Ctrl+S typed right after a name in the file dialog saves the character, kept from the browser', async () => {
  const page = await openEditor(session);
  const count = await openFont(page, 'kiri.bdf', kFont);
  await pick(page, 2);
  await pastePlus(page);
  await page.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (e) => {
      if (e.ctrlKey && e.key === 's') window.keysSeen.push([document.activeElement === Module.host.keyField, e.defaultPrevented]);
    });
  });

  await tap(page, 50, 310); // FILE of grid 1
  await waitForDot(page, 28, 280, 3); // "Save Pattern"
  await tap(page, 60, 280);
  await waitForDot(page, 30, 276, 6);
  await page.waitForFunction(() => document.activeElement === Module.host.keyField);
  await page.keyboard.type('plus.pat');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Control+s'); // at once, wherever the keyboard is now

  await waitForBar(page, `kiri.bdf (16 x 16, ${count + 1} characters)`);
  const files = await page.evaluate(() => ({
    font: Module.FS.readFile(Module.workDir + '/kiri.bdf', { encoding: 'utf8' }),
    pattern: Module.FS.readFile(Module.workDir + '/plus.pat', { encoding: 'utf8' }),
  }));
  assert.match(files.font, /ENCODING 57346\n/, 'the font holds U+E002');
  assert.equal(files.pattern.split(/\r?\n/)[7], '#'.repeat(16), 'the pattern was saved too');
  const seen = await page.evaluate(() => window.keysSeen);
  assert.equal(seen.length, 1);
  assert.equal(seen[0][1], true, 'Ctrl+S is kept from the browser');
  await waitForTitle(page, 'kiri.bdf U+E002 |');
  assert.deepEqual(page.errors, []);
});

test('the Characters page takes its keys on the page: a code and Enter pick, Delete removes, and the bar follows', async () => {
  const page = await openEditor(session);
  const count = await openFont(page, 'kiri.bdf', kFont);
  await page.keyboard.type('e001');
  await page.keyboard.press('Enter');
  await waitForTitle(page, 'kiri.bdf U+E001 |');
  await page.keyboard.press('Control+o');
  await waitForDot(page, 52 + 2 * 36, 34, 3);
  await page.keyboard.press('Delete');
  await waitForDot(page, 292, 264, 4); // "Do it!"
  await tap(page, 300, 264, 'right');
  await waitForBar(page, `kiri.bdf (16 x 16, ${count - 1} characters)`);
  assert.ok(!(await page.textContent('#font-line')).includes('\uE001'), 'the line has no U+E001');
  const bdf = await page.evaluate(() => Module.FS.readFile(Module.workDir + '/kiri.bdf', { encoding: 'utf8' }));
  assert.doesNotMatch(bdf, /ENCODING 57345\n/);
  assert.deepEqual(page.errors, []);
});

// A 64 x 64 BDF of three characters, U+E000..U+E002: a frame, a diagonal, a
// filled square.
function bigFont() {
  const glyph = (code, dot) => {
    const rows = [];
    for (let y = 0; y < 64; ++y) {
      let bits = '';
      for (let x = 0; x < 64; ++x) bits += dot(x, y) ? '1' : '0';
      rows.push(BigInt('0b' + bits).toString(16).toUpperCase().padStart(16, '0'));
    }
    return `STARTCHAR uni${code.toString(16).toUpperCase()}\nENCODING ${code}\nSWIDTH 1000 0\nDWIDTH 64 0\n` +
      `BBX 64 64 0 -8\nBITMAP\n${rows.join('\n')}\nENDCHAR\n`;
  };
  const shapes = [
    (x, y) => x === 0 || y === 0 || x === 63 || y === 63,
    (x, y) => x === y,
    (x, y) => x > 8 && x < 56 && y > 8 && y < 56,
  ];
  return 'STARTFONT 2.1\nFONT -test-Big-Medium-R-Normal--64-640-75-75-C-640-ISO10646-1\nSIZE 64 75 75\n' +
    'FONTBOUNDINGBOX 64 64 0 -8\nSTARTPROPERTIES 3\nPIXEL_SIZE 64\nFONT_ASCENT 56\nFONT_DESCENT 8\nENDPROPERTIES\n' +
    `CHARS ${shapes.length}\n` + shapes.map((s, k) => glyph(0xe000 + k, s)).join('') + 'ENDFONT\n';
}

// Where the title, the screen and the bars are, in the window's terms.
function layout(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { top: r.top, bottom: r.bottom, left: r.left, right: r.right, width: r.width, height: r.height };
    };
    const root = document.documentElement;
    return {
      title: box('title'), screen: box('screen'), font: box('font'),
      width: root.clientWidth, height: root.clientHeight, scrollHeight: root.scrollHeight, scrollY: window.scrollY,
    };
  });
}

// The title and the whole screen, at a whole scale, are in the window.
function assertInView(l, what) {
  assert.ok(l.title.top >= 0, `${what}: the title's top ${l.title.top} is on the page`);
  assert.ok(l.title.bottom <= l.screen.top, `${what}: the title is above the screen`);
  assert.ok(l.screen.bottom <= l.height && l.screen.left >= 0 && l.screen.right <= l.width,
    `${what}: the screen ${JSON.stringify(l.screen)} is inside ${l.width} x ${l.height}`);
  assert.ok(l.screen.width >= 640 && l.screen.width % 640 === 0 && l.screen.height * 640 === l.screen.width * 400,
    `${what}: the screen is 640 x 400 at a whole scale: ${l.screen.width} x ${l.screen.height}`);
}

test('with a 64 x 64 font open the title and the whole screen stay in view at 1366 x 650 and 1920 x 950', async () => {
  const sizes = [{ width: 1366, height: 650 }, { width: 1920, height: 950 }];
  for (const [k, size] of sizes.entries()) {
    const context = await session.browser.newContext({ viewport: size });
    const page = await openEditor(session, context);
    await openFont(page, 'big.bdf', bigFont());
    assert.equal(await barText(page), 'big.bdf (64 x 64, 3 characters)');
    await page.waitForFunction(() => document.getElementById('font-line').style.fontFamily !== '');
    const what = `${size.width} x ${size.height}`;
    const l = await layout(page);
    assertInView(l, what);
    // The bars under the screen are a scroll away at most, and the page
    // scrolls back up to the title.
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    const end = await layout(page);
    assert.ok(end.font.bottom <= end.height + 1, `${what}: the font's bar can be scrolled to`);
    await page.evaluate(() => window.scrollTo(0, 0));
    assertInView(await layout(page), `${what}, scrolled back`);

    // The window changed to the other size: laid out again.
    const other = sizes[1 - k];
    await page.setViewportSize(other);
    await page.waitForFunction(
      (w) => document.documentElement.clientWidth === w &&
        document.getElementById('screen').getBoundingClientRect().bottom <= document.documentElement.clientHeight,
      other.width, { timeout: 3000 });
    assertInView(await layout(page), `${what} resized to ${other.width} x ${other.height}`);
    assert.deepEqual(page.errors, []);
    await context.close();
  }
});

// An input method's text reaches the page through the name field: what it
// composes is shown there and taken once committed.
async function compose(page, text) {
  await page.evaluate((text) => {
    const field = Module.host.keyField;
    field.dispatchEvent(new CompositionEvent('compositionstart', { data: '' }));
    field.value = text;
    field.dispatchEvent(new InputEvent('input', { data: text, isComposing: true }));
  }, text);
  assert.equal(await page.evaluate(() => getComputedStyle(Module.host.keyField).opacity), '1', 'the composition shows');
  await page.evaluate(() => Module.host.keyField.dispatchEvent(new CompositionEvent('compositionend', {})));
  assert.equal(await page.evaluate(() => getComputedStyle(Module.host.keyField).opacity), '0');
}

test('the record is typed on the Characters page, composed text included, and Ctrl+S saves it into the BDF', async () => {
  const page = await openEditor(session);
  await openFont(page, 'kiri.bdf', kFont);
  await page.keyboard.type('e001');
  await page.keyboard.press('Enter');
  await waitForTitle(page, 'kiri.bdf U+E001 |');
  await page.keyboard.press('Control+o');
  await waitForDot(page, 52 + 2 * 36, 34, 3);
  await tap(page, 200, 328); // "Reading :"
  await page.waitForFunction(() => document.activeElement === Module.host.keyField);
  await compose(page, 'がいじ');
  await page.keyboard.type(' gaiji');
  await tap(page, 540, 328); // "Same as :"
  await page.keyboard.type('U+546D');
  await tap(page, 300, 344); // "About :"
  await page.waitForFunction(() => document.activeElement === Module.host.keyField);
  await compose(page, '口+世');
  await page.keyboard.press('Enter');
  await page.keyboard.press('Control+s');
  const read = () => page.evaluate(() => Module.FS.readFile(Module.workDir + '/kiri.bdf', { encoding: 'utf8' }));
  await page.waitForFunction(() =>
    Module.FS.readFile(Module.workDir + '/kiri.bdf', { encoding: 'utf8' }).includes('COMMENT about'));
  assert.match(await read(),
    /STARTCHAR uniE001\n[^]*?BBX [^\n]*\nCOMMENT reading がいじ\nCOMMENT reading gaiji\nCOMMENT about 口\+世\nCOMMENT same-as U\+546D\nBITMAP\n/);
  await waitForTitle(page, 'kiri.bdf U+E001 |');
  assert.deepEqual(page.errors, []);
});
