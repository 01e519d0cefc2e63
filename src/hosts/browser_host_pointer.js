// The browser host's pointer: the canvas's pointer events become samples the
// program takes one a poll (see browser_host.js for the host's state).
mergeInto(LibraryManager.library, {
  // The screen dot under the event's position; a position beside the canvas
  // is at the nearest dot of its edge.
  $hostDotOf: function(h, e) {
    var r = Module.canvas.getBoundingClientRect();
    var x = Math.floor((e.clientX - r.left) * h.width / r.width);
    var y = Math.floor((e.clientY - r.top) * h.height / r.height);
    return {x: Math.min(h.width - 1, Math.max(0, x)), y: Math.min(h.height - 1, Math.max(0, y))};
  },

  $hostInstallPointer__deps: ['$hostWake', '$hostDotOf', '$hostFocusKeyField', '$hostStartAudio'],
  $hostInstallPointer: function(h) {
    var canvas = Module.canvas;
    // One sample per button that changed, each carrying the position, or else
    // one motion sample: a press and its release are then taken by two
    // consecutive polls.
    function pointer(e) {
      var p = hostDotOf(h, e);
      var held = e.buttons & 3;
      if (held == h.buttons) h.samples.push({x: p.x, y: p.y, b: -1, d: false});
      for (var b = 0; b < 2; ++b) {
        var bit = 1 << b;
        if ((held & bit) != (h.buttons & bit)) h.samples.push({x: p.x, y: p.y, b: b, d: (held & bit) != 0});
      }
      h.buttons = held;
      hostWake(h);
    }
    canvas.addEventListener("pointermove", pointer);
    canvas.addEventListener("pointerdown", function(e) {
      e.preventDefault();
      if (h.reading) hostFocusKeyField(h); else canvas.focus({preventScroll: true});
      try { canvas.setPointerCapture(e.pointerId); } catch (ignored) { }
      hostStartAudio(h);
      pointer(e);
    });
    canvas.addEventListener("pointerup", pointer);
    canvas.addEventListener("pointercancel", pointer);
    canvas.addEventListener("contextmenu", function(e) { e.preventDefault(); });
    // Buttons held when the page loses the focus are let go.
    window.addEventListener("blur", function() {
      for (var b = 0; b < 2; ++b)
        if (h.buttons & (1 << b)) h.samples.push({x: -1, y: -1, b: b, d: false});
      h.buttons = 0;
      hostWake(h);
    });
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
});
