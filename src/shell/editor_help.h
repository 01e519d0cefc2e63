/*
 * Declares the help action that the editor's left-button table runs.
 */
#pragma once
#include "shell/program.h"

void ShowEditorHelp(Program& p);
