// The similar characters on the browser page: the index of the canvas's
// ideographs built in slices while the editor answers, then u shows the
// strip for a kanji drawn in grid 1 with that kanji first; a left click
// records it as the picked character's "Same as", a right click puts its
// glyph into grid 2; the next visit reads the index from the browser's
// storage.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { click, drop, moveTo, openEditor, readScreen, startBrowser, tap, waitForDot, waitForEditor } from './editor_page.mjs';

const kZi = '\u5b57';
// A BDF font of 64 x 64 dots with one empty character, U+E000.
const kFont = [
  'STARTFONT 2.1', 'FONT -misc-Big-Medium-R-Normal--64-640-75-75-C-640-ISO10646-1', 'SIZE 64 75 75',
  'FONTBOUNDINGBOX 64 64 0 -8', 'STARTPROPERTIES 3', 'PIXEL_SIZE 64', 'FONT_ASCENT 56', 'FONT_DESCENT 8', 'ENDPROPERTIES', 'CHARS 1',
  'STARTCHAR uniE000', 'ENCODING 57344', 'SWIDTH 1000 0', 'DWIDTH 64 0', 'BBX 64 64 0 -8', 'BITMAP',
  ...Array(64).fill('0000000000000000'), 'ENDCHAR', 'ENDFONT', '',
].join('\n');
// The strip's first cell (framed yellow, the closest) and the editor's grids
// at mesh 64 (4 dots a cell).
const kFirstCell = [36 + 17, 96 + 17];
const kYellow = 6;

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

async function waitForTitle(page, part, timeout = 5000) {
  await page.waitForFunction((part) => document.title.includes(part), part, { timeout });
}

// Pastes the text on the canvas, as the system's paste does.
async function paste(page, text) {
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.getElementById('screen').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// Set dots of a grid at mesh 64.
async function setDots(page, grid) {
  const screen = await readScreen(page);
  let n = 0;
  for (let r = 0; r < 64; ++r) for (let c = 0; c < 64; ++c) n += screen.dot((grid === 1 ? 20 : 363) + 4 * c + 2, 20 + 4 * r + 2) === 7;
  return n;
}

// Waits until the strip has given the screen back to the editor: the first
// cell's yellow frame is gone (the editor shows no yellow there).
async function waitForEditorBack(page) {
  await page.waitForFunction(() => {
    const d = document.getElementById('screen').getContext('2d').getImageData(36, 96, 1, 1).data;
    return !(d[0] > 127 && d[1] > 127 && d[2] < 128);
  }, null, { timeout: 5000 });
}

// Presses u until the strip shows: the first press starts the index, the
// editor answers meanwhile (a key typed during the build reaches it).
async function openStrip(page) {
  const started = Date.now();
  await page.keyboard.press('u');
  for (;;) {
    try {
      await waitForDot(page, 36, 96, kYellow, 1000);
      return (Date.now() - started) / 1000;
    } catch {
      assert.ok(Date.now() - started < 120000, 'the strip shows within two minutes');
      await page.keyboard.press('u');
    }
  }
}

test('a drawn 字 finds 字 first; a left click records it as Same as, a right click puts it into grid 2', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 1000 } });
  try {
    const page = await openEditor(session, context, '?reference-font=IPAGothic');
    await drop(page, 320, 230, [['big.bdf', kFont]]);
    await waitForDot(page, 52 + 2 * 36, 34, 3); // the Characters page's table
    await tap(page, 52 + 17, 51); // U+E000
    await waitForTitle(page, 'U+E000');
    await moveTo(page, 200, 200);
    await waitForDot(page, 202, 208, 7); // the arrow is there
    await paste(page, kZi);
    await waitForTitle(page, '*');
    assert.ok((await setDots(page, 1)) > 300, 'grid 1 holds the drawn kanji');

    // The first u starts the index; the editor answers meanwhile: a tool's
    // key reaches it (the title follows) before the index is done.
    await page.keyboard.press('u');
    const building = Date.now();
    await page.keyboard.press('l');
    await waitForTitle(page, '\u2014 line', 3000);
    await page.keyboard.press('p');
    await waitForTitle(page, '\u2014 pen', 3000);
    assert.notEqual((await readScreen(page)).dot(36, 96), kYellow, 'the index is still being built');
    console.log(`the editor took two keys within ${((Date.now() - building) / 1000).toFixed(1)} s of the first u`);
    const seconds = await openStrip(page);
    console.log(`the index of the canvas's ideographs (IPAGothic) built and the strip shown in ${seconds.toFixed(1)} s`);
    for (let k = 1; k < 8; ++k) assert.equal((await readScreen(page)).dot(36 + 72 * k, 96), 3, `cell ${k + 1} framed`);
    await tap(page, ...kFirstCell);
    await waitForEditorBack(page);
    await page.keyboard.press('Control+s');
    await page.waitForFunction(() => Module.FS.readFile(Module.workDir + '/big.bdf', { encoding: 'utf8' }).includes('same-as'));
    const saved = await page.evaluate(() => Module.FS.readFile(Module.workDir + '/big.bdf', { encoding: 'utf8' }));
    assert.match(saved, /\nCOMMENT same-as U\+5B57\n/, 'the closest is 字, recorded as Same as');

    // Built once: the Characters page's "Similar" shows the strip at once,
    // and so does u.
    await page.keyboard.press('Control+o');
    await waitForDot(page, 52 + 2 * 36, 34, 3);
    await tap(page, 440, 376); // " Similar ", row 24 from column 52
    await waitForDot(page, 36, 96, kYellow, 5000);
    await page.keyboard.press('Escape');
    await waitForEditorBack(page);
    assert.equal(await setDots(page, 2), 0, 'grid 2 empty');
    await page.keyboard.press('u');
    await waitForDot(page, 36, 96, kYellow, 2000);
    await tap(page, ...kFirstCell, 'right');
    await waitForEditorBack(page);
    const drawn = await setDots(page, 2);
    assert.ok(drawn > 300, `grid 2 holds the character (${drawn} dots)`);

    // The index is kept in the browser's storage: the next visit reads it
    // at its first u. With no font open a left click puts the glyph into
    // grid 2 too.
    await page.waitForFunction(() => Module.host.ideographs.store.state === 'kept' && Module.host.ideographs.store.time > 0,
      null, { timeout: 30000 });
    await page.reload();
    await waitForEditor(page);
    await click(page, 318, 40, 'right');
    await click(page, 298, 136); // mesh 64
    await waitForDot(page, 24, 100, 3);
    await moveTo(page, 200, 200);
    await waitForDot(page, 202, 208, 7);
    await paste(page, kZi);
    await page.waitForFunction(() => document.title.includes('from IPAGothic'));
    const again = await openStrip(page);
    console.log(`the next visit read the kept index and showed the strip in ${again.toFixed(1)} s`);
    assert.ok(again < 15, `the kept index is read, not built again (${again.toFixed(1)} s)`);
    await tap(page, ...kFirstCell);
    await waitForEditorBack(page);
    assert.ok((await setDots(page, 2)) > 300, 'grid 2 holds the character');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
