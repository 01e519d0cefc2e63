#pragma once
#include "shell/program.h"

void ThicknessDialog(Program& p);
