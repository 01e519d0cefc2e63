// What the browser tests and the speed measurements share: the page served on
// 127.0.0.1, Debian's chromium driven by playwright-core, and the screen read
// back from the canvas as colour numbers.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import assert from 'node:assert/strict';

import { serve } from '../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const kWebDir = resolve(process.env.TESSERKA_WEB_DIR || join(here, '../../build-web'));

// The chromium on PATH; the tests never download a browser.
export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      const path = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (path) return path;
    } catch {
      // not this name
    }
  }
  throw new Error('chromium is not on PATH (make deps-web installs it)');
}

// Serves the built page (or the files of another folder) and starts the
// browser; close() ends both.
export async function startBrowser(folder = kWebDir) {
  if (folder === kWebDir && !existsSync(join(kWebDir, 'tesserka.wasm'))) throw new Error(`no browser build in ${kWebDir} (make web)`);
  const server = await serve(folder, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  });
  return {
    url,
    browser,
    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
    },
  };
}

// A page of a fresh context (its own browser storage) at twice the screen's size,
// or of the context given; query is added to the page's address.
export async function openEditor(session, context, query = '') {
  const ctx = context || (await session.browser.newContext({ viewport: { width: 1400, height: 1000 } }));
  const page = await ctx.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.goto(session.url + query);
  await waitForEditor(page);
  return page;
}

// Waits until the program has put its first screen on the canvas and its
// working directory holds what the browser's storage held.
export async function waitForEditor(page) {
  await page.waitForFunction(() => window.Module && Module.host && Module.host.presents > 0 && Module.workDir, null, {
    timeout: 10000,
  });
}

// Waits until a copy of the working directory to the browser's storage that
// included the file name has ended (whether it was stored shows after a reload).
export async function waitForStored(page, name) {
  await page.waitForFunction(
    (name) => {
      const h = Module.host;
      return !h.syncing && h.filesStamp.includes(Module.workDir + '/' + name + ':');
    },
    name,
    { timeout: 5000 },
  );
}

// The shown screen: 640 x 400 colour numbers 0..7, from the canvas's RGB.
export async function readScreen(page) {
  const text = await page.evaluate(() => {
    const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 400).data;
    let out = '';
    for (let i = 0; i < data.length; i += 4)
      out += String((data[i] > 127 ? 4 : 0) + (data[i + 1] > 127 ? 2 : 0) + (data[i + 2] > 127 ? 1 : 0));
    return out;
  });
  return { dot: (x, y) => Number(text[y * 640 + x]) };
}

// Waits until the dot (x, y) of the canvas shows the colour.
export async function waitForDot(page, x, y, colour, timeout = 5000) {
  await page.waitForFunction(
    ([x, y, colour]) => {
      const d = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data;
      return (d[0] > 127 ? 4 : 0) + (d[1] > 127 ? 2 : 0) + (d[2] > 127 ? 1 : 0) === colour;
    },
    [x, y, colour],
    { timeout },
  );
}

// The page position of screen dot (x, y): the middle of its scaled square.
export async function pagePoint(page, x, y) {
  const box = await page.locator('#screen').boundingBox();
  const scale = box.width / 640;
  return { x: box.x + (x + 0.5) * scale, y: box.y + (y + 0.5) * scale };
}

export async function moveTo(page, x, y) {
  const p = await pagePoint(page, x, y);
  await page.mouse.move(p.x, p.y);
}

export async function click(page, x, y, button = 'left') {
  await moveTo(page, x, y);
  await page.mouse.down({ button });
  await page.mouse.up({ button });
}

// A click whose press and release reach the page in one task, so the program
// sees the button down on exactly one poll: a held button repeats its action
// on every poll, and a real click may span several.
export async function tap(page, x, y, button = 'left') {
  await moveTo(page, x, y);
  await page.evaluate(
    ([x, y, button]) => {
      const canvas = document.getElementById('screen');
      const r = canvas.getBoundingClientRect();
      const b = button === 'left' ? 0 : 2;
      const at = {
        bubbles: true,
        cancelable: true,
        pointerId: 1,
        pointerType: 'mouse',
        isPrimary: true,
        clientX: r.left + ((x + 0.5) * r.width) / 640,
        clientY: r.top + ((y + 0.5) * r.height) / 400,
      };
      canvas.dispatchEvent(new PointerEvent('pointerdown', { ...at, button: b, buttons: b === 0 ? 1 : 2 }));
      canvas.dispatchEvent(new PointerEvent('pointerup', { ...at, button: b, buttons: 0 }));
    },
    [x, y, button],
  );
}

// The file dialog of a grid (its FILE button), "Load Pat/Map", the name
// typed and Enter: what a user does to load a file by name.
export async function loadByDialog(page, grid, name) {
  await tap(page, grid === 1 ? 50 : 580, 310); // FILE of the grid
  await waitForDot(page, 268, 280, 3); // "Load Pat/Map"
  await tap(page, 300, 280);
  await waitForDot(page, 270, 276, 6); // the name field
  await page.keyboard.type(name);
  await page.keyboard.press('Enter');
}

// The middle of cell (row, column) of a grid at mesh 16 (1-based, 16 dots a cell).
export function cell(grid, row, column) {
  return [(grid === 1 ? 20 : 363) + 16 * (column - 1) + 8, 20 + 16 * (row - 1) + 8];
}

// The cells of grid 1 or 2 that show set (white), as "row,column".
export async function setCells(page, grid) {
  const screen = await readScreen(page);
  const set = [];
  for (let r = 1; r <= 16; ++r)
    for (let c = 1; c <= 16; ++c) if (screen.dot(...cell(grid, r, c)) === 7) set.push(`${r},${c}`);
  return set;
}

export async function waitForCells(page, grid, cells) {
  const wanted = cells.map(([r, c]) => `${r},${c}`).sort();
  let seen;
  for (let tries = 0; tries < 100; ++tries) {
    seen = (await setCells(page, grid)).sort();
    if (JSON.stringify(seen) === JSON.stringify(wanted)) return;
    await page.waitForTimeout(50);
  }
  assert.deepEqual(seen, wanted, `set cells of grid ${grid}`);
}

// Drops files on the page at screen dot (x, y), as a drag from the desktop
// does: a drop event whose DataTransfer holds them. A file's content is its
// text, or an array of its bytes.
export async function drop(page, x, y, files) {
  const at = await pagePoint(page, x, y);
  await page.evaluate(
    ([at, files]) => {
      const data = new DataTransfer();
      for (const [name, content] of files) {
        const bytes = typeof content === 'string' ? content : new Uint8Array(content);
        data.items.add(new File([bytes], name, { type: typeof content === 'string' ? 'text/plain' : 'image/png' }));
      }
      const target = document.elementFromPoint(at.x, at.y);
      const event = { dataTransfer: data, clientX: at.x, clientY: at.y, bubbles: true, cancelable: true };
      target.dispatchEvent(new DragEvent('dragover', event));
      target.dispatchEvent(new DragEvent('drop', event));
    },
    [at, files],
  );
}
