// Puts the program's first frame into the page, so that the page paints it
// while the program is still on its way:
//   node first_frame.mjs FRAME.png PAGE.html OUT.html
// FRAME.png is the frame the native headless runner writes (its `frame`
// command) at the program's first poll: the same program, started the same
// way. The page's text holds `"@FIRST_FRAME@"` where the frame goes; it
// becomes {width, height, palette: [[r, g, b], ...], runs}, where runs holds
// the rows top to bottom, each as runs of one colour: a letter (a is the
// palette's first colour) and the run's length when it is more than 1, or a
// row that repeats the one above as "=".
import { readFileSync, writeFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

// The rows of an 8-bit RGB PNG without interlace, as Buffers of r, g, b.
export function pngRows(bytes) {
  const signature = [137, 80, 78, 71, 13, 10, 26, 10];
  if (!signature.every((b, k) => bytes[k] === b)) throw new Error('not a PNG');
  let width = 0, height = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) throw new Error('not an 8-bit RGB PNG without interlace');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * 3;
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= 3 ? row[x - 3] : 0, b = previous[x], c = x >= 3 ? previous[x - 3] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      } else if (filter !== 0) throw new Error(`PNG filter ${filter}`);
      row[x] = (row[x] + predicted) & 255;
    }
    rows.push(row);
    previous = row;
  }
  return { width, height, rows };
}

// The frame in the page's form (see above).
export function frameRecord({ width, height, rows }) {
  const palette = [];
  const colourOf = new Map();
  let runs = '';
  let previousRuns = null;
  for (const row of rows) {
    let rowRuns = '';
    for (let x = 0; x < width;) {
      const rgb = row.readUIntBE(x * 3, 3);
      let n = 1;
      while (x + n < width && row.readUIntBE((x + n) * 3, 3) === rgb) ++n;
      if (!colourOf.has(rgb)) {
        if (palette.length === 26) throw new Error('more than 26 colours');
        colourOf.set(rgb, palette.length);
        palette.push([rgb >> 16, (rgb >> 8) & 255, rgb & 255]);
      }
      rowRuns += String.fromCharCode(97 + colourOf.get(rgb)) + (n > 1 ? n : '');
      x += n;
    }
    runs += rowRuns === previousRuns ? '=' : rowRuns;
    previousRuns = rowRuns;
  }
  return { width, height, palette, runs };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [framePath, pagePath, outPath] = process.argv.slice(2);
  if (!outPath) {
    console.error('usage: node first_frame.mjs FRAME.png PAGE.html OUT.html');
    process.exit(2);
  }
  const page = readFileSync(pagePath, 'utf8');
  const marker = '"@FIRST_FRAME@"';
  if (page.split(marker).length !== 2) throw new Error(`${pagePath} holds ${marker} not exactly once`);
  writeFileSync(outPath, page.replace(marker, () => JSON.stringify(frameRecord(pngRows(readFileSync(framePath))))));
}
