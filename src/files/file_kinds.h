// The kinds of file the editor tells apart by their names: a font (BDF or a
// GNU Unifont hex file), which is opened as the document, rather than a
// pattern, which is loaded into a grid.
#pragma once
#include <string>

// A name the editor opens as a font: ".bdf" or ".hex", any case.
bool IsFontFileName(const std::string& path);
// A name of a GNU Unifont hex font: ".hex", any case.
bool IsHexFontName(const std::string& path);
