// The game's help page.
#pragma once
#include "editor/program.h"

// The rules of the game on page 1, until "OK" is clicked.
void ShowGameHelp(Program& p);
