// Speed of the browser build (after `make web` and `npm ci` in tests/web):
//   node bench/web_bench.mjs [RUNS] [IDLE_SECONDS]
// - the gzip-compressed size of tesserka.wasm plus tesserka.js;
// - the time from navigation to the first drawn editor screen in headless
//   chromium, each run in a fresh context (nothing cached);
// - the processor time the whole browser (all its processes) uses while the
//   editor waits for input, as a share of one core, beside a blank page
//   measured the same way in the same run, and the difference of the two.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';

import { chromiumPath, kWebDir, readScreen, waitForEditor } from '../tests/web/editor_page.mjs';
import { serve } from '../web/serve.mjs';

const runs = Number(process.argv[2] || 7);
const idleSeconds = Number(process.argv[3] || 30);

// Compressed as `gzip -9` does (node's own zlib, when gzip is missing,
// compresses less well).
function compressedSize(name) {
  const path = join(kWebDir, name);
  const data = readFileSync(path);
  let gzip;
  try {
    gzip = execFileSync('gzip', ['-9c', path], { maxBuffer: 1 << 26 }).length;
  } catch {
    gzip = gzipSync(data, { level: 9 }).length;
  }
  return { raw: data.length, gzip };
}

// Processor ticks of a process and all its descendants, in all and by the
// kind of chromium process (--type=renderer, gpu-process, ...; the browser
// process has none).
const kTicksPerSecond = 100;
function treeTicks(root) {
  const parent = new Map();
  const ticks = new Map();
  const kind = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const type = /--type=([\w-]+)/.exec(readFileSync(`/proc/${entry}/cmdline`, 'utf8'));
      parent.set(Number(entry), Number(fields[1]));
      ticks.set(Number(entry), Number(fields[11]) + Number(fields[12]));
      kind.set(Number(entry), type ? type[1] : 'browser');
    } catch {
      // the process ended meanwhile
    }
  }
  const byKind = { all: 0 };
  for (const [pid, t] of ticks) {
    for (let p = pid; p; p = parent.get(p)) {
      if (p === root) {
        byKind.all += t;
        byKind[kind.get(pid)] = (byKind[kind.get(pid)] || 0) + t;
        break;
      }
    }
  }
  return byKind;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const wasm = compressedSize('tesserka.wasm');
const js = compressedSize('tesserka.js');
console.log(`tesserka.wasm: ${wasm.raw} bytes, ${wasm.gzip} compressed`);
console.log(`tesserka.js:   ${js.raw} bytes, ${js.gzip} compressed`);
console.log(`compressed total: ${wasm.gzip + js.gzip} bytes (${((wasm.gzip + js.gzip) / 1048576).toFixed(3)} MiB)`);

const server = await serve(kWebDir, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browserServer = await chromium.launchServer({ executablePath: chromiumPath(), headless: true, args: ['--no-sandbox'] });
const browser = await chromium.connect(browserServer.wsEndpoint());
try {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
    const page = await context.newPage();
    await page.goto(url);
    await waitForEditor(page);
    // The first picture is put on the canvas by the editor loop's first poll;
    // check that it is the editor (frame, grid line, mesh mark).
    const screen = await readScreen(page);
    if (screen.dot(4, 4) !== 3 || screen.dot(20, 100) !== 3 || screen.dot(298, 72) !== 6) throw new Error('not the editor screen');
    times.push(await page.evaluate(() => Module.host.firstPresent));
    await context.close();
  }
  console.log(`navigation to first editor screen: median ${median(times).toFixed(0)} ms, ` +
    `min ${Math.min(...times).toFixed(0)} ms, max ${Math.max(...times).toFixed(0)} ms over ${runs} runs`);

  // idle(page): the whole browser's share of one core, by process kind,
  // and the page's main thread, while the page sits for idleSeconds.
  const pid = browserServer.process().pid;
  async function idle(page) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const metric = async (name) => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
    const ticks0 = treeTicks(pid);
    const task0 = await metric('TaskDuration');
    const start = Date.now();
    await page.waitForTimeout(idleSeconds * 1000);
    const wall = (Date.now() - start) / 1000;
    const ticks1 = treeTicks(pid);
    const share = (kind) => (((ticks1[kind] || 0) - (ticks0[kind] || 0)) / kTicksPerSecond / wall) * 100;
    const kinds = Object.keys(ticks1).filter((k) => k !== 'all').sort();
    return {
      wall,
      all: share('all'),
      kinds: kinds.map((k) => `${k} ${share(k).toFixed(2)}%`).join(', '),
      page: (((await metric('TaskDuration')) - task0) / wall) * 100,
    };
  }

  const blankContext = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const blank = await blankContext.newPage();
  await blank.goto('about:blank');
  await blank.waitForTimeout(2000);
  const quiet = await idle(blank);
  await blankContext.close();
  console.log(`blank page idle for ${quiet.wall.toFixed(1)} s: whole browser ${quiet.all.toFixed(2)}% of one core (${quiet.kinds})`);

  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const page = await context.newPage();
  await page.goto(url);
  await waitForEditor(page);
  const box = await page.locator('#screen').boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForTimeout(2000);
  const presents0 = await page.evaluate(() => Module.host.presents);
  const editor = await idle(page);
  const presents = (await page.evaluate(() => Module.host.presents)) - presents0;
  console.log(`idle for ${editor.wall.toFixed(1)} s: whole browser ${editor.all.toFixed(2)}% of one core ` +
    `(${editor.kinds}); page's main thread ${editor.page.toFixed(2)}%; pictures put on the canvas meanwhile ${presents}`);
  console.log(`idle page minus blank page: ${(editor.all - quiet.all).toFixed(2)} % of one core`);
  await context.close();
} finally {
  await browser.close();
  await browserServer.close();
  server.close();
}
