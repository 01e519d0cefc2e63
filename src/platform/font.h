// The text layer's compiled-in font: 8 x 16 half-width and 16 x 16 full-width
// glyphs. A glyph 16 dots wide takes two text cells.
#pragma once
#include <cstdint>

// A run of kRunLength consecutive glyphs of the table: its first code, where
// its glyphs' bits start in kBits, and a bit for each glyph 16 dots wide.
struct FontRun {
  uint32_t first;
  uint32_t offset;
  uint64_t wide;
};

namespace font_data {
extern const unsigned kGlyphCount;
extern const uint32_t kCodes[];  // sorted
extern const unsigned kRunLength;
extern const unsigned kRunCount;
extern const FontRun kRuns[];
extern const unsigned char kBits[];
}  // namespace font_data

struct FontGlyph {
  const unsigned char* bits = nullptr;  // 16 rows, 1 byte a row (8 wide) or 2 (16 wide), MSB leftmost
  int width = 8;                        // 8 or 16 dots
};

// The glyph of a character; a character the font lacks gets an empty glyph of
// width 8 (or 16 for the wide ranges of East Asian text).
FontGlyph GlyphOf(char32_t code);

// Number of text cells a character takes: 1 or 2.
int CellWidth(char32_t code);
