#include "ops/region_copy.h"

#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "ops/region_select.h"
#include "ops/resample.h"

namespace {

// The marking dot inside the kind's button.
Dot CopyMark(CopyKind kind) {
  switch (kind) {
    case CopyKind::Copy: return {200, 340};
    case CopyKind::SprImp: return {400, 340};
    case CopyKind::Shrink: break;
  }
  return {40, 340};
}

constexpr uint16_t kOutlineMask = 0x3030;

// Where the block in ScratchRows goes: its top-left cell in grid T, and its size.
struct Placement {
  int grid = 0, row = 0, column = 0, w = 0, h = 0;
};

void DrawOutline(Program& p, int wd, int hd, Colour colour) {
  const EditorState& e = p.editor;
  DrawBox(Screen(p), e.PointerX, e.PointerY, e.PointerX + wd, e.PointerY + hd, colour, kOutlineMask);
}

// Copy and SprImp: the outline of the block follows the pointer from the
// source's top-left dot until the left button is pressed.
Placement ChooseCopyTarget(Program& p, int source, const Region& r, int wd, int hd) {
  EditorState& e = p.editor;
  int grid = source;
  SetPointerPosition(PointerOf(p), e.DragStart.x, e.DragStart.y);
  for (;;) {
    ReadPointerState(p);
    DrawOutline(p, wd, hd, Colour::Yellow);
    ShowStatus(p);
    DrawOutline(p, wd, hd, Colour::Black);
    if (!e.LeftButton) continue;
    if (const int under = GridAt(e.PointerX, e.PointerY); under != 0) grid = under;
    break;
  }
  const CellIndex cell = CellAt(e, grid, e.PointerX, e.PointerY);
  return {grid, cell.row, cell.column, r.w, r.h};
}

// Shrink: a second dragged region, into which the block is resampled.
Placement ChooseShrinkTarget(Program& p, const Region& r) {
  EditorState& e = p.editor;
  const int grid = SelectRegion(p);
  const Region t = DraggedRegion(e, grid);
  const float py = static_cast<float>(r.h) / static_cast<float>(t.h) * e.CellSize;
  const float px = static_cast<float>(r.w) / static_cast<float>(t.w) * e.CellSize;
  ResampleBlock(e, e.ScratchRows, r.h, r.w, t.h, t.w, e.CellSize, py, px, e.ScratchRows);
  for (int k = 1; k <= t.h; ++k) e.ScratchRows[static_cast<size_t>(k - 1)].resize(static_cast<size_t>(t.w));
  return {grid, t.r1, t.c1, t.w, t.h};
}

// Writes the block only where it fits whole into the visible square.
void Paste(EditorState& e, CopyKind kind, const Placement& at) {
  const int n = e.MeshSize;
  if (at.column <= 0 || at.column + at.w - 1 > n || at.row <= 0 || at.row + at.h - 1 > n) return;
  for (int k = 1; k <= at.h; ++k) {
    std::string& row = GridRow(e, at.grid, at.row + k - 1);
    const std::string& block = e.ScratchRows[static_cast<size_t>(k - 1)];
    if (kind == CopyKind::SprImp) {
      for (int j = 1; j <= at.w; ++j) {
        char& cell = row[static_cast<size_t>(at.column + j - 2)];
        if (cell == '-') cell = block[static_cast<size_t>(j - 1)];
      }
    } else {
      row.replace(static_cast<size_t>(at.column - 1), static_cast<size_t>(at.w), block, 0, static_cast<size_t>(at.w));
    }
  }
}

}  // namespace

void RegionCopy(Program& p, CopyKind kind) {
  EditorState& e = p.editor;
  const Dot mark = CopyMark(kind);
  HidePointer(PointerOf(p));
  MarkButton(p, mark.x, mark.y, Colour::Yellow);
  ShowPointer(PointerOf(p));

  const int source = SelectRegion(p);
  HidePointer(PointerOf(p));
  DrawGrid(p, source);
  RedrawCells(p, source, true);
  MarkButton(p, mark.x, mark.y, Colour::Blue);
  ShowPointer(PointerOf(p));

  const Region r = DraggedRegion(e, source);
  const int wd = e.DragEnd.x - e.DragStart.x, hd = e.DragEnd.y - e.DragStart.y;
  for (int k = 1; k <= r.h; ++k)
    e.ScratchRows[static_cast<size_t>(k - 1)] =
        GridRow(e, source, r.r1 + k - 1).substr(static_cast<size_t>(r.c1 - 1), static_cast<size_t>(r.w));

  const Placement at = kind == CopyKind::Shrink ? ChooseShrinkTarget(p, r) : ChooseCopyTarget(p, source, r, wd, hd);
  HidePointer(PointerOf(p));
  Paste(e, kind, at);

  if (kind == CopyKind::Shrink) {
    DrawGrid(p, at.grid);
    RedrawCells(p, at.grid, true);
  } else {
    // The outline crossed both grids and the panel.
    DrawEditorScreen(p);
    RedrawCells(p, 1, false);
    RedrawCells(p, 2, false);
  }
  MarkButton(p, mark.x, mark.y, Colour::Black);
  ShowPointer(PointerOf(p));
}
