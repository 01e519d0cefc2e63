#include "files/font_document.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "editor/dialogs.h"
#include "editor/editor_screen.h"
#include "editor/grid_files.h"
#include "editor/pattern_store.h"
#include "files/font_install.h"
#include "files/font_reader.h"
#include "files/font_writer.h"
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "files/truetype_writer.h"
#include "files/web_font.h"

namespace {

// Larger files are refused rather than read: a whole Private Use Area of
// 64 x 64 glyphs is about 7 MB of BDF.
constexpr uintmax_t kLargestFontFile = 64u << 20;

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
  if (text.size() < tail.size()) return false;
  return std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
                    [](char lower, char c) { return lower == std::tolower(static_cast<unsigned char>(c)); });
}

bool IsHexName(const std::string& path) { return EndsWithNoCase(path, ".hex"); }

// A family name made from the file's stem: characters an XLFD name cannot
// hold become "_".
std::string FamilyOfStem(const std::string& path) {
  std::string family = std::filesystem::path(path).stem().string();
  for (char& c : family)
    if (!IsFontFamilyName(std::string(1, c))) c = '_';
  return family.empty() ? "gaiji" : family;
}

std::vector<std::string> BlankSquare(int n) {
  return std::vector<std::string>(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '-'));
}

// Grid 1's first n rows and columns as "#" and "-".
std::vector<std::string> GridGlyphRows(const EditorState& e, int n) {
  std::vector<std::string> rows;
  for (int r = 1; r <= n; ++r) {
    std::string row = GridRow(e, 1, r).substr(0, static_cast<size_t>(n));
    for (char& c : row) c = NeitherDashDotNorBlank(c) ? '#' : '-';
    rows.push_back(row);
  }
  return rows;
}

// The line end the file uses: CR LF when its first line ends so.
std::string LineEndOf(const std::string& text) {
  const size_t end = text.find('\n');
  return end != std::string::npos && end > 0 && text[end - 1] == '\r' ? "\r\n" : "\n";
}

std::string WithLineEnd(const std::string& lfText, const std::string& lineEnd) {
  if (lineEnd == "\n") return lfText;
  std::string out;
  for (char c : lfText) out += c == '\n' ? lineEnd : std::string(1, c);
  return out;
}

// Where the line holding position at starts.
size_t LineStart(const std::string& text, size_t at) {
  const size_t before = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
  return before == std::string::npos ? 0 : before + 1;
}

// The start of the ENDFONT line (the reader has made sure there is one).
size_t EndFontLine(const std::string& text) {
  for (size_t at = text.rfind("ENDFONT"); at != std::string::npos; at = at == 0 ? std::string::npos : text.rfind("ENDFONT", at - 1)) {
    const size_t start = LineStart(text, at);
    if (text.find_first_not_of(" \t", start) == at) return start;
  }
  return text.size();
}

// Changes the number of the header's "CHARS n" line by delta; a line whose
// number does not read stays as it is.
void ChangeCharsCount(std::string& text, int delta) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const size_t word = text.find_first_not_of(" \t", at);
    if (word < end && text.compare(word, 9, "STARTCHAR") == 0) return;
    if (word < end && text.compare(word, 5, "CHARS") == 0 && word + 5 < end &&
        (text[word + 5] == ' ' || text[word + 5] == '\t')) {
      const size_t first = text.find_first_not_of(" \t", word + 5);
      size_t last = first;
      while (last < end && std::isdigit(static_cast<unsigned char>(text[last]))) ++last;
      if (first >= end || last == first) return;
      const long count = std::stol(text.substr(first, last - first)) + delta;
      text.replace(first, last - first, std::to_string(std::max(0L, count)));
      return;
    }
    at = end + 1;
  }
}

// The text of the file with one glyph's block or line put in, replaced or
// taken out; bytes outside it stay as they are.
struct Splice {
  size_t start = 0, end = 0;  // the bytes replaced
  std::string bytes;          // what replaces them
  int countChange = 0;        // glyphs added (1) or removed (-1)
};

std::string SplicedText(const OpenFont& f, const Splice& s) {
  std::string text = f.text;
  std::string bytes = s.bytes;
  // A hex file whose last line has no line end gets one before a new last line.
  if (s.start == text.size() && !text.empty() && text.back() != '\n') bytes = LineEndOf(text) + bytes;
  text.replace(s.start, s.end - s.start, bytes);
  if (!f.hex && s.countChange != 0) ChangeCharsCount(text, s.countChange);
  return text;
}

size_t GlyphIndex(const OpenFont& f, char32_t code) {
  const auto at = std::lower_bound(f.font.glyphs.begin(), f.font.glyphs.end(), code,
                                   [](const PatternGlyph& g, char32_t c) { return g.code < c; });
  return static_cast<size_t>(at - f.font.glyphs.begin());
}

// The splice that writes the glyph into the file: over its old block, or
// as a new block before the glyph of the next higher code point (at the end
// when there is none).
Splice GlyphSplice(const OpenFont& f, const PatternGlyph& glyph) {
  const std::string lineEnd = LineEndOf(f.text);
  Splice s;
  s.bytes = f.hex ? HexGlyphLine(glyph, f.font.size) + lineEnd : WithLineEnd(BdfGlyphText(glyph, f.font.size), lineEnd);
  const size_t k = GlyphIndex(f, glyph.code);
  if (k < f.font.glyphs.size() && f.font.glyphs[k].code == glyph.code) {
    s.start = f.spans[k].start;
    s.end = f.spans[k].end;
  } else {
    s.start = s.end = k < f.font.glyphs.size() ? f.spans[k].start : f.hex ? f.text.size() : EndFontLine(f.text);
    s.countChange = 1;
  }
  return s;
}

bool Exists(const std::string& path) { return InspectFile(path).kind == FileKind::Regular; }

// The files that follow the font: the TrueType, WOFF2 and CSS beside it
// (same stem) that exist, and the copy installed for the user's programs.
struct Exports {
  std::vector<std::pair<std::string, std::string>> files;  // name, bytes
  std::string trueType;                                    // the installed copy's bytes, "" for none
  // The WOFF2 made on the host's worker: its name and the TrueType's bytes
  // ("" for none).
  std::string woff2, woff2TrueType;
};

// Makes every export's bytes before any file is written; false with the
// reason (a font TrueType cannot hold, no WOFF2 compressor here).
bool MakeExports(Machine& m, const std::string& path, const PatternFont& font, Exports& out, std::string& error) {
  const std::filesystem::path stem = std::filesystem::path(path).replace_extension();
  const std::string ttf = stem.string() + ".ttf", woff2 = stem.string() + ".woff2", css = stem.string() + ".css";
  const std::string installed = InstalledFontPath(UserFontFolder(), font.family);
  const bool wanted[] = {Exists(ttf), Exists(woff2), !installed.empty() && Exists(installed)};
  if (wanted[0] || wanted[1] || wanted[2]) {
    const std::string bytes = TrueTypeFont(font);
    if (bytes.empty()) return error = ": its TrueType cannot hold so many characters, nothing written!", false;
    if (wanted[0]) out.files.emplace_back(ttf, bytes);
    if (wanted[1] && HasBackgroundWoff2(m)) {
      out.woff2 = woff2;
      out.woff2TrueType = bytes;
    } else if (wanted[1]) {
      std::string compressed;
      if (!CompressWoff2(m, bytes, compressed))
        return error = ": " + woff2 + " cannot be made here (no WOFF2 compressor), nothing written!", false;
      out.files.emplace_back(woff2, std::move(compressed));
    }
    if (wanted[2]) out.trueType = bytes;
  }
  if (Exists(css)) out.files.emplace_back(css, FontFaceCss(font, stem.filename().string()));
  return true;
}

// Writes the exports after the font file; false with the first one that
// could not be written (the font itself is saved then).
bool WriteExports(Machine& m, const std::string& font, const std::string& family, const Exports& exports,
                  std::string& error) {
  if (!exports.woff2.empty()) {
    Woff2Export job;
    job.target = exports.woff2;
    job.font = font;
    job.deliver = [name = exports.woff2](const std::string& bytes, std::string& why) {
      return WriteFileBytes(name, bytes) || (why = ": saved, but " + name + " cannot be written!", false);
    };
    StartWoff2Export(m, exports.woff2TrueType, std::move(job));
  }
  for (const auto& [name, bytes] : exports.files)
    if (!WriteFileBytes(name, bytes)) return error = ": saved, but " + name + " cannot be written!", false;
  std::string installed, why;
  if (!exports.trueType.empty() && !InstallTrueType(m, family, exports.trueType, installed, why))
    return error = ": saved, but the installed copy was not refreshed (" + why + ")!", false;
  return true;
}

// Writes the text as the font's file and reads it back into the record, then
// the exports; false with the reason and, unless the reason says it was
// saved, the record and every file as they were.
bool WriteFontText(Machine& m, OpenFont& f, const std::string& text, std::string& error) {
  // A copy of everything but the glyphs, which come from reading the text back.
  std::vector<PatternGlyph> glyphs = std::move(f.font.glyphs);
  OpenFont written = f;
  f.font.glyphs = std::move(glyphs);
  written.text = text;
  std::string why;
  const bool read = written.hex ? ReadHexFont(text, written.font, why, &written.spans)
                                : ReadBdfFont(text, written.font, &written.spans, why);
  if (!read) {
    error = ": the font would not read back (" + why + "), nothing written!";
    return false;
  }
  written.font.family = f.font.family;
  Exports exports;
  if (!MakeExports(m, f.path, written.font, exports, error)) return false;
  errno = 0;
  if (!WriteFileBytes(f.path, text)) {
    // The system's reason, as "gaiji.bdf: Permission denied" reads.
    const int reason = errno;
    error = reason != 0 ? ": " + std::string(std::strerror(reason)) : " cannot be written!";
    return false;
  }
  written.isNew = false;
  ++written.revision;
  f = std::move(written);
  return WriteExports(m, f.path, f.font.family, exports, error);
}

}  // namespace

std::string CodePointName(char32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
}

std::string FontFileName(const OpenFont& font) {
  const size_t slash = font.path.find_last_of('/');
  return slash == std::string::npos ? font.path : font.path.substr(slash + 1);
}

bool IsFontFileName(const std::string& path) { return EndsWithNoCase(path, ".bdf") || IsHexName(path); }

bool ReadFontFile(const std::string& path, int meshSize, OpenFont& font, std::string& error) {
  OpenFont f;
  f.open = true;
  f.path = path;
  f.hex = IsHexName(path);
  const FileInfo file = InspectFile(path);
  if (file.kind == FileKind::Directory || file.kind == FileKind::Unreachable) {
    error = " cannot be read!";
    return false;
  }
  if (file.kind == FileKind::Absent && !f.hex) {
    f.isNew = true;
    f.font.size = meshSize;
    f.font.family = FamilyOfStem(path);
    font = std::move(f);
    return true;
  }
  if (file.kind != FileKind::Regular) {
    error = " is not existing!";
    return false;
  }
  if (file.length > kLargestFontFile) {
    error = ": the file is larger than 64 MB, not a font of gaiji!";
    return false;
  }
  f.text.reserve(static_cast<size_t>(file.length));
  if (!ReadFileBytes(path, kLargestFontFile, f.text)) {
    error = " cannot be read!";
    return false;
  }
  std::string why;
  const bool read = f.hex ? ReadHexFont(f.text, f.font, why, &f.spans) : ReadBdfFont(f.text, f.font, &f.spans, why);
  if (!read) {
    error = ": " + why;
    return false;
  }
  if (f.font.family.empty() || !IsFontFamilyName(f.font.family)) f.font.family = FamilyOfStem(path);
  font = std::move(f);
  return true;
}

bool IsOpenFontFile(const OpenFont& font, const std::string& path) {
  if (!font.open) return false;
  std::error_code failed;
  if (std::filesystem::equivalent(font.path, path, failed)) return true;
  // A new font has no file yet: the same name is the same font.
  return std::filesystem::weakly_canonical(font.path, failed) == std::filesystem::weakly_canonical(path, failed) &&
         !failed;
}

const PatternGlyph* GlyphOf(const OpenFont& font, char32_t code) {
  const size_t k = GlyphIndex(font, code);
  return k < font.font.glyphs.size() && font.font.glyphs[k].code == code ? &font.font.glyphs[k] : nullptr;
}

int FontSquare(const Program& p) { return p.font.isNew ? p.editor.MeshSize : p.font.font.size; }

void PickCharacter(Program& p, char32_t code, int grid) {
  const PatternGlyph* glyph = GlyphOf(p.font, code);
  const std::vector<std::string> rows = glyph ? glyph->rows : BlankSquare(FontSquare(p));
  HidePointer(PointerOf(p));
  LoadPattern(p, grid, LoadMode::Load, rows);
  RedrawCells(p, grid, true);
  ShowPointer(PointerOf(p));
  if (grid == 1) {
    p.font.picked = true;
    p.font.code = code;
  } else {
    NoteGridFile(p, grid, "");
  }
}

bool CharacterChanged(const Program& p) {
  if (!p.font.open || !p.font.picked) return false;
  const int n = FontSquare(p);
  if (p.editor.MeshSize != n) return true;
  const PatternGlyph* glyph = GlyphOf(p.font, p.font.code);
  return GridGlyphRows(p.editor, n) != (glyph ? glyph->rows : BlankSquare(n));
}

bool SaveCharacter(Program& p, std::string& error) {
  OpenFont& f = p.font;
  if (!f.open || !f.picked) {
    error = ": no character is picked (Ctrl+O shows the characters)!";
    return false;
  }
  const int n = FontSquare(p);
  if (p.editor.MeshSize != n) {
    error = ": its characters are " + std::to_string(n) + " x " + std::to_string(n) + ", the mesh is " +
            std::to_string(p.editor.MeshSize) + "!";
    return false;
  }
  const PatternGlyph glyph{f.code, GridGlyphRows(p.editor, n)};
  if (f.isNew) {
    PatternFont font = f.font;
    font.size = n;
    font.glyphs = {glyph};
    return WriteFontText(p.machine, f, BdfText(font), error);
  }
  return WriteFontText(p.machine, f, SplicedText(f, GlyphSplice(f, glyph)), error);
}

bool DeleteCharacter(Program& p, char32_t code, std::string& error) {
  OpenFont& f = p.font;
  if (!GlyphOf(f, code)) {
    error = ": " + CodePointName(code) + " has no character to delete!";
    return false;
  }
  const GlyphSpan span = f.spans[GlyphIndex(f, code)];
  return WriteFontText(p.machine, f, SplicedText(f, {span.start, span.end, "", -1}), error);
}
