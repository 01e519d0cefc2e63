// Speed of the browser build (after `make web` and `npm ci` in tests/web):
//   node bench/web_bench.mjs [RUNS] [IDLE_SECONDS]
// - the gzip-compressed size of each file the page downloads before the
//   program's first frame (index.html, tesserka.js, tesserka.wasm), their
//   sum, and the glyph file fetched when a character of it is first drawn;
//   the page's own first frame (the program's first, painted from index.html
//   while the program is on its way) needs index.html alone;
// - the time from navigation to the first drawn editor screen in headless
//   chromium, each run in a fresh context (nothing cached), beside a blank
//   page with one canvas drawn by a script, served the same way by the same
//   server code, the two taking turns in the same run: when the picture is
//   put on the canvas, and when the browser paints it first (its
//   first-contentful-paint); and when the program's own first picture is put
//   there. The page is checked to have asked for nothing before its first
//   frame and for those three files before the program's;
// - the processor time the whole browser (all its processes) uses while the
//   editor waits for input, as a share of one core, beside a blank page
//   measured the same way in the same run, and the difference of the two.
// Ends with the README's Speed table rows of the browser build.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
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
const kb = (bytes) => (bytes / 1000).toFixed(1);

const kFirstFiles = ['index.html', 'tesserka.js', 'tesserka.wasm'];
const glyphFile = readdirSync(kWebDir).find((n) => /^tesserka-glyphs-[0-9a-f]{16}\.bin$/.test(n));
const sizes = {};
for (const name of [...kFirstFiles, ...(glyphFile ? [glyphFile] : [])]) {
  sizes[name] = compressedSize(name);
  console.log(`${name}: ${sizes[name].raw} bytes, ${sizes[name].gzip} compressed`);
}
const firstTotal = kFirstFiles.reduce((sum, name) => sum + sizes[name].gzip, 0);
console.log(`before the first frame: ${sizes['index.html'].gzip} bytes compressed (${kb(sizes['index.html'].gzip)} KB, index.html)`);
console.log(`before the program's first frame: ${firstTotal} bytes compressed (${kb(firstTotal)} KB)`);
const wasmJs = sizes['tesserka.wasm'].gzip + sizes['tesserka.js'].gzip;
console.log(`compressed total: ${wasmJs} bytes (${(wasmJs / 1048576).toFixed(3)} MiB)`);

// The blank page: one canvas of the editor's size, filled by a script that
// notes when, as the editor's page notes its first picture.
const blankDir = mkdtempSync(join(tmpdir(), 'tesserka-blank-'));
writeFileSync(join(blankDir, 'index.html'), `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>blank</title><link rel="icon" href="data:,"></head>
<body><canvas id="screen" width="640" height="400"></canvas>
<script>
var context = document.getElementById("screen").getContext("2d", {alpha: false});
var image = context.createImageData(640, 400);
for (var i = 0; i < image.data.length; i += 4) image.data[i + 2] = image.data[i + 3] = 255;
context.putImageData(image, 0, 0);
window.firstPresent = performance.now();
</script></body></html>
`);
const server = await serve(kWebDir, 0);
const blankServer = await serve(blankDir, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const blankUrl = `http://127.0.0.1:${blankServer.address().port}/`;
const browserServer = await chromium.launchServer({ executablePath: chromiumPath(), headless: true, args: ['--no-sandbox'] });
const browser = await chromium.connect(browserServer.wsEndpoint());
let firstFrameRatio = 0;
try {
  // Each run: the blank page, then the editor, each in a fresh context.
  const times = [], blankTimes = [], paints = [], blankPaints = [], programTimes = [];
  // When the browser first painted the page (its first-contentful-paint).
  const firstPaint = async (page) => {
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    return page.evaluate(() => performance.getEntriesByName('first-contentful-paint')[0].startTime);
  };
  for (let i = 0; i < runs; ++i) {
    const blankContext = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
    const blank = await blankContext.newPage();
    await blank.goto(blankUrl);
    await blank.waitForFunction(() => window.firstPresent > 0);
    blankTimes.push(await blank.evaluate(() => window.firstPresent));
    blankPaints.push(await firstPaint(blank));
    await blankContext.close();

    const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
    const page = await context.newPage();
    const asked = [];
    page.on('request', (request) => asked.push(new URL(request.url()).pathname));
    await page.goto(url);
    await waitForEditor(page);
    // The first picture is put on the canvas by the editor loop's first poll;
    // check that it is the editor (frame, grid line, mesh mark).
    const screen = await readScreen(page);
    if (screen.dot(4, 4) !== 3 || screen.dot(20, 100) !== 3 || screen.dot(298, 72) !== 6) throw new Error('not the editor screen');
    const painted = await page.evaluate(() => window.firstPresent);
    if (!(painted > 0)) throw new Error('the page painted no first frame of its own');
    times.push(painted);
    paints.push(await firstPaint(page));
    programTimes.push(await page.evaluate(() => Module.host.firstPresent));
    const early = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => e.startTime < window.firstPresent).map((e) => e.name));
    if (early.length) throw new Error(`the page asked for ${early.join(', ')} before its first frame`);
    const before = asked.map((path) => (path === '/' ? 'index.html' : path.slice(1)));
    if (before.some((name) => !kFirstFiles.includes(name))) throw new Error(`the page asked for ${before.join(', ')} before the program's first frame`);
    await context.close();
  }
  firstFrameRatio = median(times) / median(blankTimes);
  console.log(`navigation to first editor screen: median ${median(times).toFixed(0)} ms, ` +
    `min ${Math.min(...times).toFixed(0)} ms, max ${Math.max(...times).toFixed(0)} ms over ${runs} runs`);
  console.log(`navigation to the blank page's first frame: median ${median(blankTimes).toFixed(0)} ms, ` +
    `min ${Math.min(...blankTimes).toFixed(0)} ms, max ${Math.max(...blankTimes).toFixed(0)} ms over ${runs} runs`);
  console.log(`first editor screen against the blank page: ${firstFrameRatio.toFixed(2)} times`);
  console.log(`first paint of the editor's page: median ${median(paints).toFixed(0)} ms; of the blank page: median ` +
    `${median(blankPaints).toFixed(0)} ms (${(median(paints) / median(blankPaints)).toFixed(2)} times)`);
  console.log(`navigation to the program's own first picture: median ${median(programTimes).toFixed(0)} ms, ` +
    `min ${Math.min(...programTimes).toFixed(0)} ms, max ${Math.max(...programTimes).toFixed(0)} ms`);
  console.log(`README rows:`);
  console.log(`| Browser build: downloaded before the program's first frame, gzipped: index.html / tesserka.js / tesserka.wasm / all | ` +
    `${[...kFirstFiles.map((name) => sizes[name].gzip), firstTotal].map(kb).join(' / ')} KB (the page's first frame: index.html alone) | < 400 KB in all |`);
  if (glyphFile)
    console.log(`| Browser build: the glyph file (the font's characters the screens do not draw), gzipped, fetched when first drawn and kept by the browser's cache | ${kb(sizes[glyphFile].gzip)} KB | |`);
  console.log(`| Browser build: navigation to the first editor screen / to a blank page's canvas, the same server, the same run (medians of ${runs}) | ` +
    `${median(times).toFixed(0)} / ${median(blankTimes).toFixed(0)} ms (${firstFrameRatio.toFixed(2)} times); first paint ` +
    `${median(paints).toFixed(0)} / ${median(blankPaints).toFixed(0)} ms; the program's own first picture ${median(programTimes).toFixed(0)} ms | <= 1.5 times |`);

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
  blankServer.close();
  rmSync(blankDir, { recursive: true, force: true });
}
