#include "ops/rotate.h"

#include "editor/editor_screen.h"
#include "editor/pattern_store.h"

void Rotate(Program& p, int grid) {
  EditorState& e = p.editor;
  const int n = e.MeshSize;
  HidePointer(PointerOf(p));
  // New cell (a, b) is old cell (b, n - a + 1): the right-most column becomes the top row.
  for (int a = 1; a <= n; ++a) {
    std::string& turned = e.RotateRows[static_cast<size_t>(a - 1)];
    for (int b = 1; b <= n; ++b) turned[static_cast<size_t>(b - 1)] = GridCell(e, grid, b, n - a + 1);
  }
  for (int a = 1; a <= n; ++a) GridRow(e, grid, a) = e.RotateRows[static_cast<size_t>(a - 1)];
  RedrawCells(p, grid, false);
  ShowPointer(PointerOf(p));
}
