// The browser host's ideographs for the similar-character index: batches of
// characters drawn with the reference fonts' families (see
// browser_host_reference.js) by drawing workers, fetched at the first
// search (tesserka-ideographs.js, browser_ideographs_worker.js), so that the
// drawing runs beside the page and none of it is downloaded before.
mergeInto(LibraryManager.library, {
  HostReferenceFontCount: function() {
    return Module.host.referenceFonts.length;
  },

  HostReferenceFontName: function(k, name, nameSize) {
    return stringToUTF8(Module.host.referenceFonts[k], name, nameSize);
  },

  // The ideographs first, first + step, ... (count of them) drawn with the
  // family at size dots: -1 while they are on their way (the block's next
  // batches up to last are asked for meanwhile, two a worker), -2 when the
  // page cannot start its workers, else how many the family draws, their
  // codes and coverage (size x size bytes each) written out.
  HostDrawIdeographs: function(family, length, first, count, step, last, size, codes, coverage) {
    var h = Module.host, name = UTF8ToString(family, length);
    var d = h.drawing || (h.drawing = {workers: 0, idle: [], queue: [], asked: {}, done: {}, failed: false});
    function next() {
      while (d.idle.length && d.queue.length) d.idle.pop().postMessage(d.queue.shift());
    }
    if (!d.workers && !d.failed) {
      try {
        var n = Math.max(1, Math.min(4, (navigator.hardwareConcurrency || 2) - 1));
        for (; d.workers < n; ++d.workers) {
          var w = new Worker("tesserka-ideographs.js");
          w.onmessage = function(e) {
            d.done[e.data.key] = e.data;
            d.idle.push(e.target);
            next();
          };
          w.onerror = function() { d.failed = true; };
          d.idle.push(w);
        }
      } catch (e) {
        d.failed = true;
      }
    }
    if (d.failed) return -2;
    for (var j = 0; j <= (step == 1 ? 2 * d.workers : 0); ++j) {
      var at = first + j * count * step, key = name + " " + at + " " + step + " " + size;
      if (at > last) break;
      if (d.asked[key]) continue;
      d.asked[key] = true;
      d.queue.push({key: key, family: name, first: at, count: Math.min(count, Math.floor((last - at) / step) + 1),
                    step: step, size: size});
    }
    next();
    var r = d.done[name + " " + first + " " + step + " " + size];
    if (!r) return -1;
    delete d.done[r.key];
    delete d.asked[r.key];
    HEAPU32.set(r.codes, codes >> 2);
    HEAPU8.set(r.coverage, coverage);
    return r.codes.length;
  },
});
