// The small 32 x 32 pictures of the grids' patterns (IMAGES and the file
// dialog show them).
#pragma once
#include "editor/program.h"

// The grid's pattern as a 32 x 32 dot image in a frame anchored at (x, y).
void DrawPreview(Program& p, int grid, int x, int y);
