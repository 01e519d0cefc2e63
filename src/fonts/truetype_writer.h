// TrueType fonts of patterns: each glyph's outline follows its dots exactly,
// a whole number of font units a dot, so renderers draw it dot for dot at N
// and 2N pixels.
#pragma once
#include <cstddef>
#include <string>

#include "editor/pattern_font.h"

// A TrueType font holds at most this many glyphs besides its .notdef.
constexpr size_t kMaxTrueTypeGlyphs = 65534;
// The longest family name the name table holds: its names (the family twice,
// the unique name "tesserka:FAMILY:SIZE", "Regular", the version and a
// PostScript name of at most 63 letters), two bytes a character, must lie
// within the 65,535 bytes its 16-bit offsets and lengths reach.
constexpr size_t kLongestFamilyName = (0xFFFF - 2 * (7 + 12 + 13 + 63)) / 6;

// Font units a dot in a font of size x size glyphs (unitsPerEm is that
// times the size): the fewest, a power of two, that make an em of at least
// 256 units, at most 64. Every point lies on the pixel grid at N and 2N
// pixels with any of them, and most steps between points take one byte;
// with an em below 256 FreeType's auto-hinter (when forced) misdraws
// outlines that pass a corner twice (an em of 128, 148 and 192 did, 256
// and above did not). 64 keeps an advance of 1023 dots within 16 bits.
int TrueTypeUnitsPerDot(int size);

// The PostScript name of a family: its letters without blanks and the
// characters PostScript names leave out, at most 63; "tesserka" when none
// is left.
std::string PostScriptName(const std::string& family);
// Why the font cannot be made a TrueType font, "" when it can: more glyphs
// than kMaxTrueTypeGlyphs, a noncharacter (U+FFFE, U+FFFF, U+FDD0..U+FDEF,
// the last two of every plane: the code point is named), a family name
// longer than kLongestFamilyName.
std::string TrueTypeProblem(const PatternFont& font);
// Where each contour's points start and in what order the contours come
// (the outline is the same either way). InLine: each at a corner in line with
// the point before it wherever the contours allow, so that step takes one
// byte instead of two: the smallest TrueType file. AtLeft: each at the top
// corner of its leftmost side, the contours from left to right by that side,
// so a like shape in the same place (a radical, most of all) is the same
// bytes in every glyph, which WOFF2's compressor finds again: the smallest
// WOFF2 (GNU Unifont: 1,062,584 bytes against 1,225,372 in line and 1,109,116
// from the right end of each contour's topmost side in the tracer's order;
// jiskan16: 222,164 against 250,712 and 231,056), while its TrueType is 1 %
// larger.
enum class ContourStart { InLine, AtLeft };
// The bytes of the font's TrueType file: glyph 0 an empty .notdef, then the
// glyphs in code order; "" when TrueTypeProblem names a problem.
std::string TrueTypeFont(const PatternFont& font, ContourStart from = ContourStart::InLine);
// The same bytes from a font given up to it: each glyph's rows are freed as
// its outline is made, so the rows and the outlines are not held at once
// (the converter's and the exports' memory). The font is left empty.
std::string TakeTrueTypeFont(PatternFont&& font, ContourStart from = ContourStart::InLine);
