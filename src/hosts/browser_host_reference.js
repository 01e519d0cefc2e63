// The browser host's reference glyphs: a character drawn with the page's
// fonts on a canvas of its own (see browser_host.js for the host's state).
mergeInto(LibraryManager.library, {
  // The reference glyphs: the CSS font families of the page's address
  // (reference-font=A,B) or its sans-serif and serif fonts, drawn on a
  // canvas of their own.
  $hostInstallReferenceGlyphs: function(h) {
    var fontsNamed = new URLSearchParams(location.search).get("reference-font");
    h.referenceFonts = fontsNamed ? fontsNamed.split(",") : ["sans-serif", "serif"];
    h.referenceCanvas = null;
    // The text drawn with an em of size dots in the family, the baseline
    // descent rows above the bottom (an eighth of the size where it is not
    // given) and the advance centred: 1 where the coverage is at least half;
    // null when no dot is set.
    h.drawCharacter = function(text, size, family, descent) {
      var c = h.referenceCanvas || (h.referenceCanvas = document.createElement("canvas"));
      c.width = size;
      c.height = size;
      var g = c.getContext("2d", {willReadFrequently: true});
      g.clearRect(0, 0, size, size);
      g.font = size + "px " + family;
      g.textBaseline = "alphabetic";
      g.fillStyle = "#000";
      var advance = g.measureText(text).width;
      g.fillText(text, Math.floor((size - advance) / 2), size - (descent === undefined ? Math.floor(size / 8) : descent));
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
    h.referenceGlyph = function(code, size, choice, descent) {
      var text = String.fromCodePoint(code), found = [];
      for (var k = 0; k < h.referenceFonts.length; ++k) {
        var family = h.referenceFonts[k];
        var dots = h.drawCharacter(text, size, family, descent);
        if (dots && !sameDots(dots, h.drawCharacter(String.fromCodePoint(0x10FFFD), size, family)))
          found.push({font: family, dots: dots});
      }
      return found[choice] || null;
    };
  },

  // The character at size x size dots, its baseline descent rows above the
  // bottom, from the choice-th of the page's reference fonts that draws it: 1
  // with its dots and the font's name, else 0.
  HostReferenceGlyph: function(code, size, descent, choice, dots, name, nameSize) {
    var glyph = Module.host.referenceGlyph(code, size, choice, descent);
    if (!glyph) return 0;
    HEAPU8.set(glyph.dots, dots);
    stringToUTF8(glyph.font, name, nameSize);
    return 1;
  },
});
