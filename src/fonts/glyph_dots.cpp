/*
 * Converts between rows of symbols and a square of dots; a round trip keeps which dots are set,
 * not which symbols set them.
 */
#include "fonts/glyph_dots.h"

#include "files/pattern_files.h"

GlyphDots DotsOfRows(std::span<const std::string> rows, int side) {
  GlyphDots dots = BlankDots(side);
  // Rows and cells past side are dropped: at side 8, a row of 10 symbols loses its last two.
  for (int r = 0; r < side && r < static_cast<int>(rows.size()); ++r) {
    const std::string& row = rows[static_cast<size_t>(r)];
    for (int c = 0; c < side && c < static_cast<int>(row.size()); ++c)
      if (IsSetDot(row[static_cast<size_t>(c)])) SetDot(dots, r, c);
  }
  return dots;
}

std::vector<std::string> RowsOfDots(const GlyphDots& dots) {
  std::vector<std::string> rows(static_cast<size_t>(dots.side), std::string(static_cast<size_t>(dots.side), '-'));
  for (int r = 0; r < dots.side; ++r)
    for (int c = 0; c < dots.side; ++c)
      if (DotAt(dots, r, c)) rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = '#';
  return rows;
}
