/*
 * Lets the user drag out a rectangle on the screen and turns its two corner dots into cells.
 * SelectRegion leaves the corners in DragStart and DragEnd of the editor state. DraggedRegion
 * reorders and reads those same fields, so it runs second, with the grid that SelectRegion
 * returned.
 */
#include "ops/region_select.h"

#include <algorithm>
#include <utility>

#include "editor/editor_screen.h"
#include "editor/pattern_store.h"

namespace {

constexpr uint16_t kBandMask = 0x3030;

// A press made before the pointer entered the grid (the button held down from
// the operation's button) lies outside it; its corner is brought to the
// nearest dot of the grid's area.
Dot ClampIntoGrid(int grid, int x, int y) {
  const Rect area = GridArea(grid);
  return {static_cast<int16_t>(std::clamp(x, area.x1, area.x2)), static_cast<int16_t>(std::clamp(y, area.y1, area.y2))};
}

void DrawBand(Program& p, Colour colour) {
  const EditorState& e = p.editor;
  DrawBox(Screen(p), e.DragStart.x, e.DragStart.y, e.PointerX, e.PointerY, colour, kBandMask);
}

}  // namespace

int SelectRegion(Program& p) {
  EditorState& e = p.editor;
  int grid = 0;
  while (grid == 0) {
    ReadPointerState(p);
    ShowStatus(p);
    if (!e.LeftButton) continue;
    grid = GridAt(e.PointerX, e.PointerY);
    if (grid != 0) SetPointerRange(PointerOf(p), GridArea(grid));
  }
  const ButtonReading press = ReadButtonPress(PointerOf(p), 0);
  e.DragStart = ClampIntoGrid(grid, press.x, press.y);
  // The release position read before the loop; a later reading with a different y ends the drag.
  const int y0 = ReadButtonRelease(PointerOf(p), 0).y;
  do {
    ReadPointerState(p);
    const ButtonReading release = ReadButtonRelease(PointerOf(p), 0);
    e.DragEnd = {release.x, release.y};
    // Green, then black before the next pointer reading, so both boxes cover the same dots.
    DrawBand(p, Colour::Green);
    ShowStatus(p);
    DrawBand(p, Colour::Black);
  } while (e.DragEnd.y == y0);
  SetPointerRange(PointerOf(p), kEditorPointerRange);
  return grid;
}

Region DraggedRegion(EditorState& e, int grid) {
  // The axes are swapped separately, so either diagonal works: (120, 80) to (60, 200) becomes (60,
  // 80) to (120, 200).
  if (e.DragStart.x > e.DragEnd.x) std::swap(e.DragStart.x, e.DragEnd.x);
  if (e.DragStart.y > e.DragEnd.y) std::swap(e.DragStart.y, e.DragEnd.y);
  const CellIndex a = CellAt(e, grid, e.DragStart.x, e.DragStart.y);
  const CellIndex b = CellAt(e, grid, e.DragEnd.x, e.DragEnd.y);
  return {a.row, a.column, b.row, b.column, b.column - a.column + 1, b.row - a.row + 1};
}
