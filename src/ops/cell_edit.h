#pragma once
#include <vector>

#include "editor/pattern_store.h"
#include "editor/program.h"

void EditCell(Program& p, int grid, EditMode mode);
void ShiftPattern(Program& p, int grid, int dx, int dy);

// Sets or resets the cells and draws them as a click on a cell does.
void ApplyCells(Program& p, int grid, const std::vector<CellIndex>& cells, EditMode mode);
// Shows the cells in yellow over the grid, or puts back what they show.
void ShowPreview(Program& p, int grid, const std::vector<CellIndex>& cells);
void RestoreCells(Program& p, int grid, const std::vector<CellIndex>& cells);
