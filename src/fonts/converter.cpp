#include "fonts/converter.h"

#include <algorithm>
#include <iterator>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>

#include "editor/code_points.h"
#include "editor/pattern_store.h"
#include "files/file_kinds.h"
#include "files/file_save.h"
#include "files/folder_save.h"
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "fonts/character_lists.h"
#include "fonts/family_name.h"
#include "fonts/font_bundle.h"
#include "fonts/font_document.h"
#include "fonts/font_formats.h"
#include "fonts/claim_warnings.h"
#include "fonts/font_install.h"
#include "fonts/font_writer.h"
#include "fonts/glyph_images.h"
#include "fonts/plain_text.h"
#include "fonts/truetype_writer.h"
#include "fonts/web_font.h"
#include "ops/mesh_change.h"
#include "ops/thickness.h"

namespace {

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The format of an OUT, nullptr when the converter writes none of that name
// (a folder ending in "/" is a bundle's, unless it is a folder of images).
const FormatRow* OutputFormatOf(const std::string& path) {
  if (IsImagesFolderName(path)) return &FormatOf(FileFormat::Images);
  if (IsBundleFolderName(path)) return &FormatOf(FileFormat::Bundle);
  const FormatRow* format = FormatOfName(path);
  return format != nullptr && format->output != ConverterOutput::None ? format : nullptr;
}

bool IsFont(const FormatRow* format) { return format != nullptr && format->output == ConverterOutput::Font; }

// The formats a font output makes: its own and those it writes beside it.
std::vector<FileFormat> PartsOf(const FormatRow& format) {
  std::vector<FileFormat> parts(format.beside.begin(), format.beside.begin() + format.besides);
  parts.push_back(format.format);
  return parts;
}

bool Makes(const FormatRow& format, FileFormat part) {
  const std::vector<FileFormat> parts = PartsOf(format);
  return std::find(parts.begin(), parts.end(), part) != parts.end();
}

// A WOFF2 is made from the TrueType; a bundle holds both.
bool NeedsWoff2(const FormatRow& format) {
  return Makes(format, FileFormat::Woff2) || format.format == FileFormat::Bundle;
}
bool NeedsTrueType(const FormatRow& format) { return NeedsWoff2(format) || Makes(format, FileFormat::TrueType); }

// The path without its extension: the stem of the files written beside it.
std::string WithoutExtension(const std::string& path) {
  const size_t slash = path.rfind('/'), dot = path.rfind('.');
  return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
}

// The message of a write that failed, with the reason.
std::string CannotWrite(const std::string& name, const std::string& why) { return name + ": cannot be written: " + why; }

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
  if (size == 0) return error = name + ": not a " + LoadedFormatNames() + " file", false;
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

// Grid 1 in the format, made with the editor's writer of it (the table of
// formats). An X BitMap's identifier comes from the file's own name, not the
// folders before it.
bool ConvertOne(Program& p, const ConvertOptions& options, const FormatRow& format, std::string& error) {
  if (format.format == FileFormat::Png && !p.services.png.encode)
    return error = options.output + ": PNG files are not supported here", false;
  if (!ReadInput(p, options.inputs[0], error)) return false;
  ResampleTo(p, options.size);
  std::string bytes;
  // Only the PNG writer can fail.
  if (!format.write(p, 1, BaseName(options.output), bytes))
    return error = options.output + ": the PNG could not be made", false;
  std::string why;
  if (!SaveFileBytes(options.output, bytes, why)) return error = CannotWrite(options.output, why), false;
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
  if (!FontCodeOf(FormatOfName(name)->format)->read(text, font, why)) return error = name + ": " + why, false;
  return true;
}

// The code point of every pattern input: its name's, else the next free one
// after those of the names and of the fonts (font inputs have their own,
// read into fonts[i]).
bool AssignCodePoints(const std::vector<std::string>& inputs, const std::vector<PatternFont>& fonts,
                      std::vector<char32_t>& codes, std::string& error) {
  // The code points taken, each with the input that takes it, in the order
  // they are taken; sorted by code point, a code point taken twice is told
  // with the first input that took it, the first such in that order.
  struct Taken {
    char32_t code = 0;
    size_t input = 0;
  };
  std::vector<Taken> taken;
  codes.assign(inputs.size(), 0);
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (IsFontFileName(inputs[i])) {
      for (const PatternGlyph& glyph : fonts[i].glyphs) taken.push_back({glyph.code, i});
      continue;
    }
    codes[i] = NamedCodePoint(inputs[i]);
    if (codes[i] != 0) taken.push_back({codes[i], i});
  }
  std::vector<size_t> order(taken.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  const auto byCode = [&](size_t a, size_t b) { return taken[a].code != taken[b].code ? taken[a].code < taken[b].code : a < b; };
  if (!std::is_sorted(order.begin(), order.end(), byCode)) std::sort(order.begin(), order.end(), byCode);
  size_t twice = taken.size(), first = 0;
  for (size_t k = 1, owner = 0; k < order.size(); ++k) {
    if (taken[order[k]].code != taken[order[k - 1]].code) {
      owner = k;
    } else if (order[k] < twice) {
      twice = order[k], first = order[owner];
    }
  }
  if (twice < taken.size())
    return error = inputs[taken[twice].input] + ": code point " + CodePointName(taken[twice].code) + " is already " +
                   inputs[taken[first].input] + "'s",
           false;
  const auto isTaken = [&](char32_t code) {
    const auto at = std::lower_bound(order.begin(), order.end(), code, [&](size_t k, char32_t c) { return taken[k].code < c; });
    return at != order.end() && taken[*at].code == code;
  };
  // The next free code point goes up from one pattern to the next, past
  // those the names and fonts take.
  char32_t next = kPrivateUseArea.first;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (codes[i] != 0 || IsFontFileName(inputs[i])) continue;
    while (next <= kPrivateUseArea.last && isTaken(next)) ++next;
    if (next > kPrivateUseArea.last) return error = inputs[i] + ": no free code point is left in the Private Use Area", false;
    codes[i] = next++;
  }
  return true;
}

// The glyph in grid 1, at its size, resampled to the font's.
PatternGlyph GridGlyph(Program& p, char32_t code, int size) {
  ResampleTo(p, size);
  PatternGlyph glyph{code, BlankDots(size)};
  for (int r = 0; r < size; ++r)
    for (int c = 0; c < size; ++c)
      if (IsSetDot(GridCell(p.editor, 1, r + 1, c + 1))) SetDot(glyph.dots, r, c);
  return glyph;
}

// The copy of a font's glyph at another size keeps its name, its record
// (readings, description, same as) and its advance, scaled with the dots (its
// SWIDTH follows the output's own header).
void KeepNameAndWidth(PatternGlyph& glyph, int size, PatternGlyph& copy, int copySize) {
  copy.name = glyph.name;
  copy.record = std::move(glyph.record);
  copy.advance = (AdvanceOf(glyph, size) * copySize + size / 2) / size;
}

// A folder's name without the "/" that ends it.
std::string FolderName(const std::string& path) {
  std::string name = path;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  return name;
}

// The images of a font output, in the folder OUT names.
bool ImageFiles(Program& p, const PatternFont& font, const std::string& out,
                std::vector<std::pair<std::string, std::string>>& files, std::string& error) {
  std::string why;
  if (!GlyphImageFiles(p.services.png, font, FolderName(out), files, why)) return error = out + ": " + why, false;
  return true;
}

// A bundle's files: in the folder OUT names, or in a zip of one folder of
// OUT's name; each named after that folder. The font is given up as in
// FontFiles.
bool BundleFiles(Program& p, PatternFont&& font, const ConvertOptions& options,
                 std::vector<std::pair<std::string, std::string>>& files, std::string& ttf, std::string& error) {
  const std::string& out = options.output;
  const bool folder = IsBundleFolderName(out);
  const std::string stem = BaseName(folder ? FolderName(out) : WithoutExtension(out));
  const std::string within = folder ? FolderName(out) + "/" : stem + "/";
  std::vector<std::pair<std::string, std::string>> inside;
  std::string why;
  if (!GlyphImageFiles(p.services.png, font, within + ImagesFolderOf(stem), inside, why))
    return error = out + ": " + why, false;
  const std::vector<FileFormat> formats = BundledFormats();
  std::vector<std::string> texts(formats.size());
  for (size_t i = 0; i < formats.size(); ++i)
    if (const auto text = FontCodeOf(formats[i])->text) texts[i] = text(font, stem);
  inside.emplace_back(within + "README.txt", BundleReadme(font, stem));
  ttf = TakeTrueTypeFont(std::move(font));
  std::string woff2;
  if (!CompressWoff2(p.services, ttf, woff2)) return error = out + ": the WOFF2 encoder refused the font", false;
  for (size_t i = 0; i < formats.size(); ++i) {
    if (formats[i] == FileFormat::TrueType) texts[i] = ttf;
    if (formats[i] == FileFormat::Woff2) texts[i] = std::move(woff2);
    inside.emplace_back(within + stem + std::string(FormatOf(formats[i]).extensions[0]), std::move(texts[i]));
  }
  if (folder) return files = std::move(inside), true;
  std::string zip;
  if (!p.services.zip) return error = out + ": zip files are not supported here", false;
  if (!p.services.zip(inside, zip, why)) return error = out + ": the zip could not be made (" + why + ")", false;
  files.emplace_back(out, std::move(zip));
  return true;
}

// Whether a font's glyph goes into the output as it is: its dots already
// the output's square (the grid would give them back unchanged).
bool SameSquare(const PatternGlyph& glyph, int size, int outputSize) {
  return size == outputSize && glyph.dots.side == size;
}

// The files a font output is, each name with its bytes, all made before any
// is written: the formats it writes beside OUT, at OUT's stem, then OUT
// itself; ttf receives the TrueType's bytes when the installed copy
// (install) takes them. The font is given up: its rows go as the outlines
// are made, after every text has been made from it.
bool FontFiles(Program& p, PatternFont&& font, const ConvertOptions& options, const FormatRow& format,
               std::vector<std::pair<std::string, std::string>>& files, std::string& ttf, std::string& error) {
  const std::string& out = options.output;
  if (format.format == FileFormat::Images) {
    if (!ImageFiles(p, font, out, files, error)) return false;
    if (options.install) ttf = TakeTrueTypeFont(std::move(font));
    return true;
  }
  if (format.format == FileFormat::Bundle) return BundleFiles(p, std::move(font), options, files, ttf, error);
  const std::string stem = WithoutExtension(out), name = BaseName(stem);
  const std::vector<FileFormat> parts = PartsOf(format);
  std::vector<std::string> bytes(parts.size());
  for (size_t i = 0; i < parts.size(); ++i)
    if (const auto text = FontCodeOf(parts[i])->text) bytes[i] = text(font, name);
  // The WOFF2 is made from a TrueType of its own whose contours start where
  // its compressor does best, unless no TrueType file is written beside it.
  const bool woff2Alone = NeedsWoff2(format) && !Makes(format, FileFormat::TrueType) && !options.install;
  std::string forWoff2 = NeedsWoff2(format) && !woff2Alone ? TrueTypeFont(font, ContourStart::AtLeft) : "";
  if (NeedsTrueType(format) || options.install)
    ttf = TakeTrueTypeFont(std::move(font), woff2Alone ? ContourStart::AtLeft : ContourStart::InLine);
  if (woff2Alone) forWoff2 = std::move(ttf);
  std::string woff2;
  if (NeedsWoff2(format) && !CompressWoff2(p.services, forWoff2, woff2))
    return error = out + ": the WOFF2 encoder refused the font", false;
  for (size_t i = 0; i < parts.size(); ++i) {
    // The TrueType's bytes are copied only when the installed copy takes them too.
    if (parts[i] == FileFormat::TrueType) bytes[i] = options.install ? ttf : std::move(ttf);
    if (parts[i] == FileFormat::Woff2) bytes[i] = std::move(woff2);
    const bool own = i + 1 == parts.size();
    files.emplace_back(own ? out : stem + std::string(FormatOf(parts[i]).extensions[0]), std::move(bytes[i]));
  }
  return true;
}

// The font's TrueType into the user's font folder; the report names the file
// and the family to pick.
bool InstallFont(Program& p, const std::string& family, const std::string& ttf, std::string& report,
                 std::string& error) {
  std::string path, replaced;
  if (!InstallTrueType(p.services, family, ttf, path, replaced, error)) return false;
  report += "installed " + path + (replaced.empty() ? "" : " in place of " + replaced) + ": pick the font \"" + family +
           "\" in a program\n";
  return true;
}

// The font's family: --name, else the first font input's own (a BDF's
// FAMILY_NAME), else OUT's name without its extension; either of the last
// two made valid.
std::string FamilyOf(const ConvertOptions& options, const std::vector<PatternFont>& fonts) {
  if (!options.family.empty()) return options.family;
  const auto own = std::find_if(fonts.begin(), fonts.end(), [](const PatternFont& f) { return !f.family.empty(); });
  const std::string name = BaseName(FolderName(options.output));
  // The whole extension goes ("gaiji.mozc.txt": "gaiji").
  const FormatRow* format = FormatOfName(name);
  size_t cut = name.rfind('.');
  if (format != nullptr)
    for (std::string_view e : format->extensions)
      if (!e.empty() && FormatOfName("x" + name.substr(name.size() - std::min(name.size(), e.size()))) == format)
        cut = std::min(cut, name.size() - std::min(name.size(), e.size()));
  return FamilyOfFont(own == fonts.end() ? "" : own->family, name.substr(0, cut));
}

// Takes the noncharacters' glyphs out of a font that becomes a TrueType (no
// TrueType font maps them; GNU Unifont's hex draws 32 of them), told in one
// warning that names them: "U+FDD0-FDEF, U+FFFE-FFFF: noncharacters, which a
// TrueType font does not map, left out of unifont.ttf".
void LeaveOutNoncharacters(PatternFont& font, const std::string& out, std::vector<std::string>* warnings) {
  PatternFont left;
  const auto noncharacter = [](const PatternGlyph& g) { return IsNoncharacter(g.code); };
  std::copy_if(font.glyphs.begin(), font.glyphs.end(), std::back_inserter(left.glyphs), noncharacter);
  if (left.glyphs.empty()) return;
  font.glyphs.erase(std::remove_if(font.glyphs.begin(), font.glyphs.end(), noncharacter), font.glyphs.end());
  std::sort(left.glyphs.begin(), left.glyphs.end(),
            [](const PatternGlyph& a, const PatternGlyph& b) { return a.code < b.code; });
  if (warnings)
    warnings->push_back(UnicodeRange(left) + ": noncharacters, which a TrueType font does not map, left out of " +
                        BaseName(out));
}

// "a hex font takes 16 x 16 glyphs only": the rule of a format that takes one size.
std::string SizeRule(const FormatRow& format) {
  const std::string n = std::to_string(format.glyphSize);
  return "a " + std::string(format.extensions[0].substr(1)) + " font takes " + n + " x " + n + " glyphs only";
}

// The descent of a font of size glyphs made from one of from's size: kept,
// or scaled with the glyphs.
int ScaledDescent(const PatternFont& from, int size) {
  if (size == from.size) return from.descent;
  return (FontDescent(from) * size + from.size / 2) / from.size;
}

// The dictionaries among a font output's files (OUT's own, or a bundle's
// three) and the file each is.
std::vector<std::pair<InputMethod, std::string>> DictionariesOf(const std::string& out, const FormatRow& format) {
  constexpr std::pair<FileFormat, InputMethod> kDictionaries[] = {{FileFormat::MozcDictionary, InputMethod::Mozc},
                                                                  {FileFormat::SkkDictionary, InputMethod::Skk},
                                                                  {FileFormat::AnthyDictionary, InputMethod::Anthy}};
  std::vector<std::pair<InputMethod, std::string>> found;
  const bool bundle = format.format == FileFormat::Bundle;
  const std::string stem = BaseName(IsBundleFolderName(out) ? FolderName(out) : WithoutExtension(out));
  for (const auto& [kind, method] : kDictionaries) {
    if (bundle) found.emplace_back(method, stem + std::string(FormatOf(kind).extensions[0]));
    if (format.format == kind) found.emplace_back(method, out);
  }
  return found;
}

// The characters a dictionary of the output leaves out for want of a reading.
void TellUnread(const PatternFont& font, const std::string& out, const FormatRow& format,
                std::vector<std::string>& warnings) {
  for (const auto& [method, file] : DictionariesOf(out, format)) {
    std::string warning = UnreadWarning(font, method, file);
    if (!warning.empty()) warnings.push_back(std::move(warning));
  }
}

// The folders the files go in within OUT's folder (an images or bundle
// output) that are not there yet, made (and listed in made, the outermost
// first); false with the one that cannot be. The folder OUT is in must be
// there, as for any output.
bool MakeFolders(const std::string& out, const std::vector<std::pair<std::string, std::string>>& files,
                 std::vector<std::string>& made, std::string& failed, std::string& why) {
  if (!IsImagesFolderName(out) && !IsBundleFolderName(out)) return true;
  const std::filesystem::path root = std::filesystem::path(FolderName(out)).lexically_normal();
  for (const auto& [name, bytes] : files) {
    std::vector<std::filesystem::path> missing;
    for (std::filesystem::path at = std::filesystem::path(name).parent_path().lexically_normal();
         !at.empty() && at.string().size() >= root.string().size() && !std::filesystem::exists(at);
         at = at.parent_path())
      missing.insert(missing.begin(), at);
    for (const std::filesystem::path& at : missing) {
      std::error_code code;
      if (!std::filesystem::create_directory(at, code) && code)
        return failed = at.string(), why = code.message(), false;
      made.push_back(at.string());
    }
  }
  return true;
}

// Removes the folders made for files that were not written, innermost first.
void RemoveFolders(const std::vector<std::string>& made) {
  for (auto at = made.rbegin(); at != made.rend(); ++at) {
    std::error_code code;
    std::filesystem::remove(*at, code);
  }
}

// --text: the text made readable without the font: OUT a page (".html",
// with the font's CSS and WOFF2 beside it) or a text.
bool ConvertText(Program& p, const ConvertOptions& options, std::string& error, std::vector<std::string>* warnings) {
  PatternFont font;
  const std::string& in = options.inputs[0];
  if (!ReadFontInput(in, font, error)) return false;
  if (warnings)
    for (const std::string& warning : font.warnings) warnings->push_back(in + ": " + warning);
  std::string text;
  const FileInfo info = InspectFile(options.text);
  if (info.kind == FileKind::Absent) return error = options.text + ": no such file", false;
  if (info.kind != FileKind::Regular) return error = options.text + ": is not a regular file", false;
  if (info.length > kLargestFontInput) return error = options.text + ": is larger than a text can be here (64 MB)", false;
  if (!ReadFileBytes(options.text, kLargestFontInput, text))
    return error = options.text + ": cannot be read: " + std::strerror(errno), false;
  const std::string& out = options.output;
  std::vector<std::pair<std::string, std::string>> files;
  std::string converted, why;
  const Replacing replacing = options.sameAsOnly ? Replacing::SameAsOnly : Replacing::Every;
  if (!HasExtensionOf(out, FileFormat::Html)) {
    if (!TextWithoutFont(font, text, converted, why, replacing)) return error = options.text + ": " + why, false;
    files.emplace_back(out, std::move(converted));
  } else {
    font.family = FamilyOf(options, {font});
    const std::string problem = FamilyNameProblem(font.family);
    if (!problem.empty()) return error = out + ": \"" + font.family + "\" cannot be a font name (" + problem + ")", false;
    const std::string refusal = TrueTypeProblem(font);
    if (!refusal.empty()) return error = out + ": " + refusal, false;
    if (!HasWoff2(p.services)) return error = out + ": WOFF2 is not supported here", false;
    const std::string stem = WithoutExtension(out);
    if (!TextPage(font, text, BaseName(stem), converted, why, replacing)) return error = options.text + ": " + why, false;
    files.emplace_back(stem + ".css", FontFaceCss(font, BaseName(stem)));
    std::string woff2;
    if (!CompressWoff2(p.services, TakeTrueTypeFont(std::move(font)), woff2))
      return error = out + ": the WOFF2 encoder refused the font", false;
    files.emplace_back(stem + ".woff2", std::move(woff2));
    files.emplace_back(out, std::move(converted));
  }
  std::string failed;
  if (!WriteFilesAllOrNone(files, failed, why)) return error = CannotWrite(failed, why), false;
  return true;
}

bool ConvertFont(Program& p, const ConvertOptions& options, const FormatRow& format, std::string& error,
                 std::string& report, std::vector<std::string>* warnings) {
  PatternFont font;
  if (NeedsWoff2(format) && !HasWoff2(p.services)) return error = options.output + ": WOFF2 is not supported here", false;
  if (options.install && !HasFontRescan(p.services)) return error = "--install: fonts cannot be installed here", false;
  if (format.glyphSize != 0 && options.size != 0 && options.size != format.glyphSize)
    return error = options.output + ": " + SizeRule(format), false;
  // The fonts among the inputs are read first: their code points are taken
  // before the patterns without one get theirs.
  std::vector<PatternFont> fonts(options.inputs.size());
  for (size_t i = 0; i < options.inputs.size(); ++i)
    if (IsFontFileName(options.inputs[i])) {
      if (!ReadFontInput(options.inputs[i], fonts[i], error)) return false;
      // What a font's reading let pass or left aside is told once.
      if (warnings)
        for (const std::string& warning : fonts[i].warnings) warnings->push_back(options.inputs[i] + ": " + warning);
    }
  font.family = FamilyOf(options, fonts);
  const std::string problem = FamilyNameProblem(font.family);
  if (!problem.empty())
    return error = options.output + ": \"" + font.family + "\" cannot be a font name (" + problem +
                   "; choose one with --name)",
           false;
  std::vector<char32_t> codes;
  if (!AssignCodePoints(options.inputs, fonts, codes, error)) return false;
  size_t glyphs = 0;
  for (size_t i = 0; i < options.inputs.size(); ++i) glyphs += IsFontFileName(options.inputs[i]) ? fonts[i].glyphs.size() : 1;
  for (size_t i = 0; i < options.inputs.size(); ++i) {
    const std::string& name = options.inputs[i];
    const bool isFont = IsFontFileName(name);
    if (!isFont && !ReadInput(p, name, error)) return false;
    if (i == 0) {
      font.size = options.size != 0 ? options.size : isFont ? fonts[i].size : p.editor.MeshSize;
      if (isFont) font.descent = ScaledDescent(fonts[i], font.size);
      if (format.glyphSize != 0 && font.size != format.glyphSize)
        return error = name + ": " + SizeRule(format) + " (use --size " + std::to_string(format.glyphSize) + ")", false;
    }
    // The first font at the output's size goes in whole, its glyphs as they are.
    if (isFont && font.glyphs.empty() && fonts[i].size == font.size) {
      font.glyphs = std::move(fonts[i].glyphs);
      for (PatternGlyph& glyph : font.glyphs) glyph.swidth.clear();
      font.glyphs.reserve(glyphs);
      fonts[i] = PatternFont{};
      continue;
    }
    font.glyphs.reserve(glyphs);
    if (!isFont) {
      font.glyphs.push_back(GridGlyph(p, codes[i], font.size));
      continue;
    }
    // Each glyph's rows go once it is in the font: one copy of the glyphs at a time.
    for (PatternGlyph& glyph : fonts[i].glyphs) {
      if (SameSquare(glyph, fonts[i].size, font.size)) {
        glyph.swidth.clear();
        font.glyphs.push_back(std::move(glyph));
        continue;
      }
      BlankGrid(p.editor, 1);
      UseSize(p.editor, fonts[i].size);
      for (int r = 0; r < glyph.dots.side; ++r)
        for (int c = 0; c < glyph.dots.side; ++c)
          if (DotAt(glyph.dots, r, c)) GridRow(p.editor, 1, r + 1)[static_cast<size_t>(c)] = '#';
      font.glyphs.push_back(GridGlyph(p, glyph.code, font.size));
      KeepNameAndWidth(glyph, fonts[i].size, font.glyphs.back(), font.size);
      std::vector<uint8_t>().swap(glyph.dots.bits);
    }
    fonts[i] = PatternFont{};
  }
  const bool trueType = options.install || NeedsTrueType(format);
  if (trueType) LeaveOutNoncharacters(font, options.output, warnings);
  const std::string refusal = trueType ? TrueTypeProblem(font) : "";
  if (!refusal.empty()) return error = options.output + ": " + refusal, false;
  const auto byCode = [](const PatternGlyph& a, const PatternGlyph& b) { return a.code < b.code; };
  if (!std::is_sorted(font.glyphs.begin(), font.glyphs.end(), byCode)) std::sort(font.glyphs.begin(), font.glyphs.end(), byCode);
  std::vector<std::pair<std::string, std::string>> files;
  std::string ttf;
  const std::string family = font.family;
  if (warnings) TellUnread(font, options.output, format, *warnings);
  std::vector<char32_t> fontCodes;
  for (const PatternGlyph& glyph : font.glyphs) fontCodes.push_back(glyph.code);
  if (!FontFiles(p, std::move(font), options, format, files, ttf, error)) return false;
  // Every output is written beside itself first and replaced with the rest
  // once the installed copy is in: all of them or none.
  StagedFiles staged;
  std::string failed, why;
  // An installed font's characters that another installed font already has.
  const auto tellClaimed = [&] {
    if (options.install && warnings)
      for (std::string& warning : ClaimWarnings(p.services, fontCodes, family)) warnings->push_back(std::move(warning));
  };
  // A folder output that is new is written beside itself and renamed in.
  const std::string folder = FolderName(options.output);
  if ((IsImagesFolderName(options.output) || IsBundleFolderName(options.output)) && !std::filesystem::exists(folder)) {
    if (!WriteNewFolder(folder, files, failed, why)) return error = CannotWrite(failed, why), false;
    if (options.install && !InstallFont(p, family, ttf, report, error)) {
      std::error_code code;
      std::filesystem::remove_all(folder, code);
      return false;
    }
    tellClaimed();
    return true;
  }
  std::vector<std::string> made;
  if (!MakeFolders(options.output, files, made, failed, why)) return error = CannotWrite(failed, why), false;
  if (!StageFiles(files, staged, failed, why)) return RemoveFolders(made), error = CannotWrite(failed, why), false;
  if (options.install && !InstallFont(p, family, ttf, report, error)) return DiscardFiles(staged), RemoveFolders(made), false;
  if (!CommitFiles(staged, failed, why)) return error = CannotWrite(failed, why), false;
  tellClaimed();
  return true;
}

}  // namespace

bool IsImagesFolderName(const std::string& path) {
  return FormatOfName(FolderName(path)) == &FormatOf(FileFormat::Images);
}

bool IsBundleFolderName(const std::string& path) { return !path.empty() && path.back() == '/' && !IsImagesFolderName(path); }

std::string ConverterExtensions(ConverterOutput output) {
  std::vector<std::string> extensions;
  for (const FormatRow& format : FileFormats()) {
    if (format.output == ConverterOutput::None || (output != ConverterOutput::None && format.output != output)) continue;
    for (std::string_view extension : format.extensions)
      if (!extension.empty()) extensions.emplace_back(extension);
  }
  return ListText(extensions);
}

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
    if (!names.empty() || named || options.install || options.sameAsOnly) return "--uninstall takes the family's name alone";
    return {};
  }
  if (options.sameAsOnly && options.text.empty()) return "--same-as-only goes with --text: tesserka-convert FONT --text IN --same-as-only OUT";
  if (names.size() < 2) return "an input and an output file are needed";
  options.output = names.back();
  names.pop_back();
  options.inputs = names;
  if (!options.text.empty()) {
    if (options.inputs.size() != 1 || !IsFontFileName(options.inputs[0]))
      return "--text IN takes one font (.bdf or .hex) and OUT: tesserka-convert FONT --text IN OUT";
    if (options.install) return "--install is for fonts, not --text";
    if (options.size != 0) return "--size is for fonts, not --text";
    return {};
  }
  const FormatRow* format = OutputFormatOf(options.output);
  if (format == nullptr)
    return options.output + ": unknown output format (" + ConverterExtensions(ConverterOutput::None) + ")";
  const std::string fonts = ConverterExtensions(ConverterOutput::Font);
  if (!IsFont(format) && options.inputs.size() > 1) return options.output + ": many inputs make a font only (" + fonts + ")";
  if (!IsFont(format) && named) return "--name is for fonts (" + fonts + ") only";
  if (!IsFont(format) && options.install) return "--install is for fonts (" + fonts + ") only";
  return {};
}

bool Convert(Program& p, const ConvertOptions& options, std::string& error, std::string& report,
             std::vector<std::string>* warnings) {
  if (options.uninstalling) {
    std::string path;
    if (!UninstallTrueType(p.services, options.uninstall, path, error)) return false;
    report = "removed " + path + "\n";
    return true;
  }
  p.editor.Thickness = static_cast<float>(options.thickness);
  SetThicknessWeights(p.editor);
  if (!options.text.empty()) return ConvertText(p, options, error, warnings);
  const FormatRow* format = OutputFormatOf(options.output);
  if (format == nullptr)
    return error = options.output + ": unknown output format (" + ConverterExtensions(ConverterOutput::None) + ")", false;
  return IsFont(format) ? ConvertFont(p, options, *format, error, report, warnings)
                        : ConvertOne(p, options, *format, error);
}
