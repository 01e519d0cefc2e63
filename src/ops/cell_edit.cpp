#include "ops/cell_edit.h"

#include "shell/editor_screen.h"
#include "shell/pattern_store.h"

void EditCell(Program& p, int grid, int mode) {
  EditorState& e = p.editor;
  CellIndex cell = CellAt(e, grid, e.PointerX, e.PointerY);
  Dot fill = CellCentre(e, grid, cell.row, cell.column);
  HidePointer(PointerOf(p));
  PaintArea(Screen(p), fill.x, fill.y, e.CellColours[static_cast<size_t>(mode - 1)], 3);
  ShowPointer(PointerOf(p));
  GridCell(e, grid, cell.row, cell.column) = e.CellSymbols[static_cast<size_t>(mode - 1)][0];
}

namespace {

bool ColumnHasNonDash(const EditorState& e, int grid, int column) {
  for (int r = 1; r <= e.MeshSize; ++r)
    if (GridCell(e, grid, r, column) != '-') return true;
  return false;
}

bool RowHasNonDash(const EditorState& e, int grid, int row) {
  for (int c = 1; c <= e.MeshSize; ++c)
    if (GridCell(e, grid, row, c) != '-') return true;
  return false;
}

}  // namespace

void ShiftPattern(Program& p, int grid, int dx, int dy) {
  EditorState& e = p.editor;
  const int n = e.MeshSize;
  // A shift that would push a set cell out of the visible square is refused.
  if (dx == -1 && ColumnHasNonDash(e, grid, 1)) return;
  if (dx == 1 && ColumnHasNonDash(e, grid, n)) return;
  if (dy == -1 && RowHasNonDash(e, grid, 1)) return;
  if (dy == 1 && RowHasNonDash(e, grid, n)) return;
  HidePointer(PointerOf(p));
  for (int r = 1; r <= n; ++r) {
    std::string& row = GridRow(e, grid, r);
    if (dx == -1) {
      for (int d = 1; d <= n - 1; ++d) row[static_cast<size_t>(d - 1)] = row[static_cast<size_t>(d)];
      row[static_cast<size_t>(n - 1)] = '-';
    } else if (dx == 1) {
      for (int d = 1; d <= n - 1; ++d) row[static_cast<size_t>(n - d)] = row[static_cast<size_t>(n - d - 1)];
      row[0] = '-';
    }
  }
  if (dy == -1) {
    for (int c = 1; c <= n - 1; ++c) GridRow(e, grid, c) = GridRow(e, grid, c + 1);
    GridRow(e, grid, n) = std::string(kRows, '-');
  } else if (dy == 1) {
    for (int c = 1; c <= n - 1; ++c) GridRow(e, grid, n - c + 1) = GridRow(e, grid, n - c);
    GridRow(e, grid, 1) = std::string(kRows, '-');
  }
  RedrawCells(p, grid, false);
  ShowPointer(PointerOf(p));
}
