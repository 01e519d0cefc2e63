// The cells of the drawing tools' shapes between two corner cells, in no
// particular order and each once.
#pragma once
#include <vector>

#include "editor/pattern_store.h"

// The integer Bresenham line from a to b, both ends included.
std::vector<CellIndex> LineCells(CellIndex a, CellIndex b);
// The four sides of the rectangle with corners a and b.
std::vector<CellIndex> RectangleCells(CellIndex a, CellIndex b);
// Every cell on or inside those sides.
std::vector<CellIndex> FilledRectangleCells(CellIndex a, CellIndex b);
// The midpoint ellipse inscribed in that rectangle: it touches all four
// sides, is symmetric about both middle lines and one cell thin (no 2 x 2
// block of cells) unless the rectangle is one or two cells wide or high.
std::vector<CellIndex> EllipseCells(CellIndex a, CellIndex b);
// Every cell of each row of the midpoint curve from its first to its last
// (at the tips of even sides a cell wider than the thin outline).
std::vector<CellIndex> FilledEllipseCells(CellIndex a, CellIndex b);
// The shape of a tool (not the pen or the fill).
std::vector<CellIndex> ShapeCells(Tool tool, CellIndex a, CellIndex b);
