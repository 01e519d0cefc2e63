/*
 * Changes a dragged rectangle of cells within its own grid. RegionTransform gets the region from
 * SelectRegion and DraggedRegion, saves its rows in ScratchRows, then runs the step kTransforms
 * holds for the kind on each row. The grid is redrawn once, after the last row.
 */
#include "ops/region_transform.h"

#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "ops/region_select.h"

namespace {

// One region row d, whose original symbols are ScratchRows entry d - r1 + 1.
using RowStep = void (*)(EditorState& e, int grid, const Region& r, int d);

void MirrorRow(EditorState& e, int grid, const Region& r, int d) {
  const std::string& saved = e.ScratchRows[static_cast<size_t>(d - r.r1)];
  // Reads the saved copy because the grid row is being overwritten: with w = 5, f = 1 takes
  // saved[4].
  for (int f = 1; f <= r.w; ++f) GridCell(e, grid, d, r.c1 + f - 1) = saved[static_cast<size_t>(r.w - f)];
}

void UpDownRow(EditorState& e, int grid, const Region& r, int d) {
  // In a region of rows 3 to 7, saved row 3 goes to row 7.
  GridRow(e, grid, r.r1 + r.r2 - d)
      .replace(static_cast<size_t>(r.c1 - 1), static_cast<size_t>(r.w), e.ScratchRows[static_cast<size_t>(d - r.r1)]);
}

void ReversRow(EditorState& e, int grid, const Region& r, int d) {
  for (int c = r.c1; c <= r.c2; ++c) {
    char& cell = GridCell(e, grid, d, c);
    // Needs no saved copy, as each cell depends only on itself.
    cell = cell == '#' ? '-' : '#';
  }
}

struct Transform {
  RowStep step;
  Dot mark;  // marking dot inside the button
};

// In the order of TransformKind.
const Transform kTransforms[3] = {
    {MirrorRow, {120, 340}},
    {UpDownRow, {470, 340}},
    {ReversRow, {550, 340}},
};

}  // namespace

void RegionTransform(Program& p, TransformKind kind) {
  EditorState& e = p.editor;
  const Transform& t = kTransforms[static_cast<size_t>(kind)];
  HidePointer(PointerOf(p));
  MarkButton(p, t.mark.x, t.mark.y, Colour::Yellow);
  ShowPointer(PointerOf(p));

  const int grid = SelectRegion(p);
  const Region r = DraggedRegion(e, grid);
  HidePointer(PointerOf(p));
  // All rows are saved before the first step, since UpDownRow overwrites rows whose turn comes
  // later.
  for (int d = r.r1; d <= r.r2; ++d)
    e.ScratchRows[static_cast<size_t>(d - r.r1)] = GridRow(e, grid, d).substr(static_cast<size_t>(r.c1 - 1), static_cast<size_t>(r.w));
  for (int d = r.r1; d <= r.r2; ++d) t.step(e, grid, r, d);

  // Clears the band's traces as well.
  DrawGrid(p, grid);
  RedrawCells(p, grid, true);
  MarkButton(p, t.mark.x, t.mark.y, Colour::Black);
  ShowPointer(PointerOf(p));
}
