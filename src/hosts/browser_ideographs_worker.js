// The browser page's part of the similar-character index, served beside the
// program as tesserka-ideographs.js and loaded at the first search
// (browser_host_ideographs.js). Run as a worker it draws batches of
// characters; loaded in the page it keeps the pool of those workers and the
// index in the browser's storage (IndexedDB).
"use strict";

// The characters first, first + step, ... (count of them) at size dots, each
// in a square of its own 2 x size dots apart (a glyph's ink beyond its em
// stays out of the next one), the baseline an eighth of the size above the
// square's bottom and the advance centred, as the reference glyphs are
// placed. A character whose coverage is empty or that of a code point of the
// last private-use plane no font has (the canvas's box for a character it
// has no font for) is left out; the others' codes and coverage (the canvas's
// alpha, size x size bytes each) are given.
function drawIdeographs(canvas, family, first, count, step, size) {
  var pitch = 2 * size, width = pitch * (count + 1);
  canvas.width = width;
  canvas.height = size;
  var g = canvas.getContext("2d", {willReadFrequently: true});
  g.clearRect(0, 0, width, size);
  g.font = size + "px " + family;
  g.textBaseline = "alphabetic";
  g.fillStyle = "#000";
  function put(text, k) {
    g.fillText(text, k * pitch + Math.floor((size - g.measureText(text).width) / 2), size - Math.floor(size / 8));
  }
  put(String.fromCodePoint(0x10FFFD), count);
  for (var k = 0; k < count; ++k) put(String.fromCodePoint(first + k * step), k);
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
    if (any && !box) codes.push(first + k * step);
  }
  return {codes: new Uint32Array(codes), coverage: coverage.slice(0, codes.length * size * size)};
}

if (typeof document == "undefined") {
  var workerCanvas = new OffscreenCanvas(1, 1);
  onmessage = function(e) {
    var q = e.data, r = drawIdeographs(workerCanvas, q.family, q.first, q.count, q.step, q.size);
    postMessage({key: q.key, codes: r.codes, coverage: r.coverage}, [r.codes.buffer, r.coverage.buffer]);
  };
} else {
  (function() {
    var h = Module.host, FS = Module.FS;
    var workers = 0, idle = [], queue = [], asked = {}, done = {};
    // The index kept in the browser's storage: whether it is being read,
    // kept or being kept, its folder, its file's time when it was last read
    // or kept, whether the program has drawn since, the timer that looks.
    var store = {state: "", folder: "", time: 0, drawing: false, timer: 0};
    var p = h.ideographs = {failed: false, store: store};
    function next() {
      while (idle.length && queue.length) idle.pop().postMessage(queue.shift());
    }
    // The index's file in the folder, its time (0 when there is none).
    function indexTime() {
      try {
        return FS.stat(store.folder + "/similar-index").mtime.getTime();
      } catch (e) {
        return 0;
      }
    }
    // The index's file kept in a database of its own in the browser's
    // storage (not the editor's directory's), as one value: run(database,
    // done) with the database open, done() with none.
    function withDatabase(run, done) {
      try {
        var open = indexedDB.open("tesserka-similar-index", 1);
        open.onupgradeneeded = function() { open.result.createObjectStore("files"); };
        open.onsuccess = function() { run(open.result); };
        open.onerror = function() { done(); };
      } catch (e) {
        done();
      }
    }
    // Copies the index into the browser's storage once the program has
    // written a new one (it does so once the index is built). The program
    // starts drawing at once when it builds one: when it has not, it has
    // read the kept one and nothing is to be kept.
    function keep() {
      if (!store.drawing) return clearInterval(store.timer);
      var time = indexTime();
      if (store.state != "kept" || !time || time == store.time) return;
      store.time = time;
      store.state = "keeping";
      var bytes = FS.readFile(store.folder + "/similar-index");
      function kept() {
        store.state = "kept";
        clearInterval(store.timer);
      }
      withDatabase(function(db) {
        var t = db.transaction("files", "readwrite");
        t.objectStore("files").put(bytes, "similar-index");
        t.oncomplete = t.onerror = t.onabort = kept;
      }, kept);
    }
    // The families' count once the index kept in the browser's storage is
    // in the folder (-1 until then); when it cannot be read, the index is
    // built anew.
    p.fontCount = function(folder) {
      if (!store.state) {
        store.state = "reading";
        store.folder = folder;
        var read = function(bytes) {
          try {
            FS.mkdirTree(folder);
            if (bytes) FS.writeFile(folder + "/similar-index", bytes, {canOwn: true});
          } catch (e) {
            // built anew
          }
          store.state = "kept";
          store.time = indexTime();
          store.timer = setInterval(keep, 1000);
          if (h.wake) h.wake();  // the program waits for it
        };
        withDatabase(function(db) {
          var get = db.transaction("files").objectStore("files").get("similar-index");
          get.onsuccess = function() { read(get.result); };
          get.onerror = function() { read(null); };
        }, function() { read(null); });
      }
      return store.state == "reading" ? -1 : h.referenceFonts.length;
    };
    // What the family draws of a few characters of the blocks, as a number:
    // a stored index is that of the same fonts.
    p.stamp = function(family) {
      var r = drawIdeographs(document.createElement("canvas"), family, 0x4E00, 8, 0x800, 32), s = r.codes.length;
      for (var i = 0; i < r.coverage.length; ++i) s = (Math.imul(s, 31) + r.coverage[i]) | 0;
      return s;
    };
    p.draw = function(family, first, count, step, last, size) {
      store.drawing = true;
      if (!workers) {
        try {
          var n = Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1));
          for (; workers < n; ++workers) {
            var w = new Worker("tesserka-ideographs.js");
            w.onmessage = function(e) {
              done[e.data.key] = e.data;
              idle.push(e.target);
              next();
              if (h.wake) h.wake();  // the program waits for it
            };
            w.onerror = function() { p.failed = true; };
            idle.push(w);
          }
        } catch (e) {
          p.failed = true;
        }
      }
      for (var j = 0; j <= (step == 1 ? 2 * workers : 0); ++j) {
        var at = first + j * count * step, key = family + " " + at + " " + step + " " + size;
        if (at > last) break;
        if (asked[key]) continue;
        asked[key] = true;
        queue.push({key: key, family: family, first: at, count: Math.min(count, Math.floor((last - at) / step) + 1),
                    step: step, size: size});
      }
      next();
      var r = done[family + " " + first + " " + step + " " + size];
      if (r) {
        delete done[r.key];
        delete asked[r.key];
      }
      return r || null;
    };
  })();
}
