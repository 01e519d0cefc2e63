#include "ops/mesh_change.h"

#include <cmath>

#include "editor/editor_screen.h"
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
  MarkButton(p, 315, 40, 5, 4);
  ShowPointer(PointerOf(p));
  SetPointerRange(PointerOf(p), 290, 346, 30, 148);
  for (;;) {
    ReadPointerState(p);
    ShowStatus(p);
    if (e.LeftButton != -1) continue;
    for (const MeshChoice& mark : kMeshChoices) {
      if (!MarkHit(e.PointerX, e.PointerY, mark)) continue;
      e.TargetMesh = static_cast<int16_t>(mark.size);
      HidePointer(PointerOf(p));
      PaintArea(Screen(p), kMeshSelectorX, mark.y, 4, 3);
      ShowPointer(PointerOf(p));
      ApplyMesh(p);
      break;
    }
    break;
  }
  SetPointerRange(PointerOf(p), 10, 629, 10, 389);
  HidePointer(PointerOf(p));
  MarkButton(p, 315, 40, 0, 4);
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

void ResampleGridBetween(Program& p, int grid, int from, int to) {
  EditorState& e = p.editor;
  const int16_t mesh = e.MeshSize;
  const float cellSize = e.CellSize;
  e.MeshSize = static_cast<int16_t>(from);
  e.CellSize = 256.0f / static_cast<float>(from);
  e.TargetMesh = static_cast<int16_t>(to);
  ResampleGrid(p, grid);
  e.MeshSize = mesh;
  e.CellSize = cellSize;
}

void ResampleGrid(Program& p, int grid) {
  EditorState& e = p.editor;
  const int n = e.MeshSize, m = e.TargetMesh;
  const float pitch = 256.0f / static_cast<float>(m);
  auto& rows = e.Store.grids[static_cast<size_t>(grid - 1)];
  ResampleBlock(e, rows, n, n, m, m, e.CellSize, pitch, pitch, rows);
}
