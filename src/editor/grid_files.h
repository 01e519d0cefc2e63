// The file each grid was last loaded from or saved to, and whether the grid
// changed since: what the window title names.
#pragma once
#include <string>

#include "editor/program.h"

// The grid now holds what the file holds (it was loaded from it or saved to
// it); an empty name stands for no file.
void NoteGridFile(Program& p, int grid, const std::string& name);
// True when the grid's cells or the mesh size differ from the time of its
// file.
bool GridChanged(Program& p, int grid);
