// Bitmap fonts of patterns: the X11 BDF format and GNU Unifont's hex format.
#pragma once
#include <string>
#include <vector>

// One glyph: its code point and size x size rows of cell symbols, a cell set
// where NeitherDashDotNorBlank holds.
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

// Whether a family name can stand in an XLFD font name: printable ASCII
// without "-", "?", "*", ",", '"', not empty.
bool IsFontFamilyName(const std::string& family);
// The BDF 2.1 text of the font, one line ending in LF each.
std::string BdfText(const PatternFont& font);
// The hex text of a font of 16 x 16 glyphs: "CODE:64 hex digits" a line.
std::string HexText(const PatternFont& font);
