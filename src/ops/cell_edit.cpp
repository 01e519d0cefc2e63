/*
 * Changes cells of a grid and keeps the screen in step with them. ApplyCells writes the symbols
 * and then paints, while ShowPreview only paints, so RestoreCells can rebuild the picture from the
 * stored symbols. EditCell feeds ApplyCells with a cell or a line, and ShiftPattern moves the
 * stored rows before redrawing.
 */
#include "ops/cell_edit.h"

#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "ops/shapes.h"

namespace {

// Hides the pointer once around the whole batch; colourOf picks the colour for each cell.
void PaintCells(Program& p, int grid, const std::vector<CellIndex>& cells, auto colourOf) {
  EditorState& e = p.editor;
  HidePointer(PointerOf(p));
  for (CellIndex c : cells) {
    const Dot centre = CellCentre(e, grid, c.row, c.column);
    PaintArea(Screen(p), centre.x, centre.y, colourOf(c), Colour::Cyan);
  }
  ShowPointer(PointerOf(p));
}

}  // namespace

void ApplyCells(Program& p, int grid, const std::vector<CellIndex>& cells, EditMode mode) {
  EditorState& e = p.editor;
  const size_t k = ModeIndex(mode);
  for (CellIndex c : cells) GridCell(e, grid, c.row, c.column) = e.CellSymbols[k][0];
  PaintCells(p, grid, cells, [&](CellIndex) { return e.CellColours[k]; });
}

void ShowPreview(Program& p, int grid, const std::vector<CellIndex>& cells) {
  PaintCells(p, grid, cells, [](CellIndex) { return Colour::Yellow; });
}

void RestoreCells(Program& p, int grid, const std::vector<CellIndex>& cells) {
  EditorState& e = p.editor;
  PaintCells(p, grid, cells, [&](CellIndex c) {
    return e.CellColours[ModeIndex(GridCell(e, grid, c.row, c.column) == '#' ? EditMode::Set : EditMode::Reset)];
  });
}

// A held button that moved more than one cell since the last pass paints
// the line between the two cells as well, so a fast stroke has no gaps; a
// stroke that left the grid starts again where it comes back.
void EditCell(Program& p, int grid, EditMode mode) {
  EditorState& e = p.editor;
  ToolState& t = p.tools;
  const CellIndex cell = CellAt(e, grid, e.PointerX, e.PointerY);
  // The stroke goes on only if the previous pass painted on this same grid: penPass 3 continues in
  // pass 4, but not in pass 5. Pass 0 never continues a stroke.
  const bool continues = t.pass != 0 && t.penPass + 1 == t.pass && t.penGrid == grid;
  ApplyCells(p, grid, continues ? LineCells({t.penRow, t.penColumn}, cell) : std::vector<CellIndex>{cell}, mode);
  t.penPass = t.pass;
  t.penGrid = grid;
  t.penRow = cell.row;
  t.penColumn = cell.column;
}

namespace {

// Looks only at rows 1 to MeshSize, so symbols beyond the visible square don't count.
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
  // Every edge is checked before anything moves, so a refused diagonal shift leaves the pattern
  // whole. Only -1 and 1 have an effect on either axis.
  if (dx == 1 && ColumnHasNonDash(e, grid, n)) return;
  if (dy == -1 && RowHasNonDash(e, grid, 1)) return;
  if (dy == 1 && RowHasNonDash(e, grid, n)) return;
  HidePointer(PointerOf(p));
  for (int r = 1; r <= n; ++r) {
    std::string& row = GridRow(e, grid, r);
    if (dx == -1) {
      // Copies from left to right so each symbol is read before it is overwritten: with n = 4,
      // "-##-" becomes "##--".
      for (int d = 1; d <= n - 1; ++d) row[static_cast<size_t>(d - 1)] = row[static_cast<size_t>(d)];
      row[static_cast<size_t>(n - 1)] = '-';
    } else if (dx == 1) {
      // Runs from the right edge inwards for the same reason: with n = 4, d = 1 copies index 2 to
      // index 3, and "-##-" ends as "--##".
      for (int d = 1; d <= n - 1; ++d) row[static_cast<size_t>(n - d)] = row[static_cast<size_t>(n - d - 1)];
      row[0] = '-';
    }
  }
  if (dy == -1) {
    for (int c = 1; c <= n - 1; ++c) GridRow(e, grid, c) = GridRow(e, grid, c + 1);
    // The blank row is kRows long, not n, so the row keeps its storage beyond the mesh.
    GridRow(e, grid, n) = std::string(kRows, '-');
  } else if (dy == 1) {
    // Goes from the bottom up, since copying downwards from the top would repeat row 1 in every
    // row.
    for (int c = 1; c <= n - 1; ++c) GridRow(e, grid, n - c + 1) = GridRow(e, grid, n - c);
    GridRow(e, grid, 1) = std::string(kRows, '-');
  }
  RedrawCells(p, grid, false);
  ShowPointer(PointerOf(p));
}
