// Program entry, start-up and shutdown.
#pragma once
#include "shell/program.h"

// Runs the whole program on a machine whose host is already set up; returns
// the exit status.
int RunProgram(Program& p);
void StartUp(Program& p);
[[noreturn]] void Quit(Program& p);
