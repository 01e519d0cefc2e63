// The browser host's page side: HostInstall makes the host's state on the
// page (Module.host, one record read and changed by every part) and has each
// part listen to the page; browser_host.cpp calls the Host functions. Each
// part is a JavaScript library of its own (--js-library), one file a concern:
// browser_host_pointer.js, _keys.js (keys and text), _drops.js,
// _reference.js (reference glyphs), _storage.js, _font_bar.js, _glyphs.js (the
// second font file) and _screen.js
// (the picture, the tones, the title); this one holds the state and the pacing.
mergeInto(LibraryManager.library, {
  // Creates the host's state on the page for a screen of width x height
  // dots and starts listening to the canvas; the keys it takes are added by
  // HostAddKey and HostAddControlKey.
  HostInstall__deps: ['$hostInstallPointer', '$hostInstallPacing', '$hostInstallDrops', '$hostInstallKeys',
                      '$hostInstallScreen', '$hostInstallReferenceGlyphs', '$hostInstallStorage', '$hostInstallGlyphs'],
  HostInstall: function(width, height) {
    var canvas = Module.canvas;
    var h = {
      width: width,
      height: height,
      // Pointer
      samples: [],       // pointer samples not yet taken: {x, y, b (-1 motion, 0 left, 1 right), d (down)}
      buttons: 0,        // pointer buttons held, bit 0 left, bit 1 right
      // Keys and text
      named: {},         // the machine's key text of each named key (KeyboardEvent.key) the program takes
      always: {},        // the named keys taken while no name is read too
      controls: {},      // the machine's key text of Ctrl with each letter the program takes
      keys: [],          // key texts not yet taken
      pasted: "",        // the text of the last paste on the canvas
      keyField: null,    // the text field that takes the keyboard while a name is read
      reading: false,    // the program read keys before its last wait: a name is being typed
      keyPolls: 0,       // key polls since its last wait
      // Drops
      drops: [],         // dropped files stored but not yet taken: {name, x, y}
      // Pacing
      wake: null,        // ends the wait in progress
      settled: false,    // the program waits: all it has done is on the page
      pending: [],       // the page's actions kept until the program waits
      // Screen and sound
      context: canvas.getContext("2d", {alpha: false}),
      image: null,
      audio: null,
      tones: 0,
      presents: 0,
      firstPresent: 0,
      // Reference glyphs
      referenceFonts: [],     // the CSS font families drawn, in the order they are chosen
      referenceCanvas: null,  // the canvas they are drawn on
      // Storage
      filesRoot: null,   // the working directory's node
      filesStamp: "",    // what the working directory looked like at the last copy
      syncing: false
    };
    Module.host = h;
    hostInstallPointer(h);
    hostInstallPacing(h);
    hostInstallDrops(h);
    hostInstallKeys(h);
    hostInstallScreen(h);
    hostInstallReferenceGlyphs(h);
    hostInstallStorage(h);
    hostInstallGlyphs(h);
    if (Module.onHostReady) Module.onHostReady();
  },

  // Ends the wait in progress, if it waits for input.
  $hostWake: function(h) {
    if (h.wake) h.wake();
  },

  // The program is between two of its steps, waiting: all it has done is
  // on the page (its screen, its font). Between a key and the next wait it
  // may give the browser control in the middle of its work (a file's
  // fsync copies the storage), so an action of the page that reads what
  // the program makes (a download of the font) waits until then.
  $hostInstallPacing__deps: ['$hostWake'],
  $hostInstallPacing: function(h) {
    // The page shown again: the program polls at once.
    document.addEventListener("visibilitychange", function() { hostWake(h); });
    h.settle = function() {
      h.settled = true;
      if (h.pending.length) queueMicrotask(runPending);  // once the program has given control back
    };
    function runPending() {
      while (h.settled && h.pending.length) h.pending.shift()();
    }
    h.afterProgram = function(action) {
      if (h.settled) action(); else h.pending.push(action);
    };
  },

  // Gives control to the browser until ms have passed or, when input is 1,
  // an input event arrives (else input waits for the next poll); ms < 0 sets
  // no timer at all (listed among the link's ASYNCIFY_IMPORTS).
  // The program has told the page all it has done before each wait: the
  // page's actions kept for then run at its start (see afterProgram).
  HostWait: function(ms, input) {
    var h = Module.host;
    Asyncify.handleSleep(function(wakeUp) {
      var timer = ms >= 0 ? setTimeout(finish, ms) : 0;
      function finish() { if (timer) clearTimeout(timer); h.wake = null; h.settled = false; wakeUp(); }
      if (input) h.wake = finish;
      h.settle();
    });
  },

  HostLocalTime: function(out) {
    var d = new Date();
    var fields = [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()];
    for (var i = 0; i < 6; ++i) HEAP32[(out >> 2) + i] = fields[i];
  },

  HostEnded: function(status) {
    Module.host.settle();
    if (Module.onProgramEnd) Module.onProgramEnd(status);
  },
});
