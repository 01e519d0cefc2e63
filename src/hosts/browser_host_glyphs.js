// The browser host's second font file: the font's glyphs the screens do not
// draw, fetched once when the program first needs one (see browser_host.js
// for the host's state). Its name holds a hash of its bytes, so the browser's
// cache may keep it for good.
mergeInto(LibraryManager.library, {
  $hostInstallGlyphs__deps: ['$hostWake'],
  $hostInstallGlyphs: function(h) {
    h.glyphs = null;  // the fetch: {name, state ("loading", "here", "failed"), bytes, reason}
    h.fetchGlyphs = function(name) {
      var g = h.glyphs = {name: name, state: "loading", bytes: null, reason: ""};
      function failed(reason) {
        g.state = "failed";
        g.reason = reason;
        if (Module.onGlyphsFailed) Module.onGlyphsFailed(name, reason);
        hostWake(h);
      }
      fetch(name).then(function(response) {
        if (!response.ok) throw new Error("the server answered " + response.status + " " + response.statusText);
        return response.arrayBuffer();
      }).then(function(data) {
        g.bytes = new Uint8Array(data);
        g.state = "here";
        hostWake(h);
      }, function(e) { failed(e.message); });
      h.glyphsFailed = failed;
    };
  },

  HostFetchGlyphs: function(name, length) {
    Module.host.fetchGlyphs(UTF8ToString(name, length));
  },

  HostGlyphsSize: function() {
    var g = Module.host.glyphs;
    if (!g || g.state == "loading") return -1;
    return g.state == "failed" ? -2 : g.bytes.length;
  },

  HostTakeGlyphs: function(out) {
    var g = Module.host.glyphs;
    HEAPU8.set(g.bytes, out);
    g.bytes = null;
  },

  HostGlyphsRefused: function(why, length) {
    Module.host.glyphsFailed(UTF8ToString(why, length));
  },
});
