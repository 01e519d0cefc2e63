// The browser host's text decoder: the codes of a legacy CJK encoding read
// with the page's TextDecoder, for the program's converter of a font's code
// set (platform/code_converter_browser.cpp), which builds its table from them.
mergeInto(LibraryManager.library, {
  // Decodes count byte sequences of width bytes each, from bytes on, with the
  // TextDecoder of the label: out[k] the code point of the k-th, -1 where it
  // is not one character; 0 when the page has no such decoder.
  HostDecodeCodes: function(label, bytes, count, width, out) {
    var decoder;
    try {
      decoder = new TextDecoder(UTF8ToString(label));
    } catch (e) {
      return 0;
    }
    var codes = HEAPU8.subarray(bytes, bytes + count * width), texts = [], k;
    if (width === 1) {
      for (k = 0; k < count; ++k) texts.push(decoder.decode(codes.subarray(k, k + 1)));
    } else {
      // All in one call, five times as fast as one call a code: each code
      // followed by a line feed, a byte no code of two or three bytes holds,
      // which ends a code that does not decode and is then read as itself.
      var joined = new Uint8Array(count * (width + 1));
      for (k = 0; k < count; ++k) {
        joined.set(codes.subarray(k * width, (k + 1) * width), k * (width + 1));
        joined[k * (width + 1) + width] = 10;
      }
      texts = decoder.decode(joined).split("\n");
    }
    for (k = 0; k < count; ++k) {
      var code = texts[k].codePointAt(0);
      var one = texts[k].length === (code > 0xFFFF ? 2 : 1) && code !== 0xFFFD;
      HEAP32[(out >> 2) + k] = one ? code : -1;
    }
    return 1;
  },
});
