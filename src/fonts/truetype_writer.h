// TrueType fonts of patterns: each glyph's outline follows its dots exactly,
// 64 font units a dot, so renderers draw it dot for dot at N and 2N pixels.
#pragma once
#include <cstddef>
#include <string>

#include "editor/pattern_font.h"

// A TrueType font holds at most this many glyphs besides its .notdef.
constexpr size_t kMaxTrueTypeGlyphs = 65534;

// The PostScript name of a family: its letters without blanks and the
// characters PostScript names leave out, at most 63; "tesserka" when none
// is left.
std::string PostScriptName(const std::string& family);
// The bytes of the font's TrueType file: glyph 0 an empty .notdef, then the
// glyphs in code order; "" when the font has more than kMaxTrueTypeGlyphs.
std::string TrueTypeFont(const PatternFont& font);
// The same bytes from a font given up to it: each glyph's rows are freed as
// its outline is made, so the rows and the outlines are not held at once
// (the converter's and the exports' memory). The font is left empty.
std::string TakeTrueTypeFont(PatternFont&& font);
