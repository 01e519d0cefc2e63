#pragma once
#include "shell/program.h"

void FileDialog(Program& p, int grid);
