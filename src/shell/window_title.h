// The window's title: the files of the two grids, whether each changed since,
// and the tool in use, as "TESSERKA — glyph.pat* | untitled — line".
#pragma once
#include <string>

#include "shell/program.h"

// The grid now holds what the file holds (it was loaded from it or saved to
// it); an empty name stands for no file.
void NoteGridFile(Program& p, int grid, const std::string& name);
// True when the grid's cells or the mesh size differ from the time of its
// file.
bool GridChanged(Program& p, int grid);
std::string WindowTitle(Program& p);
// Hands the title to the machine's title service (which passes it on only
// when it changed).
void UpdateWindowTitle(Program& p);
