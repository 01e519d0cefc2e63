// Flood fill of a grid's cells.
#pragma once
#include <vector>

#include "editor/pattern_store.h"

// The 4-connected area of the start cell within the grid's N x N cells:
// every cell reached through cells of the start cell's state (set "#", or
// reset: any other symbol).
std::vector<CellIndex> FillCells(EditorState& e, int grid, CellIndex start);
