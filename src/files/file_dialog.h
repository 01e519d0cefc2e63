// The file dialog: saving, loading and merging a grid's pattern, and the
// page that refuses a file the editor could not open.
#pragma once
#include <string>

#include "editor/program.h"

// The file dialog of the grid. Loading a font (".bdf", ".hex") reads it to
// refuse it on the spot when it cannot be opened, and leaves its name in
// FileState::FontToOpen, with what was read in FileState::FontRead, for the
// editor to open without reading the file again.
void FileDialog(Program& p, int grid);
// The dialog's page with the message "File : NAME" + what for a file that
// was not opened through the dialog; returns to the editor on Cancel.
void RefuseFile(Program& p, int grid, const std::string& name, const std::string& what);
