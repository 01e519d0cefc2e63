// The page paints the program's first frame (made at build time by the
// native headless runner) before the program runs: held against the
// program's own first picture dot for dot, and input and uploads given
// before the program runs reach it once it does.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { cell, moveTo, pagePoint, readScreen, startBrowser, waitForCells, waitForEditor } from './editor_page.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

// A fresh page whose program is held back (its .wasm is not answered) until
// release() is called; resolves once the page has painted its first frame.
// prepare(page) runs before the page is opened.
async function heldPage(prepare) {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  if (prepare) await prepare(page);
  page.errors = [];
  page.on('pageerror', (e) => page.errors.push(e.message));
  let release;
  const released = new Promise((done) => (release = done));
  await page.route('**/tesserka.wasm', async (route) => {
    await released;
    await route.continue();
  });
  await page.goto(session.url);
  await page.waitForFunction(() => window.firstPresent > 0);
  assert.equal(await page.evaluate(() => window.Module && Module.host), undefined, 'the program does not run yet');
  return { page, release };
}

// Every picture put on the canvas, in its order, as one string of
// hexadecimal RGBA each (noted as the page puts it there).
function notePictures(page) {
  return page.addInitScript(() => {
    window.pictures = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, ...at) {
      window.pictures.push(Array.from(image.data, (b) => b.toString(16).padStart(2, '0')).join(''));
      return put.call(this, image, ...at);
    };
  });
}

test("the page's first frame is the program's first picture, dot for dot", async () => {
  const { page, release } = await heldPage(notePictures);
  const screen = await readScreen(page);
  assert.equal(screen.dot(4, 4), 3, 'the cyan frame');
  assert.equal(screen.dot(20, 100), 3, 'a grid line');
  assert.equal(screen.dot(298, 72), 6, 'the mesh mark');
  assert.equal(screen.dot(322, 204), 7, 'the pointer arrow where the program starts it');
  assert.equal(await page.evaluate(() => window.pictures.length), 1, 'the page painted one picture');
  release();
  await waitForEditor(page);
  const [painted, drawn] = await page.evaluate(() => window.pictures.slice(0, 2));
  assert.equal(painted.length, 640 * 400 * 8);
  assert.ok(drawn === painted, "the program's first picture has the dots the page painted");
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a key and a click given before the program runs reach it once it does', async () => {
  const { page, release } = await heldPage();
  await page.keyboard.press('l');
  const at = await pagePoint(page, ...cell(1, 3, 6));
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  await page.mouse.up();
  await moveTo(page, 320, 230);
  release();
  await waitForEditor(page);
  await waitForCells(page, 1, [[3, 6]]);
  await page.waitForFunction(() => document.title.endsWith('line'), null, { timeout: 5000 });
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test('a file uploaded before the program runs is stored once its directory is there', async () => {
  const { page, release } = await heldPage();
  const text = '----\r\n-##-\r\n';
  await page.setInputFiles('#upload-input', { name: 'early.pat', mimeType: 'text/plain', buffer: Buffer.from(text) });
  await page.waitForTimeout(100);
  assert.equal(await page.evaluate(() => document.getElementById('message').textContent), '', 'nothing said yet');
  release();
  await waitForEditor(page);
  await page.waitForFunction(() => document.getElementById('message').textContent === 'Uploaded early.pat', null, {
    timeout: 5000,
  });
  assert.equal(await page.evaluate(() => Module.FS.readFile(Module.workDir + '/early.pat', { encoding: 'utf8' })), text);
  assert.equal(await page.evaluate(() => document.getElementById('file-list').value), 'early.pat');
  assert.deepEqual(page.errors, []);
  await page.context().close();
});
