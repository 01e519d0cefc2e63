// The browser host's page side: every function here works on Module.host,
// made by HostInstall, and is called by browser_host.cpp. Linked into the
// program as a JavaScript library (--js-library).
mergeInto(LibraryManager.library, {
  // Mounts the browser's storage as the working directory and fills it from
  // there; 0 when the storage could not be read (the files then last only as
  // long as the page).
  HostMountFiles: function() {
    return Asyncify.handleAsync(async function() {
      var dir = "/tesserka";
      FS.mkdir(dir);
      FS.mount(IDBFS, {}, dir);
      FS.chdir(dir);
      Module.workDir = dir;
      var failure = await new Promise(function(done) { FS.syncfs(true, done); });
      if (failure && Module.onFilesSynced) Module.onFilesSynced(false);
      return failure ? 0 : 1;
    });
  },

  // Creates the host's state on the page for a screen of width x height
  // dots and starts listening to the canvas; the keys it takes are added by
  // HostAddKey and HostAddControlKey.
  HostInstall: function(width, height) {
    var canvas = Module.canvas;
    var h = {
      width: width,
      height: height,
      named: {},         // the machine's key text of each named key (KeyboardEvent.key) the program takes
      always: {},        // the named keys taken while no name is read too
      controls: {},      // the machine's key text of Ctrl with each letter the program takes
      samples: [],       // pointer samples not yet taken: {x, y, b (-1 motion, 0 left, 1 right), d (down)}
      keys: [],          // key texts not yet taken
      drops: [],         // dropped files stored but not yet taken: {name, x, y}
      pasted: "",        // the text of the last paste on the canvas
      wake: null,        // ends the wait in progress
      buttons: 0,        // pointer buttons held, bit 0 left, bit 1 right
      context: canvas.getContext("2d", {alpha: false}),
      image: null,
      audio: null,
      tones: 0,
      presents: 0,
      firstPresent: 0,
      filesRoot: null,   // the working directory's node
      filesStamp: "",    // what the working directory looked like at the last copy
      syncing: false
    };
    Module.host = h;
    function wake() { if (h.wake) h.wake(); }
    function dotOf(e) {
      var r = canvas.getBoundingClientRect();
      var x = Math.floor((e.clientX - r.left) * h.width / r.width);
      var y = Math.floor((e.clientY - r.top) * h.height / r.height);
      return {x: Math.min(h.width - 1, Math.max(0, x)), y: Math.min(h.height - 1, Math.max(0, y))};
    }
    function startAudio() {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!h.audio && Context) {
        h.audio = new Context();
        h.audio.suspend().catch(function() {});
      }
    }
    // One sample per button that changed, each carrying the position, or else
    // one motion sample: a press and its release are then taken by two
    // consecutive polls.
    function pointer(e) {
      var p = dotOf(e);
      var held = e.buttons & 3;
      if (held == h.buttons) h.samples.push({x: p.x, y: p.y, b: -1, d: false});
      for (var b = 0; b < 2; ++b) {
        var bit = 1 << b;
        if ((held & bit) != (h.buttons & bit)) h.samples.push({x: p.x, y: p.y, b: b, d: (held & bit) != 0});
      }
      h.buttons = held;
      wake();
    }
    canvas.addEventListener("pointermove", pointer);
    canvas.addEventListener("pointerdown", function(e) {
      e.preventDefault();
      if (h.reading) focusField(); else canvas.focus({preventScroll: true});
      try { canvas.setPointerCapture(e.pointerId); } catch (ignored) { }
      startAudio();
      pointer(e);
    });
    canvas.addEventListener("pointerup", pointer);
    canvas.addEventListener("pointercancel", pointer);
    canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
    // The page shown again: the program polls at once.
    document.addEventListener("visibilitychange", wake);
    // Files dropped anywhere on the page go into the working directory the way
    // the page's Upload puts them there (Module.storeFiles), then reach the
    // program as drops at the screen dot under the drop point (a drop beside
    // the canvas is at the nearest dot of its edge, on no grid). Without the
    // page's storing, drops are left to the browser.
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
      var at = dotOf(e);
      Module.storeFiles(Array.from(e.dataTransfer.files)).then(function(names) {
        names.forEach(function(name) { h.drops.push({name: name, x: at.x, y: at.y}); });
        wake();
      });
    });
    // Buttons held when the page loses the focus are let go.
    window.addEventListener("blur", function() {
      for (var b = 0; b < 2; ++b)
        if (h.buttons & (1 << b)) h.samples.push({x: -1, y: -1, b: b, d: false});
      h.buttons = 0;
      wake();
    });
    // Keys reach the program from the page's keydown, whatever has the focus.
    // While the program reads keys (the file-name editor), the keyboard goes
    // to a text field the reader does not see, laid over the canvas, which
    // takes text the way the keyboard and an input method produce it (Japanese
    // included): editing keys from its keydown, all text from its input. Once
    // the program waits without having read keys, the canvas has the focus
    // again, so an idle page shows no blinking text cursor to repaint and the
    // editor's keys go where they belong.
    var field = document.createElement("textarea");
    field.setAttribute("aria-label", "Keyboard of the editor");
    field.setAttribute("autocomplete", "off");
    field.setAttribute("autocapitalize", "off");
    field.setAttribute("spellcheck", "false");
    field.style.cssText = "position: absolute; width: 1px; height: 1px; margin: 0; padding: 0; border: 0; " +
      "opacity: 0; resize: none; overflow: hidden; pointer-events: none;";
    canvas.insertAdjacentElement("afterend", field);
    h.keyField = field;
    h.reading = false;  // the program read keys before its last wait: a name is being typed
    h.keyPolls = 0;     // key polls since its last wait
    function focusField() {
      var r = canvas.getBoundingClientRect();
      field.style.left = (r.left + window.scrollX) + "px";
      field.style.top = (r.top + window.scrollY + r.height / 2) + "px";
      field.focus({preventScroll: true});
    }
    // Called by every key poll: the field takes the canvas's focus once for
    // each name entry (a reader who moves the focus away keeps it away).
    h.keysPolled = function() {
      ++h.keyPolls;
      if (h.reading) return;
      h.reading = true;
      if (document.activeElement === canvas) focusField();
    };
    // Called before every wait: a name reader polls the keyboard between any
    // two of its waits, so a wait without a key poll since the last one means
    // the name is done and the canvas takes the keyboard back.
    h.checkKeyFocus = function() {
      var polled = h.keyPolls > 0;
      h.keyPolls = 0;
      if (polled || !h.reading) return;
      h.reading = false;
      if (document.activeElement === field) canvas.focus({preventScroll: true});
    };
    // The editor's Ctrl combinations, taken whatever has the focus: Ctrl+Z
    // undo, Ctrl+Y and Ctrl+Shift+Z redo, Ctrl+C copy, Ctrl+S saving the
    // character and Ctrl+O the Characters page (the browser never opens its
    // Save or Open dialog for them), and, while a name is read, Ctrl+U
    // clearing it. Ctrl+V comes from the paste that follows it; every other one
    // stays the browser's. The letter is the key's own, or on a layout without
    // Latin letters the one at the key's place.
    function controlKey(e) {
      function latin(c) { return c.length == 1 && c >= "a" && c <= "z" ? c : ""; }
      var letter = latin(e.key.toLowerCase()) || (e.code.indexOf("Key") == 0 ? latin(e.code.slice(3).toLowerCase()) : "");
      if (letter == "z") return h.controls[e.shiftKey ? "y" : "z"];
      if (e.shiftKey) return undefined;
      if (letter == "y" || letter == "c" || letter == "s" || letter == "o" || (letter == "u" && h.reading))
        return h.controls[letter];
      return undefined;
    }
    function key(text) {
      h.keys.push(text);
      startAudio();
      wake();
    }
    // Where a key was typed: the canvas, the name field, a field of the page
    // meant for text, or any other element of the page (a button, the list).
    function placeOf(target) {
      if (target === canvas) return "canvas";
      if (target === field) return "field";
      if (target && (target.isContentEditable || target.tagName == "TEXTAREA" ||
                     (target.tagName == "INPUT" && /^(text|search|url|email|number|password|tel)$/.test(target.type))))
        return "text";
      return "other";
    }
    // The keys the program takes are kept from the browser, all others are left
    // to it. Everywhere: the Ctrl combinations above. On the canvas and the
    // field: Escape, Delete and the Characters page's Enter, Backspace, Left
    // and Right, and while a name is read Home and End too. On the canvas and
    // on the page's buttons and list: printable keys (the tools' letters; a
    // button keeps its Space), Escape and Delete. A field of the page meant
    // for text keeps everything else; the name field takes text from its input.
    function editingKey(e) {
      if (typeof e.key != "string" || e.isComposing || e.metaKey || (e.altKey && !e.getModifierState("AltGraph")))
        return;
      var place = placeOf(e.target);
      var text;
      if (e.ctrlKey) {
        if (!e.altKey) text = controlKey(e);
      } else if (place != "text") {
        text = h.named[e.key];
        if (text !== undefined && !h.reading && !h.always[e.key]) text = undefined;
        if (text !== undefined && place == "other" && e.key != "Escape" && e.key != "Delete") text = undefined;
        if (text === undefined && place != "field" && Array.from(e.key).length == 1 && (place == "canvas" || e.key != " "))
          text = e.key;
      }
      if (text === undefined) return;
      e.preventDefault();
      key(text);
    }
    document.addEventListener("keydown", editingKey);
    // Typed, composed and pasted text, one key a character; line ends and other
    // control characters are left out, so a paste never confirms a name.
    function takeText(text) {
      Array.from(text).forEach(function(c) {
        var code = c.codePointAt(0);
        if (code >= 32 && code != 127) key(c);
      });
    }
    field.addEventListener("input", function(e) {
      if (e.isComposing) return;
      takeText(field.value);
      field.value = "";
    });
    field.addEventListener("compositionend", function() {
      takeText(field.value);
      field.value = "";
    });
    // A paste anywhere but in a field of the page meant for text is the
    // program's Ctrl+V with the pasted text as the clipboard's, or while a
    // name is read, typed text (in the name field, as its input).
    document.addEventListener("paste", function(e) {
      var place = placeOf(e.target);
      if (place == "text" || (place == "field" && h.reading)) return;
      e.preventDefault();
      var text = e.clipboardData ? e.clipboardData.getData("text") : "";
      if (h.reading) {
        takeText(text);
        return;
      }
      h.pasted = text;
      key(h.controls.v);
    });
    // The program's copy: written within the key's activation; the page hears
    // whether the browser took it.
    h.copy = function(text) {
      function told(copied) { if (Module.onCopied) Module.onCopied(copied); }
      if (!navigator.clipboard || !navigator.clipboard.writeText) return told(false);
      navigator.clipboard.writeText(text).then(function() { told(true); }, function() { told(false); });
    };
    // The program is between two of its steps, waiting: all it has done is
    // on the page (its screen, its font). Between a key and the next wait it
    // may give the browser control in the middle of its work (a file's
    // fsync copies the storage), so an action of the page that reads what
    // the program makes (a download of the font) waits until then.
    h.settled = false;
    h.pending = [];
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
    h.title = function(text) {
      document.title = text;
      if (Module.onTitle) Module.onTitle(text);
    };
    // The reference glyphs: the CSS font families of the page's address
    // (reference-font=A,B) or its sans-serif and serif fonts, drawn on a
    // canvas of their own.
    var fontsNamed = new URLSearchParams(location.search).get("reference-font");
    h.referenceFonts = fontsNamed ? fontsNamed.split(",") : ["sans-serif", "serif"];
    h.referenceCanvas = null;
    // The text drawn with an em of size dots in the family, the baseline an
    // eighth of the size above the bottom and the advance centred: 1 where
    // the coverage is at least half; null when no dot is set.
    h.drawCharacter = function(text, size, family) {
      var c = h.referenceCanvas || (h.referenceCanvas = document.createElement("canvas"));
      c.width = size;
      c.height = size;
      var g = c.getContext("2d", {willReadFrequently: true});
      g.clearRect(0, 0, size, size);
      g.font = size + "px " + family;
      g.textBaseline = "alphabetic";
      g.fillStyle = "#000";
      var advance = g.measureText(text).width;
      g.fillText(text, Math.floor((size - advance) / 2), size - Math.floor(size / 8));
      var data = g.getImageData(0, 0, size, size).data;
      var dots = new Uint8Array(size * size), any = false;
      for (var i = 0; i < dots.length; ++i) {
        if (data[4 * i + 3] >= 128) { dots[i] = 1; any = true; }
      }
      return any ? dots : null;
    };
    function sameDots(a, b) {
      if (!a || !b) return a === b;
      for (var i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
      return true;
    }
    // The glyph of the choice-th family that draws the character, as
    // {font, dots}; a family draws it when its dots differ from those it
    // draws for a code point of the last private-use plane no font has.
    h.referenceGlyph = function(code, size, choice) {
      var text = String.fromCodePoint(code), found = [];
      for (var k = 0; k < h.referenceFonts.length; ++k) {
        var family = h.referenceFonts[k];
        var dots = h.drawCharacter(text, size, family);
        if (dots && !sameDots(dots, h.drawCharacter(String.fromCodePoint(0x10FFFD), size, family)))
          found.push({font: family, dots: dots});
      }
      return found[choice] || null;
    };
    // Copies the working directory to the browser's storage when it changed
    // since the last copy and no file in it is open for writing (a file being
    // written is copied once it is closed). The look at the directory costs a
    // few microseconds, so every poll makes it; the page calls it after an upload.
    h.syncFiles = function() {
      wake();
      var dir = Module.workDir;
      if (!dir || h.syncing) return;
      var stamp = "";
      (function walk(node, path) {
        for (var name in node.contents) {
          var child = node.contents[name];
          var childPath = path + "/" + name;
          var isDir = FS.isDir(child.mode);
          stamp += childPath + ":" + child.timestamp + ":" + (isDir ? "dir" : child.usedBytes) + "|";
          if (isDir) walk(child, childPath);
        }
      })(h.filesRoot || (h.filesRoot = FS.lookupPath(dir).node), dir);
      if (stamp == h.filesStamp) return;
      for (var i = 0; i < FS.streams.length; ++i) {
        var s = FS.streams[i];
        if (s && (s.flags & 3) && s.path && s.path.indexOf(dir + "/") == 0) return;
      }
      h.syncing = true;
      // A failed copy is tried again at the directory's next change.
      FS.syncfs(false, function(failure) {
        h.syncing = false;
        h.filesStamp = stamp;
        if (Module.onFilesSynced) Module.onFilesSynced(!failure);
        wake();  // the next poll copies what changed meanwhile
      });
    };
    if (Module.onHostReady) Module.onHostReady();
  },

  // The bytes of a key text (ASCII, a 0 byte among them) as a string.
  $hostKeyText: function(text, length) {
    var t = "";
    for (var i = 0; i < length; ++i) t += String.fromCharCode(HEAPU8[text + i]);
    return t;
  },

  // The program takes the named key (a KeyboardEvent.key) as the text; only
  // while it reads a name unless always.
  HostAddKey__deps: ['$hostKeyText'],
  HostAddKey: function(name, text, length, always) {
    var h = Module.host, key = UTF8ToString(name);
    h.named[key] = hostKeyText(text, length);
    if (always) h.always[key] = true;
  },

  // The program takes Ctrl with the letter as the text.
  HostAddControlKey__deps: ['$hostKeyText'],
  HostAddControlKey: function(letter, text, length) {
    Module.host.controls[String.fromCharCode(letter)] = hostKeyText(text, length);
  },

  // Takes the oldest pointer sample into out (x, y, button, down); 0 when none.
  HostTakeSample: function(out) {
    var s = Module.host.samples.shift();
    if (!s) return 0;
    HEAP32[out >> 2] = s.x;
    HEAP32[(out >> 2) + 1] = s.y;
    HEAP32[(out >> 2) + 2] = s.b;
    HEAP32[(out >> 2) + 3] = s.d ? 1 : 0;
    return 1;
  },

  HostHasSample: function() {
   return Module.host.samples.length > 0 ? 1 : 0; 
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

  HostPastedSize: function() {
   return lengthBytesUTF8(Module.host.pasted); 
  },

  // The last pasted text into out (size bytes, room for the terminator); its
  // length in bytes.
  HostPasted: function(out, size) {
   return stringToUTF8(Module.host.pasted, out, size); 
  },

  HostCopy: function(text, length) {
   Module.host.copy(UTF8ToString(text, length)); 
  },

  // The character at size x size dots from the choice-th of the page's
  // reference fonts that draws it: 1 with its dots and the font's name, else 0.
  HostReferenceGlyph: function(code, size, choice, dots, name, nameSize) {
    var glyph = Module.host.referenceGlyph(code, size, choice);
    if (!glyph) return 0;
    HEAPU8.set(glyph.dots, dots);
    stringToUTF8(glyph.font, name, nameSize);
    return 1;
  },

  HostTitle: function(text, length) {
   Module.host.title(UTF8ToString(text, length)); 
  },

  HostKeysPolled: function() {
   Module.host.keysPolled(); 
  },

  HostCheckKeyFocus: function() {
   Module.host.checkKeyFocus(); 
  },

  // Writes the oldest key's UTF-8 text into out; its length in bytes, or -1 when
  // none is waiting.
  HostTakeKey: function(out, size) {
    var k = Module.host.keys.shift();
    if (k === undefined) return -1;
    return stringToUTF8(k, out, size);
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

  HostSounding: function() {
   return Module.host.tones > 0 ? 1 : 0; 
  },

  // Puts the screen's RGBA dots on the canvas.
  HostShowPicture: function(pixels) {
    var h = Module.host;
    if (!h.image) h.image = h.context.createImageData(h.width, h.height);
    h.image.data.set(HEAPU8.subarray(pixels, pixels + h.width * h.height * 4));
    h.context.putImageData(h.image, 0, 0);
    if (!h.presents++) h.firstPresent = performance.now();
  },

  // A square wave; the audio runs only while a tone sounds. Before the first
  // click or key on the canvas the browser allows no sound.
  HostTone: function(hz, seconds) {
    var h = Module.host, a = h.audio;
    if (!a || hz <= 0 || seconds <= 0) return;
    var o = a.createOscillator(), g = a.createGain();
    o.type = "square";
    o.frequency.value = hz;
    g.gain.value = 0.08;
    o.connect(g);
    g.connect(a.destination);
    ++h.tones;
    a.resume().catch(function() {});
    o.start();
    o.stop(a.currentTime + seconds);
    o.onended = function() {
      o.disconnect();
      g.disconnect();
      if (--h.tones == 0) a.suspend().catch(function() {});
    };
  },

  HostLocalTime: function(out) {
    var d = new Date();
    var fields = [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()];
    for (var i = 0; i < 6; ++i) HEAP32[(out >> 2) + i] = fields[i];
  },

  // Copies the working directory to the browser's storage when it changed (see
  // HostInstall).
  HostSyncFiles: function() {
   Module.host.syncFiles(); 
  },

  HostShowFont: function(name, nameLength, isNew, family, familyLength, size, codes, count, saved, savedLength, ttf,
                         ttfLength, woff2, woff2Length, css, cssLength) {
    if (!Module.onFont) return;
    if (nameLength == 0) return Module.onFont(null);
    Module.onFont({
      name: UTF8ToString(name, nameLength),
      isNew: isNew != 0,
      family: UTF8ToString(family, familyLength),
      size: size,
      codes: Array.from(HEAPU32.subarray(codes >> 2, (codes >> 2) + count)),
      saved: savedLength ? HEAPU8.slice(saved, saved + savedLength) : null,
      ttf: ttfLength ? HEAPU8.slice(ttf, ttf + ttfLength) : null,
      woff2: woff2Length ? HEAPU8.slice(woff2, woff2 + woff2Length) : null,
      css: cssLength ? UTF8ToString(css, cssLength) : null
    });
  },

  HostEnded: function(status) {
    Module.host.settle();
    if (Module.onProgramEnd) Module.onProgramEnd(status);
  },
});
