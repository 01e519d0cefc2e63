// The font document on any bytes: the bytes as a BDF or hex font file are
// opened, a character is picked (one of its glyphs or a free code point), one
// dot of it is turned over, it is saved, and the font is made a TrueType.
// A refused save leaves the file and the record as they were; a save done
// leaves a file that reads as the record says, with the drawn glyph and every
// other glyph as before; the TrueType is a whole sfnt.
//
// Input: a byte whose lowest bit chooses hex, two bytes that pick the
// character, a byte each for the row and column of the dot; the file's bytes
// after them.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/pattern_store.h"
#include "files/text_file.h"
#include "fonts/font_document.h"
#include "fonts/glyph_dots.h"
#include "fonts/truetype_writer.h"
#include "fuzz_targets.h"

namespace {

// The font file opened as the program's document; false with the reason.
// The one place that calls the font document's opening: what it takes and
// gives is the document's business.
bool OpenDocument(Program& p, const std::string& path, std::string& error) {
  OpenFont font;
  if (!ReadFontFile(path, p.editor.MeshSize, font, error)) return false;
  p.font = std::move(font);
  return true;
}

// XDG_DATA_HOME names a folder of the fuzz directory for the object's life:
// a save refreshes the installed copy of its family, and the user's own
// installed fonts are never that.
struct OwnFontFolder {
  std::optional<std::string> old;
  OwnFontFolder() {
    if (const char* value = std::getenv("XDG_DATA_HOME")) old = value;
    ::setenv("XDG_DATA_HOME", (FuzzDirectory() / "data").c_str(), 1);
  }
  ~OwnFontFolder() {
    if (old) ::setenv("XDG_DATA_HOME", old->c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
  }
};

std::string ReadBack(const std::string& path) {
  std::string bytes;
  ReadFileBytes(path, 64u << 20, bytes);
  return bytes;
}

// The glyphs of the font but code's, which a save of code leaves as they were.
std::vector<PatternGlyph> OthersThan(const PatternFont& font, char32_t code) {
  std::vector<PatternGlyph> others;
  for (const PatternGlyph& g : font.glyphs)
    if (g.code != code) others.push_back(g);
  return others;
}

std::string CheckTrueType(const PatternFont& font) {
  if (font.glyphs.size() > kMaxTrueTypeGlyphs) return "";
  const std::string ttf = TrueTypeFont(font);
  if (ttf.size() < 12 || ttf.compare(0, 4, std::string("\0\1\0\0", 4)) != 0) return "the TrueType is not an sfnt";
  return "";
}

}  // namespace

std::string FontDocumentFuzz(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const bool hex = (in.Byte() & 1) != 0;
  const uint16_t pick = in.Word();
  const uint8_t row = in.Byte(), column = in.Byte();
  const std::string bytes(reinterpret_cast<const char*>(data) + in.at, size - std::min(size, in.at));
  OwnFontFolder folder;
  InDirectory here(FuzzDirectory());
  const std::string path = hex ? "document.hex" : "document.bdf";
  std::filesystem::remove("document.ttf");
  if (!WriteFileBytes(path, bytes)) return "the input file cannot be written";

  Program& p = FreshEditor(16);
  std::string error;
  if (!OpenDocument(p, path, error)) return error.empty() ? "a refused font without a reason" : "";
  OpenFont& f = p.font;
  const int n = f.font.size;
  p.editor.MeshSize = static_cast<int16_t>(n);
  UpdateCellSize(p.editor);
  const bool existing = !f.font.glyphs.empty() && (pick & 0x8000) == 0;
  const char32_t code = existing ? f.font.glyphs[pick % f.font.glyphs.size()].code : 0xE000 + (pick & 0xFF);
  std::vector<std::string> rows = CharacterRows(f, p.editor.MeshSize, code);
  if (rows.size() != static_cast<size_t>(n)) return "the character's rows are not the font's side";
  std::string& dot = rows[row % static_cast<size_t>(n)];
  char& cell = dot[column % static_cast<size_t>(n)];
  cell = cell == '#' ? '-' : '#';
  BlankGrid(p.editor, 1);
  for (int r = 0; r < n; ++r) GridRow(p.editor, 1, r + 1).replace(0, static_cast<size_t>(n), rows[static_cast<size_t>(r)]);
  f.picked = true;
  f.code = code;

  const std::vector<PatternGlyph> before = OthersThan(f.font, code);
  if (!SaveCharacter(f, p.editor.Store.grids[0], p.editor.MeshSize, p.services, p.exports, error)) {
    if (ReadBack(path) != bytes) return "a refused save changed the file: " + error;
    if (!SameGlyphs(OthersThan(f.font, code), before)) return "a refused save changed the record: " + error;
    return CheckTrueType(f.font);
  }
  OpenFont reread;
  if (!ReadFontFile(path, n, reread, error)) return "the saved font does not read: " + error;
  if (reread.font.size != n || reread.font.descent != f.font.descent) return "the saved font reads at another size or baseline";
  if (!SameGlyphs(reread.font.glyphs, f.font.glyphs)) return "the saved font reads otherwise than the record";
  const PatternGlyph* saved = GlyphOf(reread, code);
  if (!saved || saved->dots != DotsOfRows(rows)) return "the saved glyph reads otherwise than drawn";
  if (!SameGlyphs(OthersThan(reread.font, code), before)) return "the save changed another glyph";
  return CheckTrueType(reread.font);
}
