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
  // Rows of the square below the baseline, 0..size; -1 for this editor's
  // own fonts' baseline, an eighth of the size (FontDescent).
  int descent = -1;
  // What reading the file noticed and let pass (glyphs kept in the file but
  // not read, a wrong count), one sentence each, for the user to be told.
  std::vector<std::string> warnings{};
};

// The rows below the baseline of a font of size x size glyphs with the
// descent given (-1: an eighth of the size, as this editor writes its fonts).
inline int FontDescent(int size, int descent) { return descent >= 0 ? descent : size / 8; }
inline int FontDescent(const PatternFont& font) { return FontDescent(font.size, font.descent); }
