// The browser host's font bar: the open font handed to the page
// (Module.onFont), which shows it and draws its characters with it.
mergeInto(LibraryManager.library, {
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
});
