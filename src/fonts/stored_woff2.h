// A WOFF2 made without a Brotli compressor, for the browser, which has
// none: the tables are kept as they are (glyf and loca under the null
// transform) in a Brotli stream of uncompressed meta-blocks. The file is
// valid for every WOFF2 reader and about as large as the TrueType.
#pragma once
#include <string>

// The WOFF2 of a TrueType font's bytes; false, with woff2 untouched, when
// the bytes are not a TrueType font whose tables lie inside the file.
bool StoredWoff2(const std::string& ttf, std::string& woff2);
