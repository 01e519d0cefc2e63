// A font of square glyphs, all of one size: what the converter writes and
// what the editor keeps open as its document.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a character is, as its glyph's block in a BDF font records it (COMMENT
// lines after its BBX): the readings it is typed by in an input method
// (hiragana, katakana or ASCII; "COMMENT reading がいじ", one line each), a
// description ("COMMENT about 口+世", Aozora Bunko's form where one fits) and
// the standard character it stands for ("COMMENT same-as U+546D", or an
// ideographic variation sequence "U+9089 U+E0103"). All UTF-8; empty when
// the block records nothing.
struct CharacterRecord {
  std::vector<std::string> readings{};
  std::string about{};
  std::string sameAs{};
  bool operator==(const CharacterRecord&) const = default;
};

// A glyph's dots: side x side, as bits, row by row from the top, each row
// in whole bytes (DotRowBytes), its leftmost dot the top bit of its first
// byte, as BDF and hex files write them. The bits past the side in a row's
// last byte are clear, so two glyphs of the same dots compare equal.
struct GlyphDots {
  int side = 0;
  std::vector<uint8_t> bits;
  bool operator==(const GlyphDots&) const = default;
};

inline size_t DotRowBytes(int side) { return static_cast<size_t>(side + 7) / 8; }
inline GlyphDots BlankDots(int side) {
  return {side, std::vector<uint8_t>(DotRowBytes(side) * static_cast<size_t>(side), 0)};
}
// Row r's bytes (from the top).
inline const uint8_t* DotRow(const GlyphDots& dots, int r) {
  return dots.bits.data() + static_cast<size_t>(r) * DotRowBytes(dots.side);
}
// Whether the dot at row r (from the top) and column c (from the left) is set.
inline bool DotAt(const GlyphDots& dots, int r, int c) {
  return (DotRow(dots, r)[c / 8] & (0x80u >> (c % 8))) != 0;
}
inline void SetDot(GlyphDots& dots, int r, int c, bool set = true) {
  uint8_t& byte = dots.bits[static_cast<size_t>(r) * DotRowBytes(dots.side) + static_cast<size_t>(c / 8)];
  const auto bit = static_cast<uint8_t>(0x80u >> (c % 8));
  byte = static_cast<uint8_t>(set ? byte | bit : byte & ~bit);
}

// One glyph: its code point and its dots (the font's size a side), with the
// width and names its file gives it and what it records of the character.
struct PatternGlyph {
  char32_t code = 0;
  GlyphDots dots;
  int advance = -1;    // dots from this glyph's origin to the next one's (DWIDTH, a hex line's 8 or 16); -1: the square's side
  std::string name{};  // the BDF's STARTCHAR name as read; "" for "uniXXXX"
  std::string swidth{};  // the BDF's SWIDTH numbers as read ("500 0"); "" for the advance's share of the square
  CharacterRecord record{};
};

// The glyph's advance in dots: its own, or the square's side for a glyph
// made here without one.
inline int AdvanceOf(const PatternGlyph& glyph, int size) { return glyph.advance >= 0 ? glyph.advance : size; }

// How a BDF's glyphs give their BBX. Cells: every glyph's box is its advance
// wide and the square high, at x 0 and the square's bottom ("BBX 16 16 0 -2"
// in this editor's 16 x 16 fonts, "BBX 8 16 0 -2" for a half-width glyph).
// SetDots: each box holds just the glyph's set dots, as most other BDF
// writers make it. A saved glyph takes its font's form.
enum class BoxForm { Cells, SetDots };

// A font of square glyphs, all of one size, sorted by code point.
struct PatternFont {
  std::string family;  // the XLFD family name
  int size = 16;
  std::vector<PatternGlyph> glyphs;
  BoxForm boxes = BoxForm::Cells;
  // Rows of the square below the baseline, 0..size; -1 for this editor's
  // own fonts' baseline, an eighth of the size (FontDescent).
  int descent = -1;
  // The code set of the file's ENCODING numbers, as its CHARSET_REGISTRY and
  // CHARSET_ENCODING name it ("JISX0208.1983-0"); "" for Unicode. The glyphs
  // hold Unicode code points whatever it is (fonts/code_sets.h).
  std::string codeSet{};
  // What reading the file noticed and let pass (glyphs kept in the file but
  // not read, codes without a Unicode character, a wrong count), one
  // sentence each, for the user to be told.
  std::vector<std::string> warnings{};
};

// The rows below the baseline of a font of size x size glyphs with the
// descent given (-1: an eighth of the size, as this editor writes its fonts).
// The square's bottom row is the deepest a glyph reaches below its baseline.
inline int FontDescent(int size, int descent) { return descent >= 0 ? descent : size / 8; }
inline int FontDescent(const PatternFont& font) { return FontDescent(font.size, font.descent); }
