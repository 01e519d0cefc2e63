// Program entry, start-up and shutdown.
#pragma once
#include "shell/program.h"

// Runs the whole program on a machine whose host is already set up; returns
// the exit status.
int RunProgram(Program& p);
void StartUp(Program& p);
// What Quit ends the program with: the score table saved when the game was
// entered in this run, the pointer hidden and reset, the screen cleared.
void ShutDown(Program& p);
