#pragma once
#include "editor/program.h"

// The hidden game; ends the program through its own QUIT.
[[noreturn]] void PlayMineSweeper(Program& p);
