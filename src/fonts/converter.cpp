#include "fonts/converter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <ostream>

#include "editor/code_points.h"
#include "editor/pattern_store.h"
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "fonts/font_document.h"
#include "fonts/font_install.h"
#include "fonts/font_reader.h"
#include "fonts/font_writer.h"
#include "fonts/truetype_writer.h"
#include "fonts/web_font.h"
#include "ops/mesh_change.h"
#include "ops/thickness.h"

namespace {

enum class OutputKind { PatternText, XBitMap, Sprite, Png, Bdf, Hex, TrueType, Woff2, Css, Html, Unknown };

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

OutputKind KindOf(const std::string& path) {
  const std::string name = BaseName(path);
  const size_t dot = name.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : Lower(name.substr(dot));
  if (extension == ".pat" || extension == ".txt") return OutputKind::PatternText;
  if (extension == ".xbm") return OutputKind::XBitMap;
  if (extension == ".sty") return OutputKind::Sprite;
  if (extension == ".png") return OutputKind::Png;
  if (extension == ".bdf") return OutputKind::Bdf;
  if (extension == ".hex") return OutputKind::Hex;
  if (extension == ".ttf") return OutputKind::TrueType;
  if (extension == ".woff2") return OutputKind::Woff2;
  if (extension == ".css") return OutputKind::Css;
  if (extension == ".html") return OutputKind::Html;
  return OutputKind::Unknown;
}

const std::string kFontFormats = ".ttf, .woff2, .css, .html, .bdf or .hex";
const std::string kFormats = ".pat, .txt, .xbm, .sty, .png, " + kFontFormats;

bool IsFont(OutputKind kind) { return kind >= OutputKind::Bdf && kind <= OutputKind::Html; }
bool NeedsWoff2(OutputKind kind) { return kind >= OutputKind::Woff2 && kind <= OutputKind::Html; }

// The path without its extension: the stem of the files written beside it.
std::string WithoutExtension(const std::string& path) {
  const size_t slash = path.rfind('/'), dot = path.rfind('.');
  return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
}

// The message of a write that failed, with the system's reason.
std::string CannotWrite(const std::string& name) { return name + ": cannot be written: " + std::strerror(errno); }

// The converter's pattern is size x size: its mesh size, with the cell size
// the editor's screen would give it.
void UseSize(EditorState& e, int size) {
  e.MeshSize = static_cast<int16_t>(size);
  UpdateCellSize(e);
}

// Reads the pattern file into grid 1 at its own size.
bool ReadInput(Program& p, const std::string& name, std::string& error) {
  EditorState& e = p.editor;
  const FileInfo info = InspectFile(name);
  if (info.kind == FileKind::Directory) return error = name + ": is a folder", false;
  if (info.kind == FileKind::Special) return error = name + ": is not a regular file", false;
  std::vector<std::string> lines;
  std::string refusal;
  errno = 0;
  // A missing file fails here too, with the system's reason.
  if (!ReadPatternFile(p, name, lines, refusal)) return error = FileProblem(name, errno != 0 ? errno : EIO), false;
  if (!refusal.empty()) return error = name + ": " + refusal, false;
  const int size = DecodePattern(p, lines);
  if (size == 0) return error = name + ": not a pattern text, X BitMap or PNG file", false;
  BlankGrid(e, 1);
  UseSize(e, size);
  ApplyRows(e, 1, LoadMode::Load);
  return true;
}

// Resamples grid 1 to size x size, as the mesh change does.
void ResampleTo(Program& p, int size) {
  EditorState& e = p.editor;
  if (size == 0 || size == e.MeshSize) return;
  ResampleGridBetween(p, 1, e.MeshSize, size);
  UseSize(e, size);
}

// Grid 1 in the format, made with the editor's writer of it. An X BitMap's
// identifier comes from the file's own name, not the folders before it.
bool OutputBytes(Program& p, const std::string& out, OutputKind kind, std::string& bytes) {
  EditorState& e = p.editor;
  switch (kind) {
    case OutputKind::PatternText: return bytes = JoinTextLines(PatternTextLines(e, 1)), true;
    case OutputKind::XBitMap: return bytes = JoinTextLines(XBitMapLines(e, 1, XBitMapName(BaseName(out)))), true;
    case OutputKind::Sprite: return bytes = JoinTextLines(SpriteTextLines(e, 1)), true;
    case OutputKind::Png: return PngPatternBytes(p.machine.host.png, e, 1, bytes);
    default: return false;
  }
}

bool ConvertOne(Program& p, const ConvertOptions& options, OutputKind kind, std::string& error) {
  if (kind == OutputKind::Png && !p.machine.host.png.encode)
    return error = options.output + ": PNG files are not supported here", false;
  if (!ReadInput(p, options.inputs[0], error)) return false;
  ResampleTo(p, options.size);
  std::string bytes;
  if (!OutputBytes(p, options.output, kind, bytes)) return error = options.output + ": the PNG could not be made", false;
  if (!WriteFileBytes(options.output, bytes)) return error = CannotWrite(options.output), false;
  return true;
}

constexpr size_t kLargestFontInput = 64u << 20;

// A BDF or hex font read as an input: its own glyphs at their code points.
bool ReadFontInput(const std::string& name, PatternFont& font, std::string& error) {
  const FileInfo info = InspectFile(name);
  if (info.kind == FileKind::Absent) return error = name + ": no such file", false;
  if (info.kind != FileKind::Regular) return error = name + ": is not a regular file", false;
  std::string text;
  if (info.length > kLargestFontInput) return error = name + ": is larger than a font file can be (64 MB)", false;
  if (!ReadFileBytes(name, kLargestFontInput, text)) return error = name + ": cannot be read: " + std::strerror(errno), false;
  std::string why;
  const bool read = KindOf(name) == OutputKind::Hex ? ReadHexFont(text, font, why) : ReadBdfFont(text, font, nullptr, why);
  if (!read) return error = name + ": " + why, false;
  return true;
}

// The code point of every pattern input: its name's, else the next free one
// after those of the names and of the fonts (font inputs have their own,
// read into fonts[i]).
bool AssignCodePoints(const std::vector<std::string>& inputs, const std::vector<PatternFont>& fonts,
                      std::vector<char32_t>& codes, std::string& error) {
  std::map<char32_t, std::string> taken;
  auto take = [&](char32_t code, const std::string& name) {
    auto [at, fresh] = taken.emplace(code, name);
    if (!fresh) error = name + ": code point " + CodePointName(code) + " is already " + at->second + "'s";
    return fresh;
  };
  codes.assign(inputs.size(), 0);
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (IsFontFileName(inputs[i])) {
      for (const PatternGlyph& glyph : fonts[i].glyphs)
        if (!take(glyph.code, inputs[i])) return false;
      continue;
    }
    const char32_t code = NamedCodePoint(inputs[i]);
    if (code != 0 && !take(code, inputs[i])) return false;
    codes[i] = code;
  }
  char32_t next = kPrivateUseArea.first;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (codes[i] != 0 || IsFontFileName(inputs[i])) continue;
    while (next <= kPrivateUseArea.last && taken.count(next) != 0) ++next;
    if (next > kPrivateUseArea.last) return error = inputs[i] + ": no free code point is left in the Private Use Area", false;
    codes[i] = next;
    taken.emplace(next, inputs[i]);
  }
  return true;
}

// The glyph in grid 1, at its size, resampled to the font's.
PatternGlyph GridGlyph(Program& p, char32_t code, int size) {
  ResampleTo(p, size);
  PatternGlyph glyph{code, {}};
  for (int r = 1; r <= size; ++r) glyph.rows.push_back(GridRow(p.editor, 1, r).substr(0, static_cast<size_t>(size)));
  return glyph;
}

// The files a font output is, each name with its bytes, all made before any
// is written: OUT itself, and for a web font the files it names beside it;
// ttf receives the TrueType's bytes when any of them or the installed copy
// (install) takes it. The font is given up: its rows go as the outlines are
// made.
bool FontFiles(Program& p, PatternFont&& font, const ConvertOptions& options, OutputKind kind,
               std::vector<std::pair<std::string, std::string>>& files, std::string& ttf, std::string& error) {
  const std::string& out = options.output;
  if (kind == OutputKind::Bdf) files.emplace_back(out, BdfText(font));
  if (kind == OutputKind::Hex) files.emplace_back(out, HexText(font));
  const std::string stem = WithoutExtension(out), name = BaseName(stem);
  const std::string css = kind >= OutputKind::Css ? FontFaceCss(font, name) : "";
  const std::string html = kind == OutputKind::Html ? SpecimenHtml(font, name) : "";
  if (kind < OutputKind::TrueType && !options.install) return true;
  ttf = TakeTrueTypeFont(std::move(font));
  if (kind < OutputKind::TrueType) return true;
  // The bytes are copied only when the installed copy takes them too.
  const auto handed = [&]() { return options.install ? ttf : std::move(ttf); };
  if (kind == OutputKind::TrueType) return files.emplace_back(out, handed()), true;
  std::string woff2;
  if (!CompressWoff2(p.machine, ttf, woff2)) return error = out + ": the WOFF2 encoder refused the font", false;
  if (kind == OutputKind::Woff2) return files.emplace_back(out, std::move(woff2)), true;
  files.emplace_back(stem + ".ttf", handed());
  files.emplace_back(stem + ".woff2", std::move(woff2));
  files.emplace_back(stem + ".css", css);
  if (kind == OutputKind::Html) files.emplace_back(out, html);
  return true;
}

// The font's TrueType into the user's font folder; the report names the file
// and the family to pick.
bool InstallFont(Program& p, const std::string& family, const std::string& ttf, std::string& report,
                 std::string& error) {
  std::string path;
  if (!InstallTrueType(p.machine, family, ttf, path, error)) return false;
  report = "installed " + path + ": pick the font \"" + family + "\" in a program\n";
  return true;
}

// The descent of a font of size glyphs made from one of from's size: kept,
// or scaled with the glyphs.
int ScaledDescent(const PatternFont& from, int size) {
  if (size == from.size) return from.descent;
  return (FontDescent(from) * size + from.size / 2) / from.size;
}

bool ConvertFont(Program& p, const ConvertOptions& options, OutputKind kind, std::string& error, std::string& report,
                 std::vector<std::string>* warnings) {
  PatternFont font;
  font.family = options.family;
  if (font.family.empty()) {
    const std::string name = BaseName(options.output);
    font.family = name.substr(0, name.rfind('.'));
  }
  if (!IsFontFamilyName(font.family))
    return error = options.output + ": \"" + font.family + "\" cannot be a font name (choose one with --name)", false;
  if (NeedsWoff2(kind) && !HasWoff2(p.machine)) return error = options.output + ": WOFF2 is not supported here", false;
  if (options.install && !HasFontRescan(p.machine)) return error = "--install: fonts cannot be installed here", false;
  if (kind == OutputKind::Hex && options.size != 0 && options.size != 16)
    return error = options.output + ": a hex font takes 16 x 16 glyphs only", false;
  // The fonts among the inputs are read first: their code points are taken
  // before the patterns without one get theirs.
  std::vector<PatternFont> fonts(options.inputs.size());
  for (size_t i = 0; i < options.inputs.size(); ++i)
    if (IsFontFileName(options.inputs[i])) {
      if (!ReadFontInput(options.inputs[i], fonts[i], error)) return false;
      if (warnings)
        for (const std::string& warning : fonts[i].warnings) warnings->push_back(options.inputs[i] + ": " + warning);
    }
  std::vector<char32_t> codes;
  if (!AssignCodePoints(options.inputs, fonts, codes, error)) return false;
  for (size_t i = 0; i < options.inputs.size(); ++i) {
    const std::string& name = options.inputs[i];
    const bool isFont = IsFontFileName(name);
    if (!isFont && !ReadInput(p, name, error)) return false;
    if (i == 0) {
      font.size = options.size != 0 ? options.size : isFont ? fonts[i].size : p.editor.MeshSize;
      if (isFont) font.descent = ScaledDescent(fonts[i], font.size);
      if (kind == OutputKind::Hex && font.size != 16)
        return error = name + ": a hex font takes 16 x 16 glyphs only (use --size 16)", false;
    }
    if (!isFont) {
      font.glyphs.push_back(GridGlyph(p, codes[i], font.size));
      continue;
    }
    // Each glyph's rows go once it is in the font: one copy of the glyphs at a time.
    for (PatternGlyph& glyph : fonts[i].glyphs) {
      BlankGrid(p.editor, 1);
      UseSize(p.editor, fonts[i].size);
      for (int r = 0; r < fonts[i].size; ++r) GridRow(p.editor, 1, r + 1).replace(0, glyph.rows[static_cast<size_t>(r)].size(), glyph.rows[static_cast<size_t>(r)]);
      font.glyphs.push_back(GridGlyph(p, glyph.code, font.size));
      std::vector<std::string>().swap(glyph.rows);
    }
    fonts[i] = PatternFont{};
  }
  const bool trueType = options.install || (kind != OutputKind::Bdf && kind != OutputKind::Hex);
  if (trueType && font.glyphs.size() > kMaxTrueTypeGlyphs)
    return error = options.output + ": a TrueType font holds at most 65534 glyphs", false;
  std::sort(font.glyphs.begin(), font.glyphs.end(),
            [](const PatternGlyph& a, const PatternGlyph& b) { return a.code < b.code; });
  std::vector<std::pair<std::string, std::string>> files;
  std::string ttf;
  const std::string family = font.family;
  if (!FontFiles(p, std::move(font), options, kind, files, ttf, error)) return false;
  for (const auto& [name, bytes] : files)
    if (!WriteFileBytes(name, bytes)) return error = CannotWrite(name), false;
  return !options.install || InstallFont(p, family, ttf, report, error);
}

}  // namespace

char32_t NamedCodePoint(const std::string& path) {
  std::string name = BaseName(path);
  if (name.size() >= 2 && (name[0] == 'U' || name[0] == 'u') && name[1] == '+') {
    name.erase(0, 2);
  } else if (!name.empty() && (name[0] == 'U' || name[0] == 'u')) {
    name.erase(0, 1);
  }
  const size_t digits = std::min(name.find_first_not_of("0123456789abcdefABCDEF"), name.size());
  const std::optional<char32_t> code = HexCodeValue(std::string_view(name).substr(0, digits));
  return code && IsPrivateUse(*code) ? *code : 0;
}

void PrepareConverter(Program& p) {
  EditorState& e = p.editor;
  BlankGrid(e, 1);
  BlankGrid(e, 2);
  FillNibblePatterns(e);
  UseSize(e, 16);
  e.Thickness = 100.0f;
  SetThicknessWeights(e);
}

std::string TakeOperands(std::vector<std::string> names, bool named, ConvertOptions& options) {
  if (options.uninstalling) {
    if (!names.empty() || named || options.install) return "--uninstall takes the family's name alone";
    return {};
  }
  if (names.size() < 2) return "an input and an output file are needed";
  options.output = names.back();
  names.pop_back();
  options.inputs = names;
  const OutputKind kind = KindOf(options.output);
  if (kind == OutputKind::Unknown)
    return options.output + ": unknown output format (" + kFormats + ")";
  if (!IsFont(kind) && options.inputs.size() > 1) return options.output + ": many inputs make a font only (" + kFontFormats + ")";
  if (!IsFont(kind) && named) return "--name is for fonts (" + kFontFormats + ") only";
  if (!IsFont(kind) && options.install) return "--install is for fonts (" + kFontFormats + ") only";
  return {};
}

bool Convert(Program& p, const ConvertOptions& options, std::string& error, std::string& report,
             std::vector<std::string>* warnings) {
  if (options.uninstalling) {
    std::string path;
    if (!UninstallTrueType(p.machine, options.uninstall, path, error)) return false;
    report = "removed " + path + "\n";
    return true;
  }
  p.editor.Thickness = static_cast<float>(options.thickness);
  SetThicknessWeights(p.editor);
  const OutputKind kind = KindOf(options.output);
  return IsFont(kind) ? ConvertFont(p, options, kind, error, report, warnings) : ConvertOne(p, options, kind, error);
}
