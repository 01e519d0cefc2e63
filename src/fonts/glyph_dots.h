// A glyph's dots (editor/pattern_font.h) to and from rows of cell symbols,
// the form the editor's grids and the tests write them in.
#pragma once
#include <span>
#include <string>
#include <vector>

#include "editor/pattern_font.h"

// The side x side dots of the rows from the top, a dot set where IsSetDot
// holds its symbol; cells the rows lack (a short row, too few rows) are blank.
GlyphDots DotsOfRows(std::span<const std::string> rows, int side);
// The square of as many dots a side as there are rows.
inline GlyphDots DotsOfRows(const std::vector<std::string>& rows) {
  return DotsOfRows(rows, static_cast<int>(rows.size()));
}
// The dots as side rows of side symbols, "#" set and "-" blank.
std::vector<std::string> RowsOfDots(const GlyphDots& dots);
