// The browser host's keys and text: the page's keys, typed and composed text,
// pastes and the program's copy (see browser_host.js for the host's state).
mergeInto(LibraryManager.library, {
  // Lays the name field over the text cursor's cell of the canvas (8 x 16
  // dots, scaled as the canvas is), or over the canvas's middle while no
  // cursor shows; its text then has the cell's height.
  $hostPlaceKeyField: function(h) {
    var r = Module.canvas.getBoundingClientRect(), scale = r.width / h.width, s = h.keyField.style;
    var at = h.cursor[0] > 0;
    s.left = (r.left + window.scrollX + (at ? (h.cursor[1] - 1) * 8 * scale : 0)) + "px";
    s.top = (r.top + window.scrollY + (at ? (h.cursor[0] - 1) * 16 * scale : r.height / 2)) + "px";
    s.fontSize = 14 * scale + "px";
    s.lineHeight = 16 * scale + "px";
  },

  // Gives the keyboard to the name field, laid over the text cursor.
  $hostFocusKeyField__deps: ['$hostPlaceKeyField'],
  $hostFocusKeyField: function(h) {
    hostPlaceKeyField(h);
    h.keyField.focus({preventScroll: true});
  },

  // While an input method composes, the name field shows what it composes
  // at the entry's text cursor (it is invisible otherwise); committed, the
  // text goes to the program and the field hides again.
  $hostShowComposition__deps: ['$hostPlaceKeyField'],
  $hostShowComposition: function(h, shown) {
    var s = h.keyField.style;
    h.composing = shown;
    if (shown) hostPlaceKeyField(h);
    s.width = shown ? "24em" : "1px";
    s.height = shown ? s.lineHeight : "1px";
    s.opacity = shown ? "1" : "0";
    s.fontFamily = shown ? "monospace" : "";
  },

  // Keys reach the program from the page's keydown, whatever has the focus.
  // While the program reads keys (the file-name editor), the keyboard goes
  // to a text field the reader does not see, laid over the canvas, which
  // takes text the way the keyboard and an input method produce it (Japanese
  // included): editing keys from its keydown, all text from its input. Once
  // the program waits without having read keys, the canvas has the focus
  // again, so an idle page shows no blinking text cursor to repaint and the
  // editor's keys go where they belong.
  $hostInstallKeys__deps: ['$hostWake', '$hostFocusKeyField', '$hostStartAudio', '$hostShowComposition',
                           '$hostPlaceKeyField'],
  $hostInstallKeys: function(h) {
    var canvas = Module.canvas;
    var field = document.createElement("textarea");
    field.setAttribute("aria-label", "Keyboard of the editor");
    field.setAttribute("autocomplete", "off");
    field.setAttribute("autocapitalize", "off");
    field.setAttribute("spellcheck", "false");
    field.style.cssText = "position: absolute; width: 1px; height: 1px; margin: 0; padding: 0; border: 0; " +
      "opacity: 0; resize: none; overflow: hidden; pointer-events: none;";
    canvas.insertAdjacentElement("afterend", field);
    h.keyField = field;
    // Called by every key poll: the field takes the canvas's focus once for
    // each name entry (a reader who moves the focus away keeps it away).
    h.cursor = [0, 0];    // the text cursor's row and column at the last key poll, 0 and 0 while none shows
    h.composing = false;  // an input method composes in the field
    h.keysPolled = function(row, column) {
      ++h.keyPolls;
      if (row != h.cursor[0] || column != h.cursor[1]) {
        h.cursor = [row, column];
        if (h.composing) hostShowComposition(h, true);
      }
      if (h.reading) return;
      h.reading = true;
      if (document.activeElement === canvas) hostFocusKeyField(h);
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
      hostStartAudio(h);
      hostWake(h);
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
    field.addEventListener("compositionstart", function() { hostShowComposition(h, true); });
    field.addEventListener("compositionend", function() {
      hostShowComposition(h, false);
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

  // Writes the oldest key's UTF-8 text into out; its length in bytes, or -1 when
  // none is waiting.
  HostTakeKey: function(out, size) {
    var k = Module.host.keys.shift();
    if (k === undefined) return -1;
    return stringToUTF8(k, out, size);
  },

  HostKeysPolled: function(row, column) {
   Module.host.keysPolled(row, column); 
  },

  HostCheckKeyFocus: function() {
   Module.host.checkKeyFocus(); 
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
});
