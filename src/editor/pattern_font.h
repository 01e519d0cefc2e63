// A font of square glyphs, all of one size: what the converter writes and
// what the editor keeps open as its document.
#pragma once
#include <string>
#include <vector>

// One glyph: its code point and size x size rows of cell symbols, a cell set
// where IsSetDot holds.
struct PatternGlyph {
  char32_t code = 0;
  std::vector<std::string> rows;
};

// A font of square glyphs, all of one size, sorted by code point.
struct PatternFont {
  std::string family;  // the XLFD family name
  int size = 16;
  std::vector<PatternGlyph> glyphs;
};
