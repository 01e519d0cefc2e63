// Program entry, start-up and shutdown.
#pragma once
#include <string>
#include <vector>

#include "editor/program.h"

// Runs the whole program on a machine whose host is already set up, with
// the files named at start (FILE1 for grid 1, FILE2 for grid 2) loaded
// once the editor is up; returns the exit status.
int RunProgram(Program& p, const std::vector<std::string>& files = {});
void StartUp(Program& p);
// What Quit ends the program with: the score table saved when the game was
// entered in this run, the pointer hidden and reset, the screen cleared.
void ShutDown(Program& p);
