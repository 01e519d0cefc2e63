// The idle page costs the browser nothing: once input has stopped, the page
// runs no animation frames and no timer callbacks while the editor waits on
// its start screen, and the next click is still taken at once.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { click, moveTo, startBrowser, waitForDot, waitForEditor } from './editor_page.mjs';

let session;
before(async () => {
  session = await startBrowser();
});
after(async () => {
  await session?.close();
});

// Installed before the page's scripts run: counts every animation frame and
// timer callback the page's code asks for, when it runs.
function countCallbacks() {
  const counts = { frames: 0, timeouts: 0, intervals: 0 };
  window.callbackCounts = counts;
  const counted = (kind, callback) =>
    typeof callback === 'function'
      ? (...args) => {
          ++counts[kind];
          return callback(...args);
        }
      : callback;
  const raf = window.requestAnimationFrame.bind(window);
  const timeout = window.setTimeout.bind(window);
  const interval = window.setInterval.bind(window);
  window.requestAnimationFrame = (callback) => raf(counted('frames', callback));
  window.setTimeout = (callback, ...rest) => timeout(counted('timeouts', callback), ...rest);
  window.setInterval = (callback, ...rest) => interval(counted('intervals', callback), ...rest);
}

test('the idle page runs no animation frames and no timers, and a click still sets a cell at once', async () => {
  const context = await session.browser.newContext({ viewport: { width: 1400, height: 1000 } });
  await context.addInitScript(countCallbacks);
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(session.url);
  await waitForEditor(page);
  await moveTo(page, 320, 230);
  // The program's last passes after the input, then quiet.
  await page.waitForTimeout(1000);
  const before = await page.evaluate(() => ({ ...window.callbackCounts, presents: Module.host.presents }));
  await page.waitForTimeout(5000);
  const idle = await page.evaluate(() => ({ ...window.callbackCounts, presents: Module.host.presents }));
  assert.equal(idle.frames - before.frames, 0, 'animation frames while idle');
  assert.equal(idle.timeouts - before.timeouts, 0, 'timeout callbacks while idle');
  assert.equal(idle.intervals - before.intervals, 0, 'interval callbacks while idle');
  assert.equal(idle.presents - before.presents, 0, 'pictures put on the canvas while idle');
  assert.ok(before.timeouts > 0, 'the counting reaches the page (its start uses timers)');

  await click(page, 100, 60);
  await moveTo(page, 320, 230);
  await waitForDot(page, 104, 60, 7, 2000);
  assert.deepEqual(errors, []);
  await context.close();
});
