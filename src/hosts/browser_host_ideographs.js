// The browser host's ideographs for the similar-character index: the page's
// part of them (the drawing workers and the index kept in the browser's
// storage) is tesserka-ideographs.js (browser_ideographs_worker.js), loaded
// at the first search, so that none of it is downloaded before.
mergeInto(LibraryManager.library, {
  // The page's part once it is loaded (it sets Module.host.ideographs); null
  // while it is on its way, and -2 for the calls when it cannot come.
  $hostIdeographs: function() {
    var h = Module.host;
    if (!h.ideographs && !h.ideographsScript) {
      var s = h.ideographsScript = document.createElement("script");
      s.src = "tesserka-ideographs.js";
      s.onerror = function() { h.ideographs = {failed: true}; };
      document.head.appendChild(s);
    }
    return h.ideographs && !h.ideographs.failed ? h.ideographs : null;
  },

  // The number of the reference fonts' families once the index kept in the
  // folder has been read from the browser's storage; -1 while it is read,
  // -2 when the page cannot draw ideographs.
  HostIdeographFontCount__deps: ['$hostIdeographs'],
  HostIdeographFontCount: function(folder, length) {
    var p = hostIdeographs();
    if (!p) return Module.host.ideographs ? -2 : -1;
    return p.fontCount(UTF8ToString(folder, length));
  },

  // The family at place k (nameSize bytes, room for the terminator): its
  // length in bytes; its stamp (what it draws of a few characters) in stamp.
  HostIdeographFont__deps: ['$hostIdeographs'],
  HostIdeographFont: function(k, name, nameSize, stamp) {
    var family = Module.host.referenceFonts[k];
    HEAP32[stamp >> 2] = hostIdeographs().stamp(family);
    return stringToUTF8(family, name, nameSize);
  },

  // The ideographs first, first + step, ... (count of them) drawn with the
  // family at size dots by the drawing workers: -1 while they are on their
  // way (the block's next batches up to last are asked for meanwhile), -2
  // when the page cannot draw them, else how many the family draws, their
  // codes and coverage (size x size bytes each) written out.
  HostDrawIdeographs__deps: ['$hostIdeographs'],
  HostDrawIdeographs: function(family, length, first, count, step, last, size, codes, coverage) {
    var p = hostIdeographs();
    if (!p) return Module.host.ideographs ? -2 : -1;
    var r = p.draw(UTF8ToString(family, length), first, count, step, last, size);
    if (!r) return p.failed ? -2 : -1;
    HEAPU32.set(r.codes, codes >> 2);
    HEAPU8.set(r.coverage, coverage);
    return r.codes.length;
  },
});
