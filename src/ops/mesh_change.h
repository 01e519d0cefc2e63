#pragma once
#include "editor/program.h"

void MeshChange(Program& p);
void ApplyMesh(Program& p);
void ResampleGrid(Program& p, int grid);
// Resamples the grid's from x from pattern to to x to as the mesh change
// does, for a pattern that is not at the editor's mesh size (a glyph, a file
// converted); MeshSize, CellSize and TargetMesh stay as they are.
void ResampleGridBetween(Program& p, int grid, int from, int to);
