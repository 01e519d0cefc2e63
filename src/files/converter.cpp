#include "files/converter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <ostream>

#include "editor/pattern_store.h"
#include "files/font_writer.h"
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "ops/mesh_change.h"
#include "ops/thickness.h"
#include "platform/command_line.h"

namespace {

constexpr char32_t kFirstPrivate = 0xE000, kLastPrivate = 0xF8FF;

enum class OutputKind { PatternText, XBitMap, Sprite, Png, Bdf, Hex, Unknown };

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
  return OutputKind::Unknown;
}

bool IsFont(OutputKind kind) { return kind == OutputKind::Bdf || kind == OutputKind::Hex; }

// A whole decimal number from lo to hi.
bool ParseNumber(const std::string& text, int lo, int hi, int& value) {
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(text);
  return value >= lo && value <= hi;
}

std::string CodeText(char32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
}

// The converter's pattern is size x size: its mesh size, with the cell size
// the editor's screen would give it.
void UseSize(EditorState& e, int size) {
  e.MeshSize = static_cast<int16_t>(size);
  e.CellSize = 256.0f / static_cast<float>(size);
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

// Writes grid 1 with the editor's writer of the format. An X BitMap's
// identifier comes from the file's own name, not the folders before it.
bool WriteOutput(Program& p, const std::string& out, OutputKind kind) {
  EditorState& e = p.editor;
  switch (kind) {
    case OutputKind::PatternText: return WriteTextFile(out, PatternTextLines(e, 1));
    case OutputKind::XBitMap: return WriteTextFile(out, XBitMapLines(e, 1, XBitMapName(BaseName(out))));
    case OutputKind::Sprite: return WriteTextFile(out, SpriteTextLines(e, 1));
    case OutputKind::Png: {
      std::string bytes;
      return PngPatternBytes(p.machine.host.png, e, 1, bytes) && WriteFileBytes(out, bytes);
    }
    default: return false;
  }
}

bool ConvertOne(Program& p, const ConvertOptions& options, OutputKind kind, std::string& error) {
  if (kind == OutputKind::Png && !p.machine.host.png.encode)
    return error = options.output + ": PNG files are not supported here", false;
  if (!ReadInput(p, options.inputs[0], error)) return false;
  ResampleTo(p, options.size);
  if (!WriteOutput(p, options.output, kind)) return error = options.output + ": cannot be written", false;
  return true;
}

// The code point of every input: its name's, else the next free one.
bool AssignCodePoints(const std::vector<std::string>& inputs, std::vector<char32_t>& codes, std::string& error) {
  std::map<char32_t, std::string> taken;
  codes.assign(inputs.size(), 0);
  for (size_t i = 0; i < inputs.size(); ++i) {
    const char32_t code = NamedCodePoint(inputs[i]);
    if (code == 0) continue;
    auto [at, fresh] = taken.emplace(code, inputs[i]);
    if (!fresh) return error = inputs[i] + ": code point " + CodeText(code) + " is already " + at->second + "'s", false;
    codes[i] = code;
  }
  char32_t next = kFirstPrivate;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (codes[i] != 0) continue;
    while (next <= kLastPrivate && taken.count(next) != 0) ++next;
    if (next > kLastPrivate) return error = inputs[i] + ": no free code point is left in the Private Use Area", false;
    codes[i] = next;
    taken.emplace(next, inputs[i]);
  }
  return true;
}

bool ConvertFont(Program& p, const ConvertOptions& options, OutputKind kind, std::string& error) {
  PatternFont font;
  font.family = options.family;
  if (font.family.empty()) {
    const std::string name = BaseName(options.output);
    font.family = name.substr(0, name.rfind('.'));
  }
  if (!IsFontFamilyName(font.family))
    return error = options.output + ": \"" + font.family + "\" cannot be a font name (choose one with --name)", false;
  if (kind == OutputKind::Hex && options.size != 0 && options.size != 16)
    return error = options.output + ": a hex font takes 16 x 16 glyphs only", false;
  std::vector<char32_t> codes;
  if (!AssignCodePoints(options.inputs, codes, error)) return false;
  for (size_t i = 0; i < options.inputs.size(); ++i) {
    if (!ReadInput(p, options.inputs[i], error)) return false;
    if (i == 0) {
      font.size = options.size != 0 ? options.size : p.editor.MeshSize;
      if (kind == OutputKind::Hex && font.size != 16)
        return error = options.inputs[0] + ": a hex font takes 16 x 16 glyphs only (use --size 16)", false;
    }
    ResampleTo(p, font.size);
    PatternGlyph glyph{codes[i], {}};
    for (int r = 1; r <= font.size; ++r) glyph.rows.push_back(GridRow(p.editor, 1, r).substr(0, static_cast<size_t>(font.size)));
    font.glyphs.push_back(std::move(glyph));
  }
  std::sort(font.glyphs.begin(), font.glyphs.end(),
            [](const PatternGlyph& a, const PatternGlyph& b) { return a.code < b.code; });
  const std::string text = kind == OutputKind::Bdf ? BdfText(font) : HexText(font);
  if (!WriteFileBytes(options.output, text)) return error = options.output + ": cannot be written", false;
  return true;
}

}  // namespace

namespace {

// The options' table; named is set when --name is given.
CommandLineRules ConvertRules(ConvertOptions& options, bool& named) {
  return {
      "tesserka-convert",
      "tesserka-convert [--size N] [--thickness T] IN OUT\n"
      "       tesserka-convert [--size N] [--thickness T] [--name NAME] IN... OUT.bdf|OUT.hex\n",
      "\n"
      "Converts a pattern file (pattern text, X BitMap or PNG, known by content) into the\n"
      "format OUT's extension names: .pat or .txt pattern text, .xbm X BitMap, .sty\n"
      "sprite.sty picture, .png PNG. With OUT ending in .bdf or .hex, builds a font of all\n"
      "the INs: a file whose name starts with a Private Use Area code point (E001.pat,\n"
      "uE001.xbm, U+E001.png) gives that character, the others take the next free code\n"
      "points from U+E000 in the order given.",
      {
          {"--size", "N", "resample to N x N cells (1..64); a font takes the first IN's size",
           [&options](const std::string& v) {
             return ParseNumber(v, 1, kRows, options.size) ? "" : "the size is a whole number from 1 to 64";
           }},
          {"--thickness", "T", "thickness of the resampling, 0..100 (default 100)",
           [&options](const std::string& v) {
             return ParseNumber(v, 0, 100, options.thickness) ? "" : "the thickness is a whole number from 0 to 100";
           }},
          {"--name", "NAME", "the font's family name (default: OUT's name without extension)",
           [&options, &named](const std::string& v) {
             options.family = v;
             named = true;
             return IsFontFamilyName(v) ? "" : "not a font name (printable ASCII without - ? * , \")";
           }},
      },
      "",
  };
}

// The operands as inputs and output, and whether they and the options go
// together; "" when they do, else what is wrong.
std::string TakeOperands(std::vector<std::string> names, bool named, ConvertOptions& options) {
  if (names.size() < 2) return "an input and an output file are needed";
  options.output = names.back();
  names.pop_back();
  options.inputs = names;
  const OutputKind kind = KindOf(options.output);
  if (kind == OutputKind::Unknown)
    return options.output + ": unknown output format (.pat, .txt, .xbm, .sty, .png, .bdf or .hex)";
  if (!IsFont(kind) && options.inputs.size() > 1) return options.output + ": many inputs make a font only (.bdf or .hex)";
  if (!IsFont(kind) && named) return "--name is for fonts (.bdf or .hex) only";
  return {};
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
  if (digits == 0 || digits > 6) return 0;
  const auto code = static_cast<char32_t>(std::stoul(name.substr(0, digits), nullptr, 16));
  return code >= kFirstPrivate && code <= kLastPrivate ? code : 0;
}

void PrepareConverter(Program& p) {
  EditorState& e = p.editor;
  BlankGrid(e, 1);
  BlankGrid(e, 2);
  FillNibblePatterns(e);
  e.MeshSize = 16;
  e.CellSize = 16.0f;
  e.Thickness = 100.0f;
  SetThicknessWeights(e);
}

bool Convert(Program& p, const ConvertOptions& options, std::string& error) {
  p.editor.Thickness = static_cast<float>(options.thickness);
  SetThicknessWeights(p.editor);
  const OutputKind kind = KindOf(options.output);
  return IsFont(kind) ? ConvertFont(p, options, kind, error) : ConvertOne(p, options, kind, error);
}

int ConvertMain(Program& p, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ConvertOptions options;
  bool named = false;
  const CommandLineRules rules = ConvertRules(options, named);
  std::vector<std::string> names;
  if (auto end = ReadCommandLine(rules, args, names, out, err)) return *end;
  const std::string wrong = TakeOperands(std::move(names), named, options);
  if (!wrong.empty()) return CommandLineError(rules, wrong, err);
  PrepareConverter(p);
  std::string error;
  if (!Convert(p, options, error)) {
    err << "tesserka-convert: " << error << "\n";
    return kStatusFailed;
  }
  return kStatusDone;
}
