#pragma once
#include "shell/program.h"

// kind 1 Copy, 2 SprImp, 3 Shrink.
void RegionCopy(Program& p, int kind);
