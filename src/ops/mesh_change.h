// The mesh size: choosing it on the panel and resampling both grids to it.
#pragma once
#include "editor/program.h"

// The mesh selector: a click on a size's circle resamples to it.
void MeshChange(Program& p);
// Resamples both grids to TargetMesh, makes it the mesh size and redraws.
void ApplyMesh(Program& p);
// Resamples the grid's pattern from MeshSize to TargetMesh.
void ResampleGrid(Program& p, int grid);
// Resamples the grid's from x from pattern to to x to as the mesh change
// does, for a pattern that is not at the editor's mesh size (a glyph, a file
// converted); MeshSize, CellSize and TargetMesh stay as they are.
void ResampleGridBetween(Program& p, int grid, int from, int to);
