// Editing cells: a click or a stroke on a grid, a set of cells set, reset
// or shown as a preview, and the shift of a whole pattern by a cell.
#pragma once
#include <vector>

#include "editor/pattern_store.h"
#include "editor/program.h"

// Sets or resets the cell under the pointer (and the cells on the way from
// the last one while the button is held).
void EditCell(Program& p, int grid, EditMode mode);
// Moves the grid's pattern a cell dx to the right and dy down; nothing moves
// when a set cell would leave the visible square.
void ShiftPattern(Program& p, int grid, int dx, int dy);

// Sets or resets the cells and draws them as a click on a cell does.
void ApplyCells(Program& p, int grid, const std::vector<CellIndex>& cells, EditMode mode);
// Shows the cells in yellow over the grid, or puts back what they show.
void ShowPreview(Program& p, int grid, const std::vector<CellIndex>& cells);
void RestoreCells(Program& p, int grid, const std::vector<CellIndex>& cells);
