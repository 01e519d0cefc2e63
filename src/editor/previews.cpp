/*
 * Shrinks or enlarges a grid's pattern to 32 x 32 dots by picking one cell per dot, without
 * averaging.
 */
#include "editor/previews.h"

#include <cmath>

#include "editor/pattern_store.h"

void DrawPreview(Program& p, int grid, int x, int y) {
  EditorState& e = p.editor;
  Display& d = Screen(p);
  DrawBox(d, x - 1, y, x + 34, y + 35, Colour::Green);
  // Mesh 64 gives step 2 and shows rows 1, 3 ... 63; mesh 16 gives 0.5 and shows each row twice.
  const float step = static_cast<float>(e.MeshSize) / 32.0f;
  for (int r = 1; r <= 32; ++r) {
    const int row = static_cast<int>(std::floor(static_cast<float>(r - 1) * step + 1.0f));
    const std::string& line = GridRow(e, grid, row);
    for (int c = 1; c <= 32; ++c) {
      const int column = static_cast<int>(std::floor(static_cast<float>(c - 1) * step + 1.0f));
      PlotDot(d, x + c, y + r + 1, line[static_cast<size_t>(column - 1)] == '#' ? Colour::White : Colour::Black);
    }
  }
}
