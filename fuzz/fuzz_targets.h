// The fuzz targets. Each takes any bytes, runs them through one part of the
// editor and checks the invariants that must hold whatever the input: it
// returns "" when they all held, else a description of the first one broken.
// libFuzzer calls them through fuzz_entry.cpp; the tests replay the corpus
// and every input that ever failed through the same functions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "editor/pattern_font.h"
#include "editor/program.h"

// The bytes as a pattern file, loaded and merged into a grid at each of the
// five mesh sizes.
std::string LoaderFuzz(const uint8_t* data, size_t size);
// The bytes as a PNG file: decoded, encoded again, and loaded as the pattern
// text it gives.
std::string PngFuzz(const uint8_t* data, size_t size);
// The bytes as "qorscore.dat", read at start-up, written back and read again.
std::string ScoresFuzz(const uint8_t* data, size_t size);
// The bytes as file names for a listing and a sequence of keys and clicks
// given to the name editor on it.
std::string NameEditorFuzz(const uint8_t* data, size_t size);
// The bytes as a BDF font: read, each glyph's block read alone, written and
// read back.
std::string BdfFontFuzz(const uint8_t* data, size_t size);
// The bytes as a hex font: read, each glyph's line read alone, written and
// read back.
std::string HexFontFuzz(const uint8_t* data, size_t size);
// A few bytes that choose a character and a dot, then a BDF or hex font
// file: opened as the document, the character picked, the dot turned over,
// saved, read back and made a TrueType.
std::string FontDocumentFuzz(const uint8_t* data, size_t size);

// Shared checks and set-up of the targets.

// Every row of both grids exactly 64 symbols, MeshSize 1..64, WeightTable all
// 0.0; "" when they hold.
std::string CheckStore(const Program& p);
// A started editor at the mesh size with a fixed pattern in both grids, shown.
// Built once per size and copied, so each input starts from the same state.
const Program& StartedEditor(int meshSize);
// A program kept for the process's life, one per slot (0 to 2), for the
// targets to assign to: assignment reuses its buffers.
Program& WorkProgram(int slot);
// WorkProgram(slot) made a copy of StartedEditor(meshSize).
Program& FreshEditor(int meshSize, int slot = 0);
// A folder of the process's own, made at the first call and removed at its
// end: the targets that touch files work there, never in the folder they
// were started in.
const std::filesystem::path& FuzzDirectory();
// The working directory is the folder for the object's life.
struct InDirectory {
  std::filesystem::path old;
  explicit InDirectory(const std::filesystem::path& path);
  ~InDirectory();
};
// A font as the readers give it: size 1..64, descent 0..size, glyphs in
// strictly rising code order up to U+10FFFF, each size dots a side (no bit
// set past the side), every warning naming its line; "" when that holds.
std::string CheckPatternFont(const PatternFont& font);
// A reader's refusal: a reason naming its line, the font as it was (its
// family "untouched", no glyphs); "" when that holds.
std::string CheckRefusal(const PatternFont& font, const std::string& error);
// The same codes with the same dots, in the same order.
bool SameGlyphs(const std::vector<PatternGlyph>& a, const std::vector<PatternGlyph>& b);
// Reads the bytes at the front of the input, in order; zero when used up.
struct FuzzInput {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool Done() const { return at >= size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
};
