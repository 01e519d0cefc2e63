/*
 * Sends a button press on a grid to the tool in use. The pen handles one pass per call, whereas a
 * shape drag keeps control in its own loop until release or Escape. During a drag the grid's
 * symbols stay unchanged, and only the preview on screen moves.
 */
#include "ops/drawing_tools.h"

#include "editor/editor_screen.h"
#include "ops/cell_edit.h"
#include "ops/fill.h"
#include "ops/shapes.h"

namespace {

// The button of the mode: the left one sets, the right one resets.
bool Held(const EditorState& e, EditMode mode) { return mode == EditMode::Set ? e.LeftButton : e.RightButton; }

bool operator!=(CellIndex a, CellIndex b) { return a.row != b.row || a.column != b.column; }

}  // namespace

void UseTool(Program& p, int grid, EditMode mode) {
  switch (p.tools.tool) {
    case Tool::Pen: return EditCell(p, grid, mode);
    case Tool::Fill: return FloodFill(p, grid, mode);
    default: return DragShape(p, grid, mode);
  }
}

void DragShape(Program& p, int grid, EditMode mode) {
  EditorState& e = p.editor;
  const Tool tool = p.tools.tool;
  const CellIndex start = CellAt(e, grid, e.PointerX, e.PointerY);
  CellIndex end = start;
  std::vector<CellIndex> shown = ShapeCells(tool, start, end);
  ShowPreview(p, grid, shown);
  for (;;) {
    if (TakeWaitingKey(p.machine) == Keyboard::kEscape) {
      RestoreCells(p, grid, shown);
      AwaitRelease(p);
      return;
    }
    ReadPointerState(p);
    ShowStatus(p);
    const bool inside = InGrid(grid, e.PointerX, e.PointerY);
    const CellIndex under = CellAt(e, grid, e.PointerX, e.PointerY);
    // Redraws only when the pointer enters another cell; off the grid the last shape stays shown.
    if (inside && under != end) {
      end = under;
      // The old cells must be restored before shown is replaced, as it is the only record of what
      // was painted.
      RestoreCells(p, grid, shown);
      shown = ShapeCells(tool, start, end);
      ShowPreview(p, grid, shown);
    }
    if (!Held(e, mode)) {
      RestoreCells(p, grid, shown);
      if (inside) ApplyCells(p, grid, shown, mode);
      AwaitRelease(p);
      return;
    }
  }
}

void FloodFill(Program& p, int grid, EditMode mode) {
  EditorState& e = p.editor;
  // FillCells collects the whole area before ApplyCells changes a symbol.
  ApplyCells(p, grid, FillCells(e, grid, CellAt(e, grid, e.PointerX, e.PointerY)), mode);
  AwaitRelease(p);
}
