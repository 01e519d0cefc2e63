// The browser page's drawing worker for the similar-character index, served
// beside the program as tesserka-ideographs.js and started by the page at
// the first search (browser_host_ideographs.js): draws a batch of characters
// with a CSS font family on a canvas of its own and sends back those the
// family draws, with their grey coverage.
"use strict";
var canvas = null;

// The characters first, first + step, ... (count of them) at size dots, each
// in a square of its own 2 x size dots apart (a glyph's ink beyond its em
// stays out of the next one), the baseline an eighth of the size above the
// square's bottom and the advance centred, as the reference glyphs are
// placed. A character whose coverage is empty or that of a code point of the
// last private-use plane no font has (the canvas's box for a character it
// has no font for) is left out; the others' codes and coverage (the canvas's
// alpha, size x size bytes each) go back.
onmessage = function(e) {
  var q = e.data, size = q.size, count = q.count, pitch = 2 * size, width = pitch * (count + 1);
  if (!canvas || canvas.width != width || canvas.height != size) canvas = new OffscreenCanvas(width, size);
  var g = canvas.getContext("2d", {willReadFrequently: true});
  g.clearRect(0, 0, width, size);
  g.font = size + "px " + q.family;
  g.textBaseline = "alphabetic";
  g.fillStyle = "#000";
  function put(text, k) {
    g.fillText(text, k * pitch + Math.floor((size - g.measureText(text).width) / 2), size - Math.floor(size / 8));
  }
  put(String.fromCodePoint(0x10FFFD), count);
  for (var k = 0; k < count; ++k) put(String.fromCodePoint(q.first + k * q.step), k);
  var data = g.getImageData(0, 0, width, size).data;
  function alpha(k, i) { return data[4 * (Math.floor(i / size) * width + k * pitch + i % size) + 3]; }
  var codes = [], coverage = new Uint8Array(count * size * size);
  for (var k = 0; k < count; ++k) {
    var any = false, box = true, out = codes.length * size * size;
    for (var i = 0; i < size * size; ++i) {
      var a = alpha(k, i);
      if (a) any = true;
      if (a != alpha(count, i)) box = false;
      coverage[out + i] = a;
    }
    if (any && !box) codes.push(q.first + k * q.step);
  }
  var kept = new Uint32Array(codes), pictures = coverage.slice(0, codes.length * size * size);
  postMessage({key: q.key, codes: kept, coverage: pictures}, [kept.buffer, pictures.buffer]);
};
