// Bitmap fonts of patterns: the X11 BDF format and GNU Unifont's hex format.
#pragma once
#include <string>
#include <vector>

#include "editor/pattern_font.h"

// Whether a family name can stand in an XLFD font name: printable ASCII
// without "-", "?", "*", ",", '"', not empty.
bool IsFontFamilyName(const std::string& family);
// The BDF 2.1 text of the font, one line ending in LF each.
std::string BdfText(const PatternFont& font);
// One glyph's block of the BDF text, STARTCHAR to ENDCHAR, in a font of
// size x size glyphs with descent rows below the baseline (-1: an eighth of
// the size, FontDescent).
std::string BdfGlyphText(const PatternGlyph& glyph, int size, int descent = -1);
// One glyph's line of hex text without its line end: "CODE:DIGITS".
std::string HexGlyphLine(const PatternGlyph& glyph, int size);
// The hex text of a font of 16 x 16 glyphs: "CODE:64 hex digits" a line.
std::string HexText(const PatternFont& font);
