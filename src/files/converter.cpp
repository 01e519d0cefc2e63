/*
 * Turns pattern files into another pattern format or into a font, driven by command-line
 * arguments. ConvertMain parses them into ConvertOptions, prepares the editor state and calls
 * Convert, which uninstalls a font or goes on by the output's extension. Every input passes
 * through grid 1 of the shared Program: it is read at its own size, resampled there if needed,
 * then written out or copied into a glyph, so only one pattern is held in the grid at a time.
 * Functions that can fail return false with the message in error, and only ConvertMain prints.
 */
#include "files/converter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>

#include "editor/pattern_store.h"
#include "files/font_install.h"
#include "files/font_writer.h"
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "files/truetype_writer.h"
#include "files/web_font.h"
#include "ops/mesh_change.h"
#include "ops/thickness.h"

// The limits 1..64 and 0..100 stand here as plain text; ParseConvertArguments checks them and
// repeats them in its messages, so a change has to be made in both places.
const char kConvertUsage[] =
    "usage: tesserka-convert [--size N] [--thickness T] IN OUT\n"
    "       tesserka-convert [--size N] [--thickness T] [--name NAME] [--install] IN... FONT\n"
    "       tesserka-convert --uninstall NAME\n"
    "\n"
    "Converts a pattern file (pattern text, X BitMap or PNG, known by content) into the\n"
    "format OUT's extension names: .pat or .txt pattern text, .xbm X BitMap, .sty\n"
    "sprite.sty picture, .png PNG. With a FONT, builds a font of all the INs: a file\n"
    "whose name starts with a Private Use Area code point (E001.pat, uE001.xbm,\n"
    "U+E001.png, F0000.pat) gives that character, the others take the next free code\n"
    "points from U+E000 in the order given. FONT's extension names the kind: .ttf\n"
    "TrueType, .woff2 WOFF2, .css a web font (the CSS with the .woff2 and .ttf of the\n"
    "same name beside it), .html its specimen page (with the CSS and fonts), .bdf X11\n"
    "BDF, .hex GNU Unifont hex (16 x 16 only).\n"
    "\n"
    "  --size N        resample to N x N cells (1..64); a font takes the first IN's size\n"
    "  --thickness T   thickness of the resampling, 0..100 (default 100)\n"
    "  --name NAME     the font's family name (default: FONT's name without extension)\n"
    "  --install       also install the font's TrueType for this user's programs\n"
    "                  ($XDG_DATA_HOME/fonts/tesserka, default ~/.local/share/fonts/tesserka)\n"
    "  --uninstall NAME  remove the installed font of family NAME\n"
    "  --help          print this and exit\n";

namespace {

// Inputs without a code point in their name are numbered from this range only; names may also use
// the two higher planes.
constexpr char32_t kFirstPrivate = 0xE000, kLastPrivate = 0xF8FF;

// The Private Use Areas: the Basic Multilingual Plane's and planes 15 and 16.
bool IsPrivateUse(char32_t code) {
  return (code >= kFirstPrivate && code <= kLastPrivate) || (code >= 0xF0000 && code <= 0xFFFFD) ||
         (code >= 0x100000 && code <= 0x10FFFD);
}

// The order matters: IsFont takes the range Bdf to Html and NeedsWoff2 the range Woff2 to Html. A
// new kind has to be placed inside or outside those ranges accordingly.
enum class OutputKind { PatternText, XBitMap, Sprite, Png, Bdf, Hex, TrueType, Woff2, Css, Html, Unknown };

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return text;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The dot is looked for in the base name, so one in a folder's name does not count: "v1.png/out"
// is Unknown, while "v1/OUT.PNG" is Png.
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
// Built from kFontFormats, so it has to stay below it: within a file such objects are initialised
// from top to bottom.
const std::string kFormats = ".pat, .txt, .xbm, .sty, .png, " + kFontFormats;

bool IsFont(OutputKind kind) { return kind >= OutputKind::Bdf && kind <= OutputKind::Html; }
bool NeedsWoff2(OutputKind kind) { return kind >= OutputKind::Woff2 && kind <= OutputKind::Html; }

// The path without its extension: the stem of the files written beside it.
std::string WithoutExtension(const std::string& path) {
  // A dot before the last slash belongs to a folder: "a.b/font" comes back whole, "a.b/font.css"
  // as "a.b/font".
  const size_t slash = path.rfind('/'), dot = path.rfind('.');
  return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
}

// A whole decimal number from lo to hi.
bool ParseNumber(const std::string& text, int lo, int hi, int& value) {
  // Digits alone and at most three of them, so std::stoi can neither throw nor overflow. Signs and
  // blanks are refused; "064" passes as 64, "0064" does not.
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoi(text);
  return value >= lo && value <= hi;
}

// At least four digits, more when the code needs them: U+E001, U+F0000.
std::string CodeText(char32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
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
  if (info.kind == FileKind::Absent) return error = name + ": no such file", false;
  if (info.kind == FileKind::Directory) return error = name + ": is a folder", false;
  if (info.kind == FileKind::Special) return error = name + ": is not a regular file", false;
  std::vector<std::string> lines;
  std::string refusal;
  // Two ways to fail: false means the file could not be read, a filled refusal says why its
  // content was turned down.
  if (!ReadPatternFile(p, name, lines, refusal)) return error = name + ": cannot be read", false;
  if (!refusal.empty()) return error = name + ": " + refusal, false;
  const int size = DecodePattern(p, lines);
  if (size == 0) return error = name + ": not a pattern text, X BitMap or PNG file", false;
  // The previous input's cells are blanked first, so that none stays behind when a smaller pattern
  // follows a larger one.
  BlankGrid(e, 1);
  UseSize(e, size);
  ApplyRows(e, 1, LoadMode::Load);
  return true;
}

// Resamples grid 1 to size x size, as the mesh change does.
void ResampleTo(Program& p, int size) {
  EditorState& e = p.editor;
  // Size 0 means that no --size was given, and the pattern keeps its own.
  if (size == 0 || size == e.MeshSize) return;
  // The old size is still in MeshSize here; UseSize may replace it only after the resampling.
  ResampleGridBetween(p, 1, e.MeshSize, size);
  UseSize(e, size);
}

// Grid 1 in the format, made with the editor's writer of it. An X BitMap's
// identifier comes from the file's own name, not the folders before it.
bool OutputBytes(Program& p, const std::string& out, OutputKind kind, std::string& bytes) {
  // The text formats cannot fail, so among the kinds handled here false means that the PNG encoder
  // failed. ConvertOne words its error on that basis.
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
  // Asked before the input is read, since without an encoder no input could succeed.
  if (kind == OutputKind::Png && !p.machine.host.png.encode)
    return error = options.output + ": PNG files are not supported here", false;
  if (!ReadInput(p, options.inputs[0], error)) return false;
  ResampleTo(p, options.size);
  std::string bytes;
  if (!OutputBytes(p, options.output, kind, bytes)) return error = options.output + ": the PNG could not be made", false;
  // OUT is opened only once all its bytes exist, so an input that cannot be read or encoded leaves
  // an existing file untouched.
  if (!WriteFileBytes(options.output, bytes)) return error = CannotWrite(options.output), false;
  return true;
}

// The code point of every input: its name's, else the next free one.
bool AssignCodePoints(const std::vector<std::string>& inputs, std::vector<char32_t>& codes, std::string& error) {
  // Two passes: the first reserves all the codes given by names, the second fills the gaps. For
  // a.pat, E000.pat, b.pat the first pass gives U+E000 to the second file; then a.pat gets U+E001
  // and b.pat U+E002. With a single pass a.pat would take U+E000 and clash with the file named for
  // it.
  std::map<char32_t, std::string> taken;
  // 0 marks an input that has no code yet; it can't be mistaken for a real one, as it lies outside
  // the Private Use Areas.
  codes.assign(inputs.size(), 0);
  for (size_t i = 0; i < inputs.size(); ++i) {
    const char32_t code = NamedCodePoint(inputs[i]);
    if (code == 0) continue;
    auto [at, fresh] = taken.emplace(code, inputs[i]);
    // A failed emplace leaves the first entry in place, so at still points to the file that holds
    // the code.
    if (!fresh) return error = inputs[i] + ": code point " + CodeText(code) + " is already " + at->second + "'s", false;
    codes[i] = code;
  }
  // Moves only upwards, as codes below it are already taken. The range has 6400 codes, and those
  // claimed by names reduce what is left.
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

// The files a font output is, each name with its bytes, all made before any
// is written: OUT itself, and for a web font the files it names beside it.
bool FontFiles(Program& p, const PatternFont& font, const ConvertOptions& options, OutputKind kind,
               std::vector<std::pair<std::string, std::string>>& files, std::string& error) {
  const std::string& out = options.output;
  if (kind == OutputKind::Bdf) return files.emplace_back(out, BdfText(font)), true;
  if (kind == OutputKind::Hex) return files.emplace_back(out, HexText(font)), true;
  // The remaining kinds all start from the TrueType bytes; an empty result is the writer's sign of
  // failure.
  const std::string ttf = TrueTypeFont(font);
  if (ttf.empty()) return error = out + ": a TrueType font holds at most 65534 glyphs", false;
  if (kind == OutputKind::TrueType) return files.emplace_back(out, ttf), true;
  std::string woff2;
  if (!CompressWoff2(p.machine, ttf, woff2)) return error = out + ": the WOFF2 encoder refused the font", false;
  if (kind == OutputKind::Woff2) return files.emplace_back(out, woff2), true;
  // For "web/icons.html" the stem is "web/icons", which gives the paths to write, and the name is
  // "icons", passed on without the folder because the files lie beside each other.
  const std::string stem = WithoutExtension(out), name = BaseName(stem);
  // The page comes after the files it depends on, so it is not written if one of them fails.
  files = {{stem + ".ttf", ttf}, {stem + ".woff2", woff2}, {stem + ".css", FontFaceCss(font, name)}};
  if (kind == OutputKind::Html) files.emplace_back(out, SpecimenHtml(font, name));
  return true;
}

// The font's TrueType into the user's font folder; the report names the file
// and the family to pick.
bool InstallFont(Program& p, const PatternFont& font, std::string& report, std::string& error) {
  std::string path;
  // The TrueType is made from the font again, because the chosen output may be BDF or hex, whose
  // file list holds no TrueType.
  if (!InstallTrueType(p.machine, font.family, TrueTypeFont(font), path, error)) return false;
  report = "installed " + path + ": pick the font \"" + font.family + "\" in a program\n";
  return true;
}

// Runs in stages so that failures come early: first the checks that need no input, then the code
// points, then the reading of each input, then the making of all output bytes. Nothing is written
// before all of these succeed. The installation comes last, so the output files are already there
// if it fails.
bool ConvertFont(Program& p, const ConvertOptions& options, OutputKind kind, std::string& error, std::string& report) {
  PatternFont font;
  font.family = options.family;
  if (font.family.empty()) {
    const std::string name = BaseName(options.output);
    // The last dot starts the extension that KindOf recognised, so "icons.v2.ttf" gives the family
    // "icons.v2".
    font.family = name.substr(0, name.rfind('.'));
  }
  if (!IsFontFamilyName(font.family))
    return error = options.output + ": \"" + font.family + "\" cannot be a font name (choose one with --name)", false;
  if (NeedsWoff2(kind) && !HasWoff2(p.machine)) return error = options.output + ": WOFF2 is not supported here", false;
  if (options.install && !HasFontRescan(p.machine)) return error = "--install: fonts cannot be installed here", false;
  // Only a size given by --size can be judged here. Without it the size is known after the first
  // input is read, and is checked there.
  if (kind == OutputKind::Hex && options.size != 0 && options.size != 16)
    return error = options.output + ": a hex font takes 16 x 16 glyphs only", false;
  std::vector<char32_t> codes;
  if (!AssignCodePoints(options.inputs, codes, error)) return false;
  for (size_t i = 0; i < options.inputs.size(); ++i) {
    if (!ReadInput(p, options.inputs[i], error)) return false;
    // The first input fixes the size for the whole font: if it is 16 x 16, a later 32 x 32 pattern
    // is resampled to 16 x 16.
    if (i == 0) {
      font.size = options.size != 0 ? options.size : p.editor.MeshSize;
      if (kind == OutputKind::Hex && font.size != 16)
        return error = options.inputs[0] + ": a hex font takes 16 x 16 glyphs only (use --size 16)", false;
    }
    ResampleTo(p, font.size);
    PatternGlyph glyph{codes[i], {}};
    // Grid rows count from 1, and each is cut to the visible size, so every glyph has font.size
    // rows of at most font.size cells. They are copied because the next input reuses grid 1.
    for (int r = 1; r <= font.size; ++r) glyph.rows.push_back(GridRow(p.editor, 1, r).substr(0, static_cast<size_t>(font.size)));
    font.glyphs.push_back(std::move(glyph));
  }
  // Inputs come in command-line order, the glyphs go to the writers by code point. The codes are
  // distinct, so the order is unambiguous.
  std::sort(font.glyphs.begin(), font.glyphs.end(),
            [](const PatternGlyph& a, const PatternGlyph& b) { return a.code < b.code; });
  std::vector<std::pair<std::string, std::string>> files;
  if (!FontFiles(p, font, options, kind, files, error)) return false;
  // Stops at the first failure; files written before it stay.
  for (const auto& [name, bytes] : files)
    if (!WriteFileBytes(name, bytes)) return error = CannotWrite(name), false;
  return !options.install || InstallFont(p, font, report, error);
}

}  // namespace

// Options may stand before, between or after the file names, and a repeated one overrides the
// earlier. Checks that depend on the output's kind wait until all arguments are read. After a
// successful parse without help or uninstalling, the output's kind is known, there is at least one
// input, and exactly one unless the output is a font.
bool ParseConvertArguments(const std::vector<std::string>& args, ConvertOptions& options, std::string& error) {
  options = ConvertOptions{};
  std::vector<std::string> names;
  bool named = false, optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i], value;
    // An argument with a single dash counts as a file name; after a bare "--" so does everything
    // else.
    if (optionsEnd || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      names.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    if (arg == "--help") {
      options.help = true;
      // Returns at once, so later arguments and missing file names are not checked.
      return true;
    }
    if (arg == "--install") {
      options.install = true;
      continue;
    }
    // Both "--size=32" and "--size 32" work. The split is at the first equals sign, so
    // "--name=a=b" gives "a=b". Options without a value were compared whole above, so
    // "--install=x" ends as unknown.
    const size_t equals = arg.find('=');
    const bool inline_value = equals != std::string::npos;
    if (inline_value) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
    }
    if (arg != "--size" && arg != "--thickness" && arg != "--name" && arg != "--uninstall")
      return error = "unknown option " + args[i], false;
    if (!inline_value) {
      if (i + 1 == args.size()) return error = arg + " needs a value", false;
      // Takes the next argument whatever it looks like, even one that starts with "--", and steps
      // past it.
      value = args[++i];
    }
    if (arg == "--size" && !ParseNumber(value, 1, kRows, options.size))
      return error = "--size " + value + ": the size is a whole number from 1 to 64", false;
    if (arg == "--thickness" && !ParseNumber(value, 0, 100, options.thickness))
      return error = "--thickness " + value + ": the thickness is a whole number from 0 to 100", false;
    if (arg == "--name") {
      options.family = value;
      // Noted separately because an empty family alone would not show whether --name was given.
      named = true;
    }
    if (arg == "--uninstall") {
      options.uninstall = value;
      options.uninstalling = true;
    }
  }
  if (options.uninstalling) {
    if (!names.empty() || named || options.install) return error = "--uninstall takes the family's name alone", false;
    if (!IsFontFamilyName(options.uninstall))
      return error = "--uninstall " + options.uninstall + ": not a font name (printable ASCII without - ? * , \")", false;
    return true;
  }
  if (names.size() < 2) return error = "an input and an output file are needed", false;
  options.output = names.back();
  names.pop_back();
  options.inputs = names;
  const OutputKind kind = KindOf(options.output);
  if (kind == OutputKind::Unknown)
    return error = options.output + ": unknown output format (" + kFormats + ")", false;
  if (!IsFont(kind) && options.inputs.size() > 1)
    return error = options.output + ": many inputs make a font only (" + kFontFormats + ")", false;
  if (!IsFont(kind) && named) return error = std::string("--name is for fonts (") + kFontFormats + ") only", false;
  if (!IsFont(kind) && options.install) return error = std::string("--install is for fonts (") + kFontFormats + ") only", false;
  if (named && !IsFontFamilyName(options.family))
    return error = "--name " + options.family + ": not a font name (printable ASCII without - ? * , \")", false;
  return true;
}

// Drops a leading "U+" or "u", then reads the hex digits up to the first other character:
// "uE001.xbm" gives 0xE001, as does "E001_arrow.pat". The result 0 means no code. An ordinary word
// may consist of hex digits, but "face.pat" reads as 0xFACE, outside the Private Use Areas, and so
// gives 0.
char32_t NamedCodePoint(const std::string& path) {
  std::string name = BaseName(path);
  if (name.size() >= 2 && (name[0] == 'U' || name[0] == 'u') && name[1] == '+') {
    name.erase(0, 2);
  } else if (!name.empty() && (name[0] == 'U' || name[0] == 'u')) {
    name.erase(0, 1);
  }
  // The minimum covers a name made of hex digits to its end, where the search returns npos.
  const size_t digits = std::min(name.find_first_not_of("0123456789abcdefABCDEF"), name.size());
  // Six digits are enough for the highest code point, 10FFFF, and keep std::stoul within its
  // range.
  if (digits == 0 || digits > 6) return 0;
  const auto code = static_cast<char32_t>(std::stoul(name.substr(0, digits), nullptr, 16));
  return IsPrivateUse(code) ? code : 0;
}

// Needed once before Convert, which relies on the grids and nibble patterns set up here. The size
// and thickness are starting values: each input brings its own size, and Convert sets the
// thickness from the options.
void PrepareConverter(Program& p) {
  EditorState& e = p.editor;
  BlankGrid(e, 1);
  BlankGrid(e, 2);
  FillNibblePatterns(e);
  UseSize(e, 16);
  e.Thickness = 100.0f;
  SetThicknessWeights(e);
}

bool Convert(Program& p, const ConvertOptions& options, std::string& error, std::string& report) {
  // Handled before the output's kind is looked up, since an uninstall has no output file.
  if (options.uninstalling) {
    std::string path;
    if (!UninstallTrueType(p.machine, options.uninstall, path, error)) return false;
    report = "removed " + path + "\n";
    return true;
  }
  p.editor.Thickness = static_cast<float>(options.thickness);
  // The weights follow from Thickness, so they are renewed after it changes and before any input
  // is resampled.
  SetThicknessWeights(p.editor);
  const OutputKind kind = KindOf(options.output);
  return IsFont(kind) ? ConvertFont(p, options, kind, error, report) : ConvertOne(p, options, kind, error);
}

// Returns the exit status: 0 for success or help, 1 for bad arguments or a failed conversion.
// Errors go to err. The report is filled only by an install or uninstall, so a plain conversion
// prints nothing.
int ConvertMain(Program& p, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ConvertOptions options;
  std::string error;
  if (!ParseConvertArguments(args, options, error)) {
    err << "tesserka-convert: " << error << "\n" << "Try 'tesserka-convert --help'.\n";
    return 1;
  }
  if (options.help) {
    out << kConvertUsage;
    return 0;
  }
  PrepareConverter(p);
  std::string report;
  if (!Convert(p, options, error, report)) {
    err << "tesserka-convert: " << error << "\n";
    return 1;
  }
  out << report;
  return 0;
}
