// The text layer's compiled-in font: 8 x 16 half-width and 16 x 16 full-width
// glyphs. A glyph 16 dots wide takes two text cells. A build may keep part of
// the table out of the program (the browser's, which fetches it when it first
// draws one of its glyphs): the compiled part then knows each of those
// glyphs' codes and widths, and their bits come as a GlyphTable.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A run of kRunLength consecutive glyphs of the table: its first code, where
// its glyphs' bits start in kBits, and a bit for each glyph 16 dots wide.
struct FontRun {
  uint32_t first;
  uint32_t offset;
  uint64_t wide;
};

// Consecutive codes first..last of the glyphs kept out of the program, all
// of one width.
struct FontSpan {
  uint32_t first, last;
  int wide;  // 1: 16 dots
};

namespace font_data {
extern const unsigned kGlyphCount;
extern const uint32_t kCodes[];  // sorted
extern const unsigned kRunLength;
extern const unsigned kRunCount;
extern const FontRun kRuns[];
extern const unsigned char kBits[];
// The file of the glyphs kept out of the program ("" when there are none),
// and their codes.
extern const char kLaterFile[];
extern const unsigned kLaterSpanCount;
extern const FontSpan kLaterSpans[];  // sorted
}  // namespace font_data

// The glyphs kept out of the program, read from their file.
struct GlyphTable {
  std::vector<uint32_t> codes;  // sorted
  unsigned runLength = 64;
  std::vector<FontRun> runs;
  std::vector<unsigned char> bits;
};

// Reads the file fontgen writes of the glyphs kept out of the program; false
// with the reason when it is not one.
bool ReadGlyphTable(std::string_view bytes, GlyphTable& part, std::string& error);

struct FontGlyph {
  const unsigned char* bits = nullptr;  // 16 rows, 1 byte a row (8 wide) or 2 (16 wide), MSB leftmost
  int width = 8;                        // 8 or 16 dots
  // One of the glyphs kept out of the program whose part is not here (yet):
  // bits are then a hollow box.
  bool waiting = false;
};

// The glyph of a code in a table read from a file; false when it has none.
bool GlyphIn(const GlyphTable& table, char32_t code, FontGlyph& glyph);

// The glyph of a character, from the compiled-in table or the part later
// holds (nullptr: not here); a character the font lacks gets an empty glyph
// of width 8 (or 16 for the wide ranges of East Asian text).
FontGlyph GlyphOf(char32_t code, const GlyphTable* later = nullptr);

// Number of text cells a character takes: 1 or 2 (known without the part).
int CellWidth(char32_t code);

// The name of the file of the glyphs kept out of the program; "" when the
// whole table is compiled in.
std::string_view LaterGlyphsFile();
