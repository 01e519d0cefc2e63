// A character of the built-in font as cells of a pattern.
#pragma once
#include <array>
#include <string>

// The character's 16 x 16 glyph from the text layer's font as 16 rows of 16
// cells, "#" set and "-" not; an 8 x 16 glyph is centred (4 empty columns on
// each side). False, with rows untouched, when the font has no glyph for it
// (its glyph has no dot).
bool GlyphCells(char32_t code, std::array<std::string, 16>& rows);
