// The browser host: shows the machine's screen on the page's canvas, turns
// pointer and key events into driver and keyboard state, paces the polls by
// giving control back to the browser (Asyncify), plays tones through Web Audio,
// keeps the working directory in the browser's storage (IDBFS), exchanges
// text with the system clipboard, takes dropped files and shows the title.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/pointer_arrow.h"

// ---- The page side. Every function works on Module.host, made by HostInstall.
// The JavaScript here reaches the program as text without its escapes, so it
// holds no backslash and needs its semicolons.

// Mounts the browser's storage as the working directory and fills it from
// there; 0 when the storage could not be read (the files then last only as
// long as the page).
EM_ASYNC_JS(int, HostMountFiles, (), {
  var dir = "/tesserka";
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  FS.chdir(dir);
  Module.workDir = dir;
  var failure = await new Promise(function(done) { FS.syncfs(true, done); });
  if (failure && Module.onFilesSynced) Module.onFilesSynced(false);
  return failure ? 0 : 1;
});

// Creates the host's state on the page and starts listening to the canvas.
// The scan codes are the second bytes of the machine's two-byte key texts.
EM_JS(void, HostInstall, (int deleteCode, int leftCode, int rightCode, int homeCode, int endCode), {
  var canvas = Module.canvas;
  var h = {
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
    var x = Math.floor((e.clientX - r.left) * 640 / r.width);
    var y = Math.floor((e.clientY - r.top) * 400 / r.height);
    return {x: Math.min(639, Math.max(0, x)), y: Math.min(399, Math.max(0, y))};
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
    if (h.textWanted) focusField(); else canvas.focus({preventScroll: true});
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
  // Keys reach the program from the canvas's keydown. While the program reads
  // keys (the file-name editor), the keyboard goes to a text field the reader
  // does not see, laid over the canvas, which takes text the way the keyboard
  // and an input method produce it (Japanese included): editing keys from its
  // keydown, all text from its input. Between name entries the canvas has the
  // focus again, so an idle page shows no blinking text cursor to repaint.
  var field = document.createElement("textarea");
  field.setAttribute("aria-label", "Keyboard of the editor");
  field.setAttribute("autocomplete", "off");
  field.setAttribute("autocapitalize", "off");
  field.setAttribute("spellcheck", "false");
  field.style.cssText = "position: absolute; width: 1px; height: 1px; margin: 0; padding: 0; border: 0; " +
    "opacity: 0; resize: none; overflow: hidden; pointer-events: none;";
  canvas.insertAdjacentElement("afterend", field);
  h.keyField = field;
  h.textWanted = false;  // the program polled the keyboard within the last second
  h.keyPolled = 0;       // when it last did
  function focusField() {
    var r = canvas.getBoundingClientRect();
    field.style.left = (r.left + window.scrollX) + "px";
    field.style.top = (r.top + window.scrollY + r.height / 2) + "px";
    field.focus({preventScroll: true});
  }
  // Called by every key poll: the field takes the canvas's focus once for
  // each name entry (a reader who moves the focus away keeps it away).
  h.keysPolled = function() {
    h.keyPolled = performance.now();
    if (h.textWanted) return;
    h.textWanted = true;
    if (document.activeElement === canvas) focusField();
  };
  // Called before every wait: a second without key polls gives the focus back.
  h.checkKeyFocus = function() {
    if (!h.textWanted || performance.now() - h.keyPolled < 1000) return;
    h.textWanted = false;
    if (document.activeElement === field) canvas.focus({preventScroll: true});
  };
  var named = {
    Backspace: String.fromCharCode(8), Enter: String.fromCharCode(13), Escape: String.fromCharCode(27),
    Delete: String.fromCharCode(0, deleteCode), ArrowLeft: String.fromCharCode(0, leftCode),
    ArrowRight: String.fromCharCode(0, rightCode), Home: String.fromCharCode(0, homeCode),
    End: String.fromCharCode(0, endCode)
  };
  // The control character of Ctrl with a letter (Ctrl+Z is 26).
  function control(letter) { return String.fromCharCode(letter.charCodeAt(0) - 96); }
  // Ctrl combinations the program takes: Ctrl+Z undo, Ctrl+Y and Ctrl+Shift+Z
  // redo, Ctrl+C copy and, while a name is read, Ctrl+U clearing it. Ctrl+V
  // comes from the paste that follows it; every other one stays the
  // browser's. The letter is the key's own, or on a layout without Latin
  // letters the one at the key's place.
  function controlKey(e, reading) {
    function latin(c) { return c.length == 1 && c >= "a" && c <= "z" ? c : ""; }
    var letter = latin(e.key.toLowerCase()) || (e.code.indexOf("Key") == 0 ? latin(e.code.slice(3).toLowerCase()) : "");
    if (letter == "z") return control(e.shiftKey ? "y" : "z");
    if (e.shiftKey) return undefined;
    if (letter == "y" || letter == "c" || (letter == "u" && reading)) return control(letter);
    return undefined;
  }
  function key(text) {
    h.keys.push(text);
    startAudio();
    wake();
  }
  // The keys the program takes are kept from the browser, all others are left
  // to it. On the canvas these are the editor's: printable keys (the tools'
  // letters), Escape and the Ctrl combinations above, and the name editor's
  // keys while the program reads a name (they come before the field has the
  // keyboard); the field takes the name editor's keys.
  function editingKey(e, onCanvas) {
    if (typeof e.key != "string" || e.isComposing || e.metaKey || (e.altKey && !e.getModifierState("AltGraph")))
      return;
    var reading = !onCanvas || h.textWanted;
    var text;
    if (e.ctrlKey) {
      if (!e.altKey) text = controlKey(e, reading);
    } else {
      text = named[e.key];
      if (text !== undefined && !reading && e.key != "Escape") text = undefined;
      if (text === undefined && onCanvas && Array.from(e.key).length == 1) text = e.key;
    }
    if (text === undefined) return;
    e.preventDefault();
    key(text);
  }
  canvas.addEventListener("keydown", function(e) { editingKey(e, true); });
  field.addEventListener("keydown", function(e) { editingKey(e, false); });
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
  // A paste on the canvas is the program's Ctrl+V with the pasted text as the
  // clipboard's, or while a name is read, typed text as in the field.
  canvas.addEventListener("paste", function(e) {
    e.preventDefault();
    var text = e.clipboardData ? e.clipboardData.getData("text") : "";
    if (h.textWanted) {
      takeText(text);
      return;
    }
    h.pasted = text;
    key(control("v"));
  });
  // The program's copy: written within the key's activation; the page hears
  // whether the browser took it.
  h.copy = function(text) {
    function told(copied) { if (Module.onCopied) Module.onCopied(copied); }
    if (!navigator.clipboard || !navigator.clipboard.writeText) return told(false);
    navigator.clipboard.writeText(text).then(function() { told(true); }, function() { told(false); });
  };
  h.title = function(text) {
    document.title = text;
    if (Module.onTitle) Module.onTitle(text);
  };
  // The reference glyphs: the CSS font families of the page's address
  // (reference-font=A,B) or its sans-serif and serif fonts, drawn on a canvas
  // of their own.
  var fontsNamed = new URLSearchParams(location.search).get("reference-font");
  h.referenceFonts = fontsNamed ? fontsNamed.split(",") : ["sans-serif", "serif"];
  h.referenceCanvas = null;
  // The text drawn with an em of size dots in the family, the baseline an
  // eighth of the size above the bottom and the advance centred: 1 where the
  // coverage is at least half; null when no dot is set.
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
  // {font, dots}; a family draws it when its dots differ from those it draws
  // for a code point of the last private-use plane no font has.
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
});

// Takes the oldest pointer sample into out (x, y, button, down); 0 when none.
EM_JS(int, HostTakeSample, (int* out), {
  var s = Module.host.samples.shift();
  if (!s) return 0;
  HEAP32[out >> 2] = s.x;
  HEAP32[(out >> 2) + 1] = s.y;
  HEAP32[(out >> 2) + 2] = s.b;
  HEAP32[(out >> 2) + 3] = s.d ? 1 : 0;
  return 1;
});

EM_JS(int, HostHasSample, (), { return Module.host.samples.length > 0 ? 1 : 0; });

// The UTF-8 length of the oldest dropped file's name; -1 when none waits.
EM_JS(int, HostDropNameSize, (), {
  var d = Module.host.drops[0];
  return d ? lengthBytesUTF8(d.name) : -1;
});

// Takes the oldest dropped file: its name into out (size bytes, room for the
// terminator), its dot into xy; the name's length in bytes.
EM_JS(int, HostTakeDrop, (char* out, int size, int* xy), {
  var d = Module.host.drops.shift();
  HEAP32[xy >> 2] = d.x;
  HEAP32[(xy >> 2) + 1] = d.y;
  return stringToUTF8(d.name, out, size);
});

EM_JS(int, HostPastedSize, (), { return lengthBytesUTF8(Module.host.pasted); });

// The last pasted text into out (size bytes, room for the terminator); its
// length in bytes.
EM_JS(int, HostPasted, (char* out, int size), { return stringToUTF8(Module.host.pasted, out, size); });

EM_JS(void, HostCopy, (const char* text, int length), { Module.host.copy(UTF8ToString(text, length)); });

// The character at size x size dots from the choice-th of the page's
// reference fonts that draws it: 1 with its dots and the font's name, else 0.
EM_JS(int, HostReferenceGlyph, (int code, int size, int choice, uint8_t* dots, char* name, int nameSize), {
  var glyph = Module.host.referenceGlyph(code, size, choice);
  if (!glyph) return 0;
  HEAPU8.set(glyph.dots, dots);
  stringToUTF8(glyph.font, name, nameSize);
  return 1;
});

EM_JS(void, HostTitle, (const char* text, int length), { Module.host.title(UTF8ToString(text, length)); });

EM_JS(void, HostKeysPolled, (), { Module.host.keysPolled(); });

EM_JS(void, HostCheckKeyFocus, (), { Module.host.checkKeyFocus(); });

// Writes the oldest key's UTF-8 text into out; its length in bytes, or -1 when
// none is waiting.
EM_JS(int, HostTakeKey, (char* out, int size), {
  var k = Module.host.keys.shift();
  if (k === undefined) return -1;
  return stringToUTF8(k, out, size);
});

// Gives control to the browser until an input event arrives or ms have
// passed; ms < 0 sets no timer at all, except that while the keyboard is
// with the name field, the wait ends when the focus check is due (listed
// among the link's ASYNCIFY_IMPORTS).
EM_JS(void, HostWait, (int ms), {
  var h = Module.host;
  if (ms < 0 && h.textWanted) ms = Math.max(0, 1000 - (performance.now() - h.keyPolled)) + 1;
  Asyncify.handleSleep(function(wakeUp) {
    var timer = ms >= 0 ? setTimeout(finish, ms) : 0;
    function finish() { if (timer) clearTimeout(timer); h.wake = null; wakeUp(); }
    h.wake = finish;
  });
});

// Milliseconds until the local clock's next whole second, and a little more.
EM_JS(int, HostMsToNextSecond, (), { return 1001 - Date.now() % 1000; });

EM_JS(int, HostSounding, (), { return Module.host.tones > 0 ? 1 : 0; });

// Puts 640 x 400 RGBA dots on the canvas.
EM_JS(void, HostShowPicture, (const uint32_t* pixels), {
  var h = Module.host;
  if (!h.image) h.image = h.context.createImageData(640, 400);
  h.image.data.set(HEAPU8.subarray(pixels, pixels + 640 * 400 * 4));
  h.context.putImageData(h.image, 0, 0);
  if (!h.presents++) h.firstPresent = performance.now();
});

// A square wave; the audio runs only while a tone sounds. Before the first
// click or key on the canvas the browser allows no sound.
EM_JS(void, HostTone, (int hz, double seconds), {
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
});

EM_JS(void, HostLocalTime, (int* out), {
  var d = new Date();
  var fields = [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()];
  for (var i = 0; i < 6; ++i) HEAP32[(out >> 2) + i] = fields[i];
});

// Copies the working directory to the browser's storage when it changed (see
// HostInstall).
EM_JS(void, HostSyncFiles, (), { Module.host.syncFiles(); });

EM_JS(void, HostEnded, (int status), {
  if (Module.onProgramEnd) Module.onProgramEnd(status);
});

// ---- The host itself.

namespace {

// A poll that finds nothing waits at most this long for input while
// something can change without it: one frame.
constexpr int kFrameMs = 16;

struct BrowserHost {
  Program* program = nullptr;
  FrameStamp presented;   // what the canvas shows
  int emptyKeyPolls = 0;  // key polls that found nothing since the last wait or pointer poll
  int emptyPolls = 0;     // pointer polls in a row that found no sample
  std::vector<uint8_t> dots = std::vector<uint8_t>(kScreenWidth * kScreenHeight);
  std::vector<uint8_t> shownDots = std::vector<uint8_t>(kScreenWidth * kScreenHeight, 0xFF);
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kScreenWidth * kScreenHeight);
};

Machine& MachineOf(BrowserHost& h) { return h.program->machine; }

// Puts the shown screen on the canvas when it differs from what is there. The
// status readouts are rewritten on every pass of the editor loop, so the
// composed screen is compared before it is converted and sent.
void Present(BrowserHost& h) {
  Machine& m = MachineOf(h);
  FrameStamp stamp = FrameStampOf(m.display, m.mouse);
  if (stamp == h.presented) return;
  bool samePointer =
      stamp.pointerShown == h.presented.pointerShown && stamp.x == h.presented.x && stamp.y == h.presented.y;
  h.presented = stamp;
  ComposeFrame(m.display, m.mouse, h.dots.data());
  if (samePointer && h.dots == h.shownDots) return;
  h.shownDots = h.dots;
  for (size_t i = 0; i < h.dots.size(); ++i) {
    const uint8_t* rgb = kPalette[h.dots[i] & 7];
    h.pixels[i] = 0xFF000000u | (uint32_t(rgb[2]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[0];
  }
  HostShowPicture(h.pixels.data());
}

// Takes the keys and the dropped files that wait on the page.
void TakeKeysAndDrops(BrowserHost& h) {
  char text[16];
  for (int n; (n = HostTakeKey(text, sizeof text)) >= 0;) {
    PushHostKey(MachineOf(h), std::string(text, static_cast<size_t>(n)));
    h.emptyPolls = 0;
  }
  for (int size; (size = HostDropNameSize()) >= 0;) {
    std::string name(static_cast<size_t>(size) + 1, '\0');
    int xy[2];
    name.resize(static_cast<size_t>(HostTakeDrop(name.data(), size + 1, xy)));
    PushDrop(MachineOf(h), DroppedFile{xy[0], xy[1], std::move(name)});
    h.emptyPolls = 0;
  }
}

bool DrawReference(char32_t code, int size, int choice, ReferenceGlyph& glyph) {
  std::vector<uint8_t> dots(static_cast<size_t>(size * size));
  char name[256];
  if (!HostReferenceGlyph(static_cast<int>(code), size, choice, dots.data(), name, sizeof name)) return false;
  glyph.font = name;
  glyph.dots = DotPicture{size, size, std::move(dots)};
  return true;
}

std::string PastedText() {
  const int size = HostPastedSize();
  std::string text(static_cast<size_t>(size) + 1, '\0');
  text.resize(static_cast<size_t>(HostPasted(text.data(), size + 1)));
  return text;
}

// Applies one pointer sample to the driver; a release without a position
// (the page lost the focus) leaves the pointer where it is.
void TakeSample(BrowserHost& h) {
  Machine& m = MachineOf(h);
  int s[4];
  if (!HostTakeSample(s)) return;
  if (s[0] >= 0) DriverMoveTo(m.mouse, s[0], s[1]);
  if (s[2] >= 0) DriverButton(m.mouse, s[2], s[3] != 0);
}

// Shows the screen, then lets the browser run until input arrives: within a
// frame while a button is held, a key waits, a tone sounds or input has just
// stopped; else until the clock's next second while the screen shows it;
// else with no timer at all.
void WaitForInput(BrowserHost& h) {
  Present(h);
  const Machine& m = MachineOf(h);
  bool busy = PollsAtFramePace(m, h.emptyPolls) || HostSounding();
  HostCheckKeyFocus();
  HostWait(busy ? kFrameMs : m.clockShown ? HostMsToNextSecond() : -1);
  TakeKeysAndDrops(h);
  h.emptyKeyPolls = 0;
}

// One poll. A pointer poll takes the next sample, waiting at most one frame
// for one. A key poll only gathers what is waiting, unless the previous poll
// was a key poll that found nothing too: a loop polling only the keyboard
// then waits on every second poll instead of holding the browser.
void Step(BrowserHost& h, bool pointerPoll) {
  HostSyncFiles();
  TakeKeysAndDrops(h);
  if (pointerPoll) {
    h.emptyKeyPolls = 0;
    if (!HostHasSample()) WaitForInput(h);
    if (HostHasSample()) {
      h.emptyPolls = 0;
      TakeSample(h);
    } else {
      ++h.emptyPolls;
    }
  } else {
    HostKeysPolled();
    if (MachineOf(h).keyboard.keys.empty() && ++h.emptyKeyPolls >= 2) {
      ++h.emptyPolls;
      WaitForInput(h);
    }
  }
}

// Waits while the page stays responsive; input waits for the next poll.
void WaitResponsive(BrowserHost& h, double seconds) {
  Present(h);
  int ms = static_cast<int>(seconds * 1000.0 + 0.5);
  emscripten_sleep(static_cast<unsigned>(ms > 0 ? ms : 0));
  h.emptyPolls = 0;
}

void PlayTone(BrowserHost& h, int hz, double seconds) {
  HostTone(hz, seconds);
  WaitResponsive(h, seconds);
}

LocalTime RealTime() {
  int t[6];
  HostLocalTime(t);
  return LocalTime{t[0], t[1], t[2], t[3], t[4], t[5]};
}

}  // namespace

int main() {
  if (!HostMountFiles())
    emscripten_log(EM_LOG_WARN, "tesserka: the browser's storage cannot be read; files last only while the page is open");
  HostInstall(Keyboard::kDelete[1], Keyboard::kLeft[1], Keyboard::kRight[1], Keyboard::kHome[1], Keyboard::kEnd[1]);
  auto program = std::make_unique<Program>();
  BrowserHost h;
  h.program = program.get();
  Machine& m = program->machine;
  InitMachine(m, DriverKind::Standard);
  m.host.step = [&h](bool pointerPoll) { Step(h, pointerPoll); };
  m.host.tone = [&h](int hz, double seconds) { PlayTone(h, hz, seconds); };
  m.host.sleep = [&h](double seconds) { WaitResponsive(h, seconds); };
  m.host.now = RealTime;
  m.host.title = [](const std::string& text) { HostTitle(text.data(), static_cast<int>(text.size())); };
  m.host.setClipboard = [](const std::string& text) { HostCopy(text.data(), static_cast<int>(text.size())); };
  m.host.getClipboard = PastedText;
  m.host.reference.draw = DrawReference;
  int status = RunProgram(*program);
  Present(h);
  HostSyncFiles();
  HostEnded(status);
  return status;
}
