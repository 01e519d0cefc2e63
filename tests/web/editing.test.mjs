// The editing keys, the clipboard, dropped files and the title line of the
// browser page: a line drawn with the line tool, undone and redone from the
// keyboard; pattern text pasted and copied; files dropped on the grids.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import {
  cell,
  drop,
  moveTo,
  openEditor,
  pagePoint,
  setCells,
  startBrowser,
  tap,
  waitForCells,
  waitForDot,
} from './editor_page.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

// A pattern text of N x N symbols with the given cells (row, column) set.
function patternText(n, cells, lineEnd = '\n') {
  let text = '';
  for (let r = 1; r <= n; ++r) {
    let row = '';
    for (let c = 1; c <= n; ++c) row += cells.some(([cr, cc]) => cr === r && cc === c) ? '#' : '-';
    text += row + lineEnd;
  }
  return text;
}

const kRest = [320, 230];
const kDash = ' \u2014 ';

// Puts the pointer on a dot and waits until the program has drawn its arrow
// there (white inside), so that it knows which grid the pointer is on.
async function pointAt(page, x, y) {
  await moveTo(page, x, y);
  await waitForDot(page, x + 2, y + 8, 7);
}

async function waitForTitle(page, title) {
  await page.waitForFunction((t) => document.getElementById('title').textContent === t, title, { timeout: 5000 });
  assert.equal(await page.evaluate(() => document.title), title, 'the document title');
}

const kLine = [[2, 3], [3, 4], [4, 5], [5, 6], [6, 7], [7, 8]];

test('a line drawn with the line tool is undone with Ctrl+Z and redone with Ctrl+Y and Ctrl+Shift+Z', async () => {
  const page = await openEditor(session);
  await waitForTitle(page, `TESSERKA${kDash}untitled | untitled${kDash}pen`);
  await page.keyboard.press('l');
  await waitForTitle(page, `TESSERKA${kDash}untitled | untitled${kDash}line`);

  const from = await pagePoint(page, ...cell(1, 2, 3));
  const to = await pagePoint(page, ...cell(1, 7, 8));
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(to.x, to.y, { steps: 5 });
  await page.mouse.up();
  await moveTo(page, ...kRest);
  await waitForCells(page, 1, kLine);
  await waitForTitle(page, `TESSERKA${kDash}untitled* | untitled${kDash}line`);

  await page.keyboard.press('Control+z');
  await waitForCells(page, 1, []);
  await waitForTitle(page, `TESSERKA${kDash}untitled | untitled${kDash}line`);
  await page.keyboard.press('Control+y');
  await waitForCells(page, 1, kLine);
  await page.keyboard.press('Control+z');
  await waitForCells(page, 1, []);
  await page.keyboard.press('Control+Shift+Z');
  await waitForCells(page, 1, kLine);
  assert.deepEqual(await setCells(page, 2), [], 'grid 2 stays empty');

  // The pen again: a click sets one cell, and one undo takes only it back.
  await page.keyboard.press('p');
  await waitForTitle(page, `TESSERKA${kDash}untitled* | untitled${kDash}pen`);
  const dot = await pagePoint(page, ...cell(1, 10, 2));
  await page.mouse.move(dot.x, dot.y);
  await page.mouse.down();
  await page.mouse.up();
  await moveTo(page, ...kRest);
  await waitForCells(page, 1, [...kLine, [10, 2]]);
  await page.keyboard.press('Control+z');
  await waitForCells(page, 1, kLine);
  assert.deepEqual(page.errors, []);
});

test('the page keeps from the browser only the keys the program takes', async () => {
  const page = await openEditor(session);
  await page.locator('#screen').focus();
  await page.waitForFunction(() => document.activeElement === document.getElementById('screen'));
  await page.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (e) => window.keysSeen.push([e.key, e.ctrlKey, e.defaultPrevented]));
  });
  for (const key of ['Control+z', 'Control+y', 'Control+Shift+Z', 'Control+c', 'l', 'Escape'])
    await page.keyboard.press(key);
  for (const key of ['Control+v', 'Control+l', 'Control+u', 'Control+Shift+C', 'Home', 'End', 'Tab'])
    await page.keyboard.press(key);
  const seen = await page.evaluate(() => window.keysSeen.filter(([key]) => key !== 'Shift' && key !== 'Control'));
  assert.deepEqual(
    seen.map(([key, ctrl, prevented]) => `${ctrl ? 'Ctrl+' : ''}${key}:${prevented}`),
    [
      'Ctrl+z:true', 'Ctrl+y:true', 'Ctrl+Z:true', 'Ctrl+c:true', 'l:true', 'Escape:true',
      'Ctrl+v:false', 'Ctrl+l:false', 'Ctrl+u:false', 'Ctrl+C:false', 'Home:false', 'End:false', 'Tab:false',
    ],
  );
  assert.deepEqual(page.errors, []);
});

// A paste event on the canvas (or the element that has the focus) carrying
// the text, as Ctrl+V or the browser's Paste makes it.
async function paste(page, text, onFocused = false) {
  await page.evaluate(([text, onFocused]) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    const target = onFocused ? document.activeElement : document.getElementById('screen');
    target.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, [text, onFocused]);
}

// Where the keyboard may be when an editor's key is typed: not on the screen.
const kPlaces = {
  'the Upload button': () => document.getElementById('upload').focus(),
  'the file list': () => document.getElementById('file-list').focus(),
  'the page itself': () => document.activeElement.blur(),
  'the name field with no name read': () => Module.host.keyField.focus(),
};

test('the editor\'s keys and a paste reach it from a button, the file list, the page and the idle name field', async () => {
  const page = await openEditor(session);
  const drawn = [[2, 2], [15, 15]], pasted = [[8, 1], [8, 16]];
  await pointAt(page, ...cell(1, 8, 8));
  await paste(page, patternText(16, drawn));
  await waitForCells(page, 1, drawn);
  await page.evaluate(() => {
    window.keysSeen = [];
    window.addEventListener('keydown', (e) => {
      if (e.ctrlKey && e.key !== 'Control' && e.key !== 'Shift') window.keysSeen.push(`${e.key}:${e.defaultPrevented}`);
    });
  });
  const tool = (name) => page.waitForFunction((name) => document.title.endsWith(`\u2014 ${name}`), name, { timeout: 5000 });
  for (const [place, focus] of Object.entries(kPlaces)) {
    await page.evaluate(focus);
    await page.keyboard.press('Control+z');
    await waitForCells(page, 1, []);
    await page.keyboard.press('Control+Shift+Z');
    await waitForCells(page, 1, drawn);
    await page.keyboard.press('Control+z');
    await page.keyboard.press('Control+y');
    await page.keyboard.press('l');
    await tool('line');
    await page.keyboard.press('p');
    await tool('pen');
    await paste(page, patternText(16, pasted), true);
    await waitForCells(page, 1, pasted);
    await page.keyboard.press('Control+z');
    await waitForCells(page, 1, drawn);
    // No font is open: both beep, and the browser opens neither of its dialogs.
    await page.keyboard.press('Control+s');
    await page.keyboard.press('Control+o');
    assert.deepEqual(
      await page.evaluate(() => window.keysSeen.splice(0)),
      ['z:true', 'Z:true', 'z:true', 'y:true', 'z:true', 's:true', 'o:true'],
      place,
    );
  }
  assert.deepEqual(page.errors, []);
});

// Pastes a 16 x 16 pattern with the cells set into the grid and waits until it shows.
async function pasteInto(page, grid, cells) {
  await pointAt(page, ...cell(grid, 8, 8));
  await paste(page, patternText(16, cells));
  await waitForCells(page, grid, cells);
}

test('pasted pattern text loads into the grid under the pointer; other text changes nothing', async () => {
  const page = await openEditor(session);
  const smile = [[4, 4], [4, 13], [12, 8]];
  await pointAt(page, ...cell(2, 15, 15));
  await paste(page, patternText(16, smile));
  await waitForCells(page, 2, smile);
  assert.deepEqual(await setCells(page, 1), [], 'grid 1 is untouched');

  // A line end of CR LF reads the same; on neither grid the paste goes to grid 1.
  await pointAt(page, ...kRest);
  await paste(page, patternText(16, [[1, 1], [16, 16]], '\r\n'));
  await waitForCells(page, 1, [[1, 1], [16, 16]]);

  // Text that is no pattern beeps and changes nothing, not even the history:
  // the undo after it takes back the paste into grid 1.
  await pointAt(page, ...cell(2, 15, 15));
  await paste(page, 'no pattern here\nat all\n');
  await page.keyboard.press('Control+z');
  await waitForCells(page, 1, []);
  await waitForCells(page, 2, smile);
  assert.deepEqual(page.errors, []);
});

// Runs body on a page of a context of its own, made with the options and
// the script run before the page's own.
async function inContext(options, script, body) {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 1000 }, ...options });
  try {
    if (script) await context.addInitScript(...script);
    await body(await openEditor(session, context));
  } finally {
    await context.close();
  }
}

// Records what the page writes to the clipboard; with refuse, the browser
// refuses every write.
function recordClipboard(refuse) {
  window.clipboardWrites = [];
  navigator.clipboard.writeText = (text) => {
    window.clipboardWrites.push(text);
    return refuse ? Promise.reject(new DOMException('refused', 'NotAllowedError')) : Promise.resolve();
  };
}

test('Ctrl+C writes the pattern of the grid under the pointer to the clipboard as pattern text', () =>
  inContext({}, [recordClipboard, false], async (page) => {
    const cells = [[1, 16], [2, 2], [9, 9]];
    await pasteInto(page, 1, cells);
    await page.keyboard.press('Control+c');
    await page.waitForFunction(() => window.clipboardWrites.length === 1);
    assert.equal(await page.evaluate(() => window.clipboardWrites[0]), patternText(16, cells));

    await pointAt(page, ...cell(2, 5, 5));
    await page.keyboard.press('Control+c');
    await page.waitForFunction(() => window.clipboardWrites.length === 2);
    assert.equal(await page.evaluate(() => window.clipboardWrites[1]), patternText(16, []), 'the empty grid 2');
    assert.equal(await page.textContent('#message'), '');
    assert.deepEqual(page.errors, []);
  }));

test('a copy the browser refuses is told in the status line', () =>
  inContext({}, [recordClipboard, true], async (page) => {
    await pointAt(page, ...kRest);
    await page.keyboard.press('Control+c');
    await page.waitForFunction(() => document.getElementById('message').textContent.includes('clipboard'));
    assert.equal(await page.evaluate(() => window.clipboardWrites.length), 1);
    assert.deepEqual(page.errors, []);
  }));

test('the real clipboard: Ctrl+C in one grid and Ctrl+V in the other copy the pattern, and a paste types a name', () =>
  inContext({ permissions: ['clipboard-read', 'clipboard-write'] }, null, async (page) => {
    const cells = [[3, 3], [3, 14], [14, 3]];
    await pasteInto(page, 1, cells);
    await page.keyboard.press('Control+c');
    await page.waitForFunction(async () => (await navigator.clipboard.readText()).includes('#'));
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), patternText(16, cells));
    await pointAt(page, ...cell(2, 8, 8));
    await page.keyboard.press('Control+v');
    await waitForCells(page, 2, cells);

    // In the file-name editor a paste is typed text, Ctrl+U clears the
    // offered name, Home and End move to its ends.
    await page.evaluate(() => navigator.clipboard.writeText('asted.pa'));
    await tap(page, 50, 310); // FILE of grid 1
    await waitForDot(page, 28, 280, 3);
    await tap(page, 60, 280); // "Save Pattern"
    await waitForDot(page, 30, 276, 6);
    await page.waitForFunction(() => document.activeElement === Module.host.keyField);
    await page.keyboard.press('Control+u');
    await page.keyboard.press('Control+v');
    await page.keyboard.press('Home');
    await page.keyboard.type('p');
    await page.keyboard.press('End');
    await page.keyboard.type('t');
    await page.keyboard.press('Enter');
    await waitForDot(page, 28, 280, 0);
    const names = await page.evaluate(() => Module.FS.readdir(Module.workDir));
    assert.ok(names.includes('pasted.pat'), `files: ${names.join(', ')}`);
    assert.deepEqual(page.errors, []);
  }));

test('a file dropped on a grid goes into the working directory and loads into that grid', async () => {
  const page = await openEditor(session);
  const star = [[8, 8], [7, 8], [9, 8], [8, 7], [8, 9]];
  await drop(page, ...cell(2, 3, 3), [['star.pat', patternText(16, star, '\r\n')]]);
  await waitForCells(page, 2, star);
  assert.deepEqual(await setCells(page, 1), [], 'grid 1 is untouched');
  await waitForTitle(page, `TESSERKA${kDash}untitled | star.pat${kDash}pen`);
  const stored = await page.evaluate(() => Module.FS.readFile(Module.workDir + '/star.pat', { encoding: 'utf8' }));
  assert.equal(stored, patternText(16, star, '\r\n'));
  await page.waitForFunction(() => [...document.querySelectorAll('#file-list option')].some((o) => o.value === 'star.pat'));

  // Beside the grids the drop loads into grid 1; Ctrl+Z takes it back.
  const corner = [[1, 1]];
  await drop(page, 320, 230, [['corner.pat', patternText(16, corner)]]);
  await waitForCells(page, 1, corner);
  await waitForTitle(page, `TESSERKA${kDash}corner.pat | star.pat${kDash}pen`);
  await page.keyboard.press('Control+z');
  await waitForCells(page, 1, []);

  // A name the directory cannot take is told and nothing reaches the editor;
  // the other file of the same drop loads.
  await drop(page, ...cell(1, 3, 3), [['..', patternText(16, [[5, 5]])], ['dot.pat', patternText(16, [[6, 6]])]]);
  await page.waitForFunction(() => document.getElementById('message').textContent.includes('Not stored'));
  assert.equal(await page.textContent('#message'), 'Dropped dot.pat; Not stored: .. (unusable name)');
  await waitForCells(page, 1, [[6, 6]]);
  await page.keyboard.press('Control+z');
  await waitForCells(page, 1, []);

  // The same name again replaces the stored file only when the reader agrees.
  const read = () => page.evaluate(() => Module.FS.readFile(Module.workDir + '/star.pat', { encoding: 'utf8' }));
  const asked = page.waitForEvent('dialog');
  await drop(page, ...cell(1, 3, 3), [['star.pat', patternText(16, [[16, 16]])]]);
  const question = await asked;
  assert.match(question.message(), /Replace star\.pat/);
  await question.dismiss();
  assert.equal(await read(), patternText(16, star, '\r\n'), 'a refused replacement leaves the file');
  page.once('dialog', (dialog) => dialog.accept());
  await drop(page, ...cell(1, 3, 3), [['star.pat', patternText(16, [[16, 1]])]]);
  await waitForCells(page, 1, [[16, 1]]);
  assert.deepEqual(await setCells(page, 2), star.map(([r, c]) => `${r},${c}`).sort(), 'grid 2 keeps its star');
  assert.equal(await read(), patternText(16, [[16, 1]]));
  assert.deepEqual(page.errors, []);
});

test('a dropped file that is no pattern is refused in the file dialog and changes nothing', async () => {
  const page = await openEditor(session);
  const cells = [[2, 2], [15, 15]];
  await pasteInto(page, 2, cells);
  await drop(page, ...cell(2, 8, 8), [['notes.pat', 'shopping list\nmilk\n']]);
  await waitForDot(page, 508, 280, 3); // the dialog's Cancel, the only way on
  await tap(page, 550, 280);
  await waitForDot(page, 508, 280, 0);
  await moveTo(page, ...kRest);
  await waitForCells(page, 2, cells);
  await waitForTitle(page, `TESSERKA${kDash}untitled | untitled*${kDash}pen`);
  // The refusal made no undo step: Ctrl+Z takes back the paste.
  await page.keyboard.press('Control+z');
  await waitForCells(page, 2, []);
  assert.deepEqual(page.errors, []);
});
