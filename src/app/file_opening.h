// Pattern files opened from outside the file dialog: named on the command
// line, dropped on the window, or pasted from the clipboard as text. Each
// is loaded as the dialog's Load does.
#pragma once
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "editor/program.h"

// Loads the file into the grid; "" when done, else the dialog's message for
// it (" cannot be read!", " is not existing!", " is not a pattern!"), with
// nothing changed.
std::string OpenPatternFile(Program& p, int grid, const std::string& name);
// Loads pasted text into the grid as a file is loaded when it is an X BitMap
// or a pattern text whose cells are all "#" and "-"; false, with nothing
// changed, for any other text.
bool LoadPatternBytes(Program& p, int grid, std::string_view bytes);

// FILE1 into grid 1 and FILE2 into grid 2, in that order, except that a font
// (".bdf", ".hex") is opened as the document once the patterns are loaded,
// each as one undo step; a file that cannot be opened is named on errors and
// skipped.
void OpenStartFiles(Program& p, const std::vector<std::string>& names, std::ostream& errors);
// Takes one dropped file, if any, and loads it into the grid it was dropped
// on (grid 1 when on neither) as one undo step; a font is left in
// FileState::FontToOpen for the editor to open; a file that cannot be loaded
// is refused on the file dialog's page. False when no file was dropped.
bool HandleDrops(Program& p);
