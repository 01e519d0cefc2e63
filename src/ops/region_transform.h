#pragma once
#include "shell/program.h"

// kind 1 Mirror, 2 UpDown, 3 Revers, on a dragged region.
void RegionTransform(Program& p, int kind);
