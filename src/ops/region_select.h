// Dragging a rectangle of cells in either grid, shared by the region operations.
#pragma once
#include "editor/program.h"

// Rows r1..r2 and columns c1..c2 of one grid; w and h count its cells.
struct Region {
  int r1 = 0, c1 = 0, r2 = 0, c2 = 0, w = 0, h = 0;
};

// Waits for a left press inside a grid, follows the drag with a dashed band
// and returns the grid; DragStart and DragEnd hold the two corner dots, both
// inside that grid's area.
int SelectRegion(Program& p);

// Orders DragStart and DragEnd in place (top-left, bottom-right) and turns
// them into the cells of the region in the grid.
Region DraggedRegion(EditorState& e, int grid);
