#include "ops/mesh_change.h"

#include <cmath>

#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "ops/resample.h"

namespace {

// On the circle of the choice or inside it; tested from the top.
bool MarkHit(int x, int y, const MeshChoice& mark) {
  const float dx = static_cast<float>(x - kMeshSelectorX);
  const float dy = static_cast<float>(y - mark.y);
  return std::sqrt(dx * dx + dy * dy) <= 4.0f;
}

}  // namespace

void MeshChange(Program& p) {
  EditorState& e = p.editor;
  HidePointer(PointerOf(p));
  MarkButton(p, 315, 40, Colour::Magenta, Colour::Red);
  ShowPointer(PointerOf(p));
  SetPointerRange(PointerOf(p), 290, 346, 30, 148);
  for (;;) {
    ReadPointerState(p);
    ShowStatus(p);
    if (!e.LeftButton) continue;
    for (const MeshChoice& mark : kMeshChoices) {
      if (!MarkHit(e.PointerX, e.PointerY, mark)) continue;
      e.TargetMesh = static_cast<int16_t>(mark.size);
      HidePointer(PointerOf(p));
      PaintArea(Screen(p), kMeshSelectorX, mark.y, Colour::Red, Colour::Cyan);
      ShowPointer(PointerOf(p));
      ApplyMesh(p);
      break;
    }
    break;
  }
  SetPointerRange(PointerOf(p), kEditorPointerRange);
  HidePointer(PointerOf(p));
  MarkButton(p, 315, 40, Colour::Black, Colour::Red);
  ShowPointer(PointerOf(p));
}

void ApplyMesh(Program& p) {
  EditorState& e = p.editor;
  HidePointer(PointerOf(p));
  ResampleGrid(p, 1);
  ResampleGrid(p, 2);
  e.MeshSize = e.TargetMesh;
  DrawEditorScreen(p);
  RedrawCells(p, 1, true);
  RedrawCells(p, 2, true);
}

namespace {

// The grid's n x n pattern of cells cellSize dots wide resampled to m x m.
void ResampleSquare(EditorState& e, int grid, int n, float cellSize, int m) {
  const float pitch = CellSizeOf(m);
  auto& rows = e.Store.grids[static_cast<size_t>(grid - 1)];
  ResampleBlock(e, rows, n, n, m, m, cellSize, pitch, pitch, rows);
}

}  // namespace

void ResampleGridBetween(Program& p, int grid, int from, int to) {
  ResampleSquare(p.editor, grid, from, CellSizeOf(from), to);
}

// CellSize is still the one the screen was drawn with, at the old mesh size:
// the redraw after the change sets the new one.
void ResampleGrid(Program& p, int grid) {
  EditorState& e = p.editor;
  ResampleSquare(e, grid, e.MeshSize, e.CellSize, e.TargetMesh);
}
