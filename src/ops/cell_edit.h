#pragma once
#include <vector>

#include "editor/pattern_store.h"
#include "editor/program.h"

enum EditMode { kSet = 1, kReset = 2 };

void EditCell(Program& p, int grid, int mode);
void ShiftPattern(Program& p, int grid, int dx, int dy);

// Sets (mode kSet) or resets (kReset) the cells and draws them as a click
// on a cell does.
void ApplyCells(Program& p, int grid, const std::vector<CellIndex>& cells, int mode);
// Shows the cells in yellow over the grid, or puts back what they show.
void ShowPreview(Program& p, int grid, const std::vector<CellIndex>& cells);
void RestoreCells(Program& p, int grid, const std::vector<CellIndex>& cells);
