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
// One glyph's block of the BDF text, STARTCHAR to ENDCHAR, as the font
// writes its glyphs: its name (else "uniXXXX"), its code in the font's code
// set, SWIDTH (else its advance's share of the square), DWIDTH its advance,
// and a BBX of the font's form.
std::string BdfGlyphText(const PatternGlyph& glyph, const PatternFont& font);
// One glyph's line of hex text without its line end: "CODE:DIGITS", 32
// digits (8 x 16) for a glyph that advances 8 and keeps its dots in the left
// half, else 64 (16 x 16).
std::string HexGlyphLine(const PatternGlyph& glyph, int size);
// The glyph a save writes for code with these dots: the old glyph's advance,
// name and SWIDTH (a new glyph's advance is the square's side). Dots set past
// what the old glyph covered widen it to hold them (a hex glyph to 16), its
// SWIDTH in step, and note says so ("U+0041 is now 12 dots wide"); else note
// is empty.
PatternGlyph SavedGlyph(const PatternFont& font, bool hex, const PatternGlyph* old, char32_t code,
                        GlyphDots dots, std::string& note);
// The hex text of a font of 16 x 16 glyphs: "CODE:64 hex digits" a line.
std::string HexText(const PatternFont& font);
