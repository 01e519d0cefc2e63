#pragma once
#include "editor/program.h"

void ShowEditorHelp(Program& p);
