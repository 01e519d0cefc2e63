// A character of the built-in font as cells of a pattern.
#pragma once
#include <array>
#include <string>

#include "editor/program.h"

// The character's 16 x 16 glyph from the text layer's font as 16 rows of 16
// cells, "#" set and "-" not; an 8 x 16 glyph is centred (4 empty columns on
// each side). False, with rows untouched, when the font has no glyph for it
// (its glyph has no dot).
bool GlyphCells(char32_t code, std::array<std::string, 16>& rows);

// Puts the character's glyph into the grid in place of its pattern,
// resampled from 16 x 16 to the mesh size at the thickness in use (the mesh
// does not change), and draws it. False, with nothing changed, when the font
// has no glyph for the character.
bool LoadGlyph(Program& p, int grid, char32_t code);
