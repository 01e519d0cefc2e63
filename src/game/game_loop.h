// The hidden mine-sweeping game that the editor gives way to.
#pragma once
#include "editor/program.h"

// The hidden game; ends the program through its own QUIT.
[[noreturn]] void PlayMineSweeper(Program& p);
