#pragma once
#include "shell/program.h"

void MeshChange(Program& p);
void ApplyMesh(Program& p);
void ResampleGrid(Program& p, int grid);
