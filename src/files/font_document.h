// The font as the document: opening a BDF or hex font, picking a character
// into a grid, saving grid 1 into the font as the picked character, deleting
// one; the TrueType, WOFF2 and CSS beside the font follow every save.
#pragma once
#include <string>

#include "editor/program.h"

// A name the editor opens as a font: ".bdf" or ".hex", any case.
bool IsFontFileName(const std::string& path);
// Opens the font as the document. A ".bdf" name that does not exist is a
// new, empty font. False with the reason (a broken font: "line N: ...") and
// nothing changed.
bool OpenFontFile(Program& p, const std::string& path, std::string& error);
// The glyph of code in the open font, or nullptr for a free code point.
const PatternGlyph* GlyphOf(const OpenFont& font, char32_t code);
// Puts code's glyph (blank for a free code point) into the grid at the
// font's size, changing the mesh as a load does; in grid 1 it becomes the
// picked character.
void PickCharacter(Program& p, char32_t code, int grid);
// Grid 1 differs from the picked character's glyph as saved.
bool CharacterChanged(const Program& p);
// Writes grid 1 into the font as the picked code point (by temporary file and
// rename), then the exports beside it; false with the reason and no file
// changed.
bool SaveCharacter(Program& p, std::string& error);
// Removes code's glyph from the font file; false with the reason.
bool DeleteCharacter(Program& p, char32_t code, std::string& error);
