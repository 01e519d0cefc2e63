// The README's Speed table gives the browser build's sizes as `make bench`
// measured them: held against the files just built, so that a figure that
// no longer holds fails here instead of going stale.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { kWebDir } from './editor_page.mjs';

const kReadme = join(dirname(fileURLToPath(import.meta.url)), '../../README.md');
const kTolerance = 0.05;

// Compressed as the benchmark does, by `gzip -9`.
const gzipKb = (name) => execFileSync('gzip', ['-9c', join(kWebDir, name)], { maxBuffer: 1 << 26 }).length / 1000;

// The numbers of the README's row whose label starts with the text.
function rowFigures(start) {
  const line = readFileSync(kReadme, 'utf8').split('\n').find((l) => l.startsWith(`| ${start}`));
  assert.ok(line, `a README row "${start}"`);
  return line.split('|')[2].match(/[\d.]+/g).map(Number);
}

function near(shown, built, what) {
  assert.ok(Math.abs(shown - built) <= Math.max(kTolerance * built, 1), `${what}: the README says ${shown} KB, built ${built.toFixed(1)} KB`);
}

test('the README gives the sizes of the files the page downloads before the program\'s first frame and of the glyph file', { skip: !existsSync(join(kWebDir, 'tesserka.wasm')) && `no browser build in ${kWebDir}` }, () => {
  const names = ['index.html', 'tesserka.js', 'tesserka.wasm'];
  const [html, js, wasm, all] = rowFigures("Browser build: downloaded before the program's first frame");
  const built = names.map(gzipKb);
  [html, js, wasm].forEach((shown, k) => near(shown, built[k], names[k]));
  near(all, built.reduce((a, b) => a + b, 0), 'all three');
  const glyphFile = readdirSync(kWebDir).find((n) => /^tesserka-glyphs-[0-9a-f]{16}\.bin$/.test(n));
  assert.ok(glyphFile, 'the glyph file is built');
  near(rowFigures('Browser build: the glyph file')[0], gzipKb(glyphFile), glyphFile);
});
