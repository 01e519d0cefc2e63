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
    for (var k = 0; k < count; ++k) {
      var text = decoder.decode(HEAPU8.subarray(bytes + k * width, bytes + (k + 1) * width));
      var code = text.codePointAt(0);
      var one = text.length === (code > 0xFFFF ? 2 : 1) && code !== 0xFFFD;
      HEAP32[(out >> 2) + k] = one ? code : -1;
    }
    return 1;
  },
});
