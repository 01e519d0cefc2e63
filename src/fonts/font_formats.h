// The fonts layer's half of the table of formats: for each font format of
// files/file_kinds.h, how a file of it is read and how its text is made.
#pragma once
#include <string>
#include <string_view>

#include "editor/pattern_font.h"
#include "files/file_kinds.h"

struct FontFormatCode {
  FileFormat format;
  // Reads a file of the format into the font; false with the reason. Null
  // for a format the editor does not read.
  bool (*read)(std::string_view text, PatternFont& font, std::string& why);
  // The file's text, stem being the name without extension that the files
  // beside it share. Null for the TrueType, the WOFF2 and the images, which
  // are made from the glyphs' outlines (TakeTrueTypeFont, CompressWoff2,
  // GlyphImageFiles).
  std::string (*text)(const PatternFont& font, const std::string& stem);
};

// The row of a font format (an output font of the converter or a font the
// editor opens); nullptr for a pattern format.
const FontFormatCode* FontCodeOf(FileFormat format);
