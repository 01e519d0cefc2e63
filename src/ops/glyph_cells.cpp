#include "ops/glyph_cells.h"

#include "input/services.h"

bool GlyphCells(char32_t code, std::array<std::string, 16>& rows) {
  const FontGlyph glyph = GlyphOf(code);
  const int rowBytes = glyph.width / 8;
  const int left = (16 - glyph.width) / 2;
  std::array<std::string, 16> cells;
  bool any = false;
  for (int r = 0; r < 16; ++r) {
    std::string& row = cells[static_cast<size_t>(r)];
    row.assign(16, '-');
    for (int c = 0; c < glyph.width; ++c) {
      const unsigned char bits = glyph.bits[r * rowBytes + c / 8];
      if ((bits & (0x80 >> (c % 8))) == 0) continue;
      row[static_cast<size_t>(left + c)] = '#';
      any = true;
    }
  }
  if (!any) return false;
  rows = cells;
  return true;
}
