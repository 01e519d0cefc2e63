// ROTATE: a grid's pattern turned a quarter.
#pragma once
#include "editor/program.h"

// Turns the visible pattern of the grid 90 degrees counter-clockwise.
void Rotate(Program& p, int grid);
