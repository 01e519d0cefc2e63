// A character's glyph as the cells of a pattern: from the built-in font, or
// drawn at the mesh size from an installed font by the host's reference
// service.
#pragma once
#include <array>
#include <string>

#include "editor/program.h"

// The character's 16 x 16 glyph from the text layer's font as 16 rows of 16
// cells, "#" set and "-" not; an 8 x 16 glyph is centred (4 empty columns on
// each side). False, with rows untouched, when the font has no glyph for it
// (its glyph has no dot) or its glyph is kept out of the program and later
// (the part the host has; nullptr: none) does not hold it.
bool GlyphCells(char32_t code, std::array<std::string, 16>& rows, const GlyphTable* later = nullptr);

// The name the title gives the built-in font.
inline constexpr const char* kBuiltInFontName = "Unifont";

// Puts the character's glyph into the grid in place of its pattern and draws
// it; the mesh does not change. Above mesh 16 the glyph comes from the best
// installed font that has the character, drawn at the mesh size; at 16 and
// below (where the built-in font's hand-made glyphs beat any rendering), or
// when no installed font has it, it is the built-in font's, resampled from
// 16 x 16 to the mesh at the thickness in use. With a font open at the
// mesh's size the glyph stands on that font's baseline (its descent): an
// installed font's is drawn there, the built-in one's moved there where no
// set dot leaves the square for it. False, with nothing changed, when no
// font has the character.
bool LoadGlyph(Program& p, int grid, char32_t code);
// The glyph paste the present state comes from; null when something changed
// since.
const ReferencePaste* CurrentGlyphPaste(const Program& p);
// Replaces the glyph of the current paste with the same character from the
// next font that has it: the installed ones in their order, then the
// built-in one, then round again. False, with nothing changed, when no paste
// is current or no other font has the character.
bool NextGlyphFont(Program& p);
