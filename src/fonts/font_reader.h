// Reading bitmap fonts: X11 BDF and GNU Unifont's hex format, into a font of
// square glyphs of one size (rows of "#" and "-"), sorted by code point.
//
// BDF: the font's square is N x N with N its PIXEL_SIZE property, else the
// pixel size its SIZE line gives (points x vertical resolution / 72), else
// its FONTBOUNDINGBOX height; N must be 1..64. The baseline sits the font's
// descent above the bottom of the square: its FONT_DESCENT property, else
// its FONTBOUNDINGBOX's (the y offset negated), else N / 8 as this editor's
// own fonts have it. Every glyph stands where its BBX (width, height, x and
// y offset from the origin on the baseline) places it, so a proportional
// glyph keeps its place. A glyph whose box leaves the square refuses the
// font, unless the box lies within the font's FONTBOUNDINGBOX (24 x 25 in a
// font of 24 pixels) and its dots beyond the square are all blank. Each
// glyph keeps its advance (DWIDTH), STARTCHAR name and SWIDTH, and the font
// whether every box is its glyph's cell (PatternFont::boxes). A font of a
// CJK code set (fonts/code_sets.h) has its codes placed at their Unicode
// code points; a code without one is not read, stays in the file, and is
// counted in the font's warnings.
//
// Hex: "CODE:DIGITS" lines, 64 digits a 16 x 16 glyph and 32 an 8 x 16 one,
// which stands in the left half of the 16 x 16 square and advances 8; the
// baseline 2 rows above the bottom, as in Unifont.
//
// Both take lines ending in LF, CR LF or CR alone, and a UTF-8 byte order
// mark before the first. A font that breaks the format is refused with
// "line N: why"; what a BDF font may hold that is let pass goes into the
// font's warnings, each "line N: what": glyphs without a code point (no
// ENCODING, or ENCODING -1: kept in the file untouched, not read), BITMAP
// rows with more digits than their glyph's width (the extra digits not
// read), and a CHARS line that does not count the glyphs. Two ENCODING lines
// in one glyph refuse the font.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "editor/pattern_font.h"
#include "editor/program.h"

// Reads the BDF text into font; spans, when given, receive for each glyph of
// font.glyphs the bytes from its STARTCHAR line to the end of its ENDCHAR
// line (its line end included). False with the reason, font untouched.
bool ReadBdfFont(std::string_view text, PatternFont& font, std::vector<GlyphSpan>* spans, std::string& error);
// Reads the hex text into a font of size 16; spans, when given, receive each
// glyph's line (its line end included). False with the reason, font
// untouched.
bool ReadHexFont(std::string_view text, PatternFont& font, std::string& error,
                 std::vector<GlyphSpan>* spans = nullptr);
// One glyph's block alone as a font of size x size glyphs with descent rows
// below the baseline (-1: an eighth of the size) reads it (a BDF glyph from
// STARTCHAR to ENDCHAR, a hex line): a save's splice read back without the
// rest of the font, its ENCODING in the font's code set
// (PatternFont::codeSet). False with the reason.
bool ReadBdfGlyph(std::string_view block, int size, PatternGlyph& glyph, std::string& error, int descent = -1,
                  const std::string& codeSet = "");
bool ReadHexGlyph(std::string_view line, PatternGlyph& glyph, std::string& error);
