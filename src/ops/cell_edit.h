#pragma once
#include "shell/program.h"

enum EditMode { kSet = 1, kReset = 2 };

void EditCell(Program& p, int grid, int mode);
void ShiftPattern(Program& p, int grid, int dx, int dy);
