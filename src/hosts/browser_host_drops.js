// The browser host's drops: files dropped on the page reach the program as
// drops at a screen dot (see browser_host.js for the host's state).
mergeInto(LibraryManager.library, {
  // Files dropped anywhere on the page go into the working directory the way
  // the page's Upload puts them there (Module.storeFiles), then reach the
  // program as drops at the screen dot under the drop point (a drop beside
  // the canvas is at the nearest dot of its edge, on no grid). Without the
  // page's storing, drops are left to the browser.
  $hostInstallDrops__deps: ['$hostWake', '$hostDotOf'],
  $hostInstallDrops: function(h) {
    function carriesFiles(e) {
      return Module.storeFiles && e.dataTransfer && Array.from(e.dataTransfer.types).indexOf("Files") >= 0;
    }
    window.addEventListener("dragover", function(e) {
      if (!carriesFiles(e)) return;
      e.preventDefault();
      e.dataTransfer.dropEffect = "copy";
    });
    window.addEventListener("drop", function(e) {
      if (!carriesFiles(e)) return;
      e.preventDefault();
      var at = hostDotOf(h, e);
      Module.storeFiles(Array.from(e.dataTransfer.files)).then(function(names) {
        names.forEach(function(name) { h.drops.push({name: name, x: at.x, y: at.y}); });
        hostWake(h);
      });
    });
  },

  // The UTF-8 length of the oldest dropped file's name; -1 when none waits.
  HostDropNameSize: function() {
    var d = Module.host.drops[0];
    return d ? lengthBytesUTF8(d.name) : -1;
  },

  // Takes the oldest dropped file: its name into out (size bytes, room for the
  // terminator), its dot into xy; the name's length in bytes.
  HostTakeDrop: function(out, size, xy) {
    var d = Module.host.drops.shift();
    HEAP32[xy >> 2] = d.x;
    HEAP32[(xy >> 2) + 1] = d.y;
    return stringToUTF8(d.name, out, size);
  },
});
