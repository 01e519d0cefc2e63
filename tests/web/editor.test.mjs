// End-to-end tests of the browser build in Debian's chromium: the start
// screen read back from the canvas, painting and shifting with the mouse, the
// page's own behaviour, a save through the file dialog that survives a reload
// and loads into the other grid, and the Upload and Download controls.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { after, before, describe, test } from 'node:test';

import {
  click,
  loadByDialog,
  moveTo,
  openEditor,
  readScreen,
  startBrowser,
  tap,
  waitForDot,
  waitForEditor,
  waitForStored,
} from './editor_page.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

// A 16 x 16 pattern text: the given rows set at the given columns (1-based).
function patternText(cells) {
  const rows = [];
  for (let r = 1; r <= 16; ++r) {
    let row = '';
    for (let c = 1; c <= 16; ++c) row += cells.some(([cr, cc]) => cr === r && cc === c) ? '#' : '-';
    rows.push(row + '\r\n');
  }
  return rows.join('');
}

// A place on the editor screen where the pointer covers nothing the tests read.
const kRest = [320, 230];

test('the start screen shows the frame, both grids, the shift marks and the panel', async () => {
  const page = await openEditor(session);
  const screen = await readScreen(page);
  const expected = [
    ['frame outside', 4, 4, 3],
    ['frame border', 9, 200, 2],
    ['frame border bottom', 320, 390, 2],
    ['working area', 320, 230, 0],
    ['grid 1 left line', 20, 100, 3],
    ['grid 1 second line', 36, 25, 3],
    ['grid 1 top line', 100, 20, 3],
    ['grid 1 bottom line', 100, 276, 3],
    ['grid 1 cell inside', 28, 28, 0],
    ['grid 2 left line', 363, 100, 3],
    ['grid 2 right line', 619, 100, 3],
    ['grid 2 cell inside', 371, 28, 0],
    ['shift mark up-left of grid 1', 14, 14, 4],
    ['shift mark up of grid 1', 148, 15, 4],
    ['shift mark right of grid 2', 623, 148, 4],
    ['Mesh button box', 300, 40, 4],
    ['mesh 16 selected', 298, 72, 6],
    ['mesh 24 not selected', 298, 88, 0],
    ['FILE button of grid 1', 36, 310, 3],
    ['QUIT button', 292, 344, 4],
  ];
  for (const [what, x, y, colour] of expected) assert.equal(screen.dot(x, y), colour, `${what} at (${x}, ${y})`);
  // The title "TESSERKA" in text row 24 from column 20.
  let white = 0;
  for (let y = 368; y < 384; ++y) for (let x = 152; x < 216; ++x) white += screen.dot(x, y) === 7;
  assert.ok(white > 40, `title dots: ${white}`);
  assert.deepEqual(page.errors, []);
});

test('a left click sets a cell, a right click on a shift mark moves the pattern', async () => {
  const page = await openEditor(session);
  await click(page, 100, 60);
  await moveTo(page, ...kRest);
  await waitForDot(page, 104, 60, 7);
  let screen = await readScreen(page);
  assert.equal(screen.dot(108, 64), 7, 'the cell at row 3, column 6 is white');
  assert.equal(screen.dot(88, 60), 0, 'its left neighbour stays black');
  assert.equal(screen.dot(100, 60), 3, 'the grid line stays');

  await tap(page, 280, 148, 'right');
  await moveTo(page, ...kRest);
  await waitForDot(page, 120, 60, 7);
  screen = await readScreen(page);
  assert.equal(screen.dot(104, 60), 0, 'the old cell is reset');
  assert.equal(screen.dot(126, 64), 7, 'the pattern moved one cell right');
  assert.equal(screen.dot(140, 64), 0, 'and no further');
  assert.deepEqual(page.errors, []);
});

test('the page scales the screen by a whole number, hides the host cursor and keeps right clicks', async () => {
  const page = await openEditor(session);
  const look = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const style = getComputedStyle(canvas);
    return { width: canvas.getBoundingClientRect().width, cursor: style.cursor, rendering: style.imageRendering };
  });
  assert.ok(Number.isInteger(look.width / 640) && look.width >= 640, `canvas width ${look.width}`);
  assert.equal(look.cursor, 'none');
  assert.equal(look.rendering, 'pixelated');

  await page.evaluate(() => {
    window.menuEvents = [];
    window.addEventListener('contextmenu', (e) => window.menuEvents.push(e.defaultPrevented));
  });
  await click(page, 320, 230, 'right');
  assert.deepEqual(await page.evaluate(() => window.menuEvents), [true], 'the context menu is suppressed');

  // The pointer is the program's own arrow: black edge at the tip, white inside.
  await moveTo(page, 320, 230);
  await waitForDot(page, 321, 232, 7);
  const screen = await readScreen(page);
  assert.equal(screen.dot(320, 230), 0);
  assert.equal(screen.dot(320, 240), 0, 'left edge of the arrow');
  assert.equal(screen.dot(322, 238), 7, 'inside of the arrow');
});

describe('a pattern saved through the file dialog', () => {
  let context, page;
  const saved = patternText([[3, 7]]);

  before(async () => {
    context = await session.browser.newContext({ viewport: { width: 1400, height: 1000 }, acceptDownloads: true });
    page = await openEditor(session, context);
  });
  after(async () => {
    await context?.close();
  });

  test('is written under the typed name', async () => {
    await click(page, 100, 60);
    await tap(page, 280, 148, 'right');
    await moveTo(page, ...kRest);
    await waitForDot(page, 120, 60, 7);

    await tap(page, 50, 310); // FILE of grid 1
    await waitForDot(page, 28, 280, 3); // the dialog's "Save Pattern" button
    await tap(page, 60, 280);
    await waitForDot(page, 30, 276, 6); // highlighted while the name is entered
    // "heart.paxt", then Left, Backspace, Left, Left, "z", Left, Delete, Right
    // leave "heart.pat".
    await page.keyboard.type('heart.paxt');
    for (const key of ['ArrowLeft', 'Backspace', 'ArrowLeft', 'ArrowLeft', 'z', 'ArrowLeft', 'Delete', 'ArrowRight'])
      await page.keyboard.press(key);
    await page.keyboard.press('Enter');
    await waitForDot(page, 28, 280, 0); // back on the editor screen
    await waitForDot(page, 126, 64, 7);

    const text = await page.evaluate(() => Module.FS.readFile(Module.workDir + '/heart.pat', { encoding: 'utf8' }));
    assert.equal(text, saved);
  });

  test('is offered for download', async () => {
    await waitForStored(page, 'heart.pat');
    await page.waitForFunction(() => [...document.querySelectorAll('#file-list option')].some((o) => o.value === 'heart.pat'));
    await page.selectOption('#file-list', 'heart.pat');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
    assert.equal(download.suggestedFilename(), 'heart.pat');
    assert.equal(await readFile(await download.path(), 'utf8'), saved);
  });

  test('is still there after a reload and loads into grid 2', async () => {
    await page.reload();
    await waitForEditor(page);
    const text = await page.evaluate(() => Module.FS.readFile(Module.workDir + '/heart.pat', { encoding: 'utf8' }));
    assert.equal(text, saved);
    let screen = await readScreen(page);
    assert.equal(screen.dot(126, 64), 0, 'the reloaded editor starts empty');

    await loadByDialog(page, 2, 'heart.pat');
    await waitForDot(page, 268, 280, 0);
    await moveTo(page, ...kRest);
    await waitForDot(page, 469, 64, 7);
    screen = await readScreen(page);
    assert.equal(screen.dot(453, 64), 0, 'column 6 of grid 2 stays reset');
    assert.equal(screen.dot(126, 64), 0, 'grid 1 is untouched');
    assert.deepEqual(page.errors, []);
  });
});

test('an uploaded file lands in the working directory and survives a reload', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 1000 } });
  try {
    const page = await openEditor(session, context);
    const smile = patternText([[5, 5], [5, 12], [11, 8]]);
    await page.setInputFiles('#upload-input', { name: 'smile.pat', mimeType: 'text/plain', buffer: Buffer.from(smile) });
    await page.waitForFunction(() => [...document.querySelectorAll('#file-list option')].some((o) => o.value === 'smile.pat'));
    await waitForStored(page, 'smile.pat');
    await page.reload();
    await waitForEditor(page);
    const text = await page.evaluate(() => Module.FS.readFile(Module.workDir + '/smile.pat', { encoding: 'utf8' }));
    assert.equal(text, smile);

    // The dialog finds it: loaded into grid 1, its cells show.
    await loadByDialog(page, 1, 'smile.pat');
    await waitForDot(page, 268, 280, 0);
    await moveTo(page, ...kRest);
    await waitForDot(page, 90, 90, 7); // row 5, column 5
    const screen = await readScreen(page);
    assert.equal(screen.dot(202, 90), 7, 'row 5, column 12');
    assert.equal(screen.dot(138, 186), 7, 'row 11, column 8');
    assert.equal(screen.dot(106, 90), 0, 'row 5, column 6');
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});

test('QUIT confirmed ends the program and the page says so', async () => {
  const page = await openEditor(session);
  await tap(page, 300, 344, 'right'); // QUIT
  await waitForDot(page, 292, 264, 4); // the confirmation's "Do it!" box
  await tap(page, 300, 264, 'right');
  await page.waitForFunction(() => document.getElementById('message').textContent.includes('ended'));
  const screen = await readScreen(page);
  assert.equal(screen.dot(4, 4), 0, 'the screen is cleared');
  assert.deepEqual(page.errors, []);
});

test('a name typed through an input method names the saved file', async () => {
  const page = await openEditor(session);
  await click(page, 100, 60);
  await tap(page, 50, 310);
  await waitForDot(page, 28, 280, 3);
  await tap(page, 60, 280); // "Save Pattern"
  await waitForDot(page, 30, 276, 6);
  // The name editor's key polls hand the keyboard to the text field, which
  // takes composed text (it arrives without key presses).
  await page.waitForFunction(() => document.activeElement === Module.host.keyField);
  await page.keyboard.insertText('図形');
  await page.keyboard.type('.pat');
  await page.keyboard.press('Enter');
  await waitForDot(page, 28, 280, 0);
  const names = await page.evaluate(() => Module.FS.readdir(Module.workDir));
  assert.ok(names.includes('図形.pat'), `files: ${names.join(', ')}`);
  // Without key polls the canvas takes the keyboard back.
  await page.waitForFunction(() => document.activeElement === document.getElementById('screen'));
  assert.deepEqual(page.errors, []);
});

test('the score file written when the game is left survives a reload', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 1000 } });
  try {
    const page = await openEditor(session, context);
    await tap(page, 450, 375, 'right'); // the hidden gesture: arm...
    await tap(page, 180, 375); // ...and leave the editor for the game
    await waitForDot(page, 379, 100, 0); // the game's score box has no grid lines
    await tap(page, 300, 340, 'right'); // the game's QUIT
    await waitForDot(page, 292, 264, 4); // "Do it!"
    await tap(page, 300, 260, 'right');
    await page.waitForFunction(() => document.getElementById('message').textContent.includes('ended'));
    await waitForStored(page, 'qorscore.dat');
    await page.reload();
    await waitForEditor(page);
    const text = await page.evaluate(() => Module.FS.readFile(Module.workDir + '/qorscore.dat', { encoding: 'utf8' }));
    assert.equal(text.split('\r\n').length, 3, `two lines: ${JSON.stringify(text)}`);
    assert.deepEqual(page.errors, []);
  } finally {
    await context.close();
  }
});
