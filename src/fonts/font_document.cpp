#include "fonts/font_document.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "editor/code_points.h"
#include "files/file_save.h"
#include "files/file_stamp.h"
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "fonts/character_record.h"
#include "fonts/code_sets.h"
#include "fonts/family_name.h"
#include "fonts/font_exports.h"
#include "fonts/font_formats.h"
#include "fonts/font_install.h"
#include "fonts/font_reader.h"
#include "fonts/font_writer.h"
#include "fonts/glyph_images.h"
#include "fonts/glyph_dots.h"
#include "fonts/truetype_writer.h"
#include "fonts/web_font.h"

namespace {

// Larger files are refused rather than read: a whole Private Use Area of
// 64 x 64 glyphs is about 7 MB of BDF.
constexpr uintmax_t kLargestFontFile = 64u << 20;

// The document's family, as the converter names a font: its own name (the
// BDF's FAMILY_NAME) made valid, else the file's stem made valid, else
// "gaiji".
std::string DocumentFamily(const std::string& own, const std::string& path) {
  const std::string family = FamilyOfFont(own, std::filesystem::path(path).stem().string());
  return FamilyNameProblem(family).empty() ? family : "gaiji";
}


// The line end the file uses: its first line's, LF, CR LF or CR alone.
std::string LineEndOf(const std::string& text) {
  const size_t end = text.find_first_of("\r\n");
  if (end == std::string::npos || text[end] == '\n') return "\n";
  return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}

std::string WithLineEnd(const std::string& lfText, const std::string& lineEnd) {
  if (lineEnd == "\n") return lfText;
  std::string out;
  for (char c : lfText) out += c == '\n' ? lineEnd : std::string(1, c);
  return out;
}

// Where the line holding position at starts.
size_t LineStart(const std::string& text, size_t at) {
  const size_t before = at == 0 ? std::string::npos : text.find_last_of("\r\n", at - 1);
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

// One replacement of bytes in a text, kept so that it can be taken back.
struct TextEdit {
  size_t at = 0, inserted = 0;
  std::string removed;
};

TextEdit ReplaceBytes(std::string& text, size_t at, size_t length, std::string_view bytes) {
  TextEdit edit{at, bytes.size(), text.substr(at, length)};
  text.replace(at, length, bytes);
  return edit;
}

void TakeBack(std::string& text, const TextEdit& edit) { text.replace(edit.at, edit.inserted, edit.removed); }

// Changes the number of the header's "CHARS n" line by delta; a line whose
// number does not read stays as it is (no edit).
std::optional<TextEdit> ChangeCharsCount(std::string& text, int delta) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    const size_t word = text.find_first_not_of(" \t", at);
    if (word < end && text.compare(word, 9, "STARTCHAR") == 0) return std::nullopt;
    if (word < end && text.compare(word, 5, "CHARS") == 0 && word + 5 < end &&
        (text[word + 5] == ' ' || text[word + 5] == '\t')) {
      const size_t first = text.find_first_not_of(" \t", word + 5);
      size_t last = first;
      while (last < end && std::isdigit(static_cast<unsigned char>(text[last]))) ++last;
      if (first >= end || last == first) return std::nullopt;
      const long count = std::stol(text.substr(first, last - first)) + delta;
      return ReplaceBytes(text, first, last - first, std::to_string(std::max(0L, count)));
    }
    at = end + 1;
  }
  return std::nullopt;
}

// The text of the file with one glyph's block or line put in, replaced or
// taken out; bytes outside it stay as they are.
struct Splice {
  size_t start = 0, end = 0;  // the bytes replaced
  std::string bytes;          // what replaces them
  int countChange = 0;        // glyphs added (1) or removed (-1)
};

// A splice made in the font's text itself (a 64 MB font is not copied for
// one glyph), with what takes it back: the edits, the glyph block's new
// place, and how the bytes before it moved.
struct SplicedFile {
  std::vector<TextEdit> edits;  // in the order made
  size_t blockStart = 0, blockEnd = 0;
  size_t lineEndAdded = 0;  // bytes of a line end put after a hex file's last line, before the block
  std::ptrdiff_t headerShift = 0;
};
SplicedFile SpliceText(std::string& text, bool hex, const Splice& s) {
  SplicedFile out;
  std::string bytes = s.bytes;
  // A hex file whose last line has no line end gets one before a new last line.
  if (s.start == text.size() && !text.empty() && text.back() != '\n' && text.back() != '\r') {
    const std::string lineEnd = LineEndOf(text);
    bytes.insert(0, lineEnd);
    out.lineEndAdded = lineEnd.size();
  }
  out.edits.push_back(ReplaceBytes(text, s.start, s.end - s.start, bytes));
  if (!hex && s.countChange != 0)
    if (std::optional<TextEdit> count = ChangeCharsCount(text, s.countChange)) {
      out.headerShift = static_cast<std::ptrdiff_t>(count->inserted) - static_cast<std::ptrdiff_t>(count->removed.size());
      out.edits.push_back(std::move(*count));
    }
  out.blockStart = static_cast<size_t>(static_cast<std::ptrdiff_t>(s.start + out.lineEndAdded) + out.headerShift);
  out.blockEnd = out.blockStart + s.bytes.size();
  return out;
}

// The text as it was before the splice.
void TakeBackSplice(std::string& text, const SplicedFile& file) {
  for (auto edit = file.edits.rbegin(); edit != file.edits.rend(); ++edit) TakeBack(text, *edit);
}

size_t GlyphIndex(const OpenFont& f, char32_t code) {
  const auto at = std::lower_bound(f.font.glyphs.begin(), f.font.glyphs.end(), code,
                                   [](const PatternGlyph& g, char32_t c) { return g.code < c; });
  return static_cast<size_t>(at - f.font.glyphs.begin());
}

// The comment lines of an old glyph block that are not its record, each
// ending in LF: those before its BBX line, those between it and BITMAP, and
// those among the BITMAP rows.
struct BlockComments {
  std::string beforeBox, afterBox, inBitmap;
};
BlockComments ForeignComments(std::string_view block) {
  BlockComments kept;
  bool boxSeen = false, bitmapSeen = false;
  for (size_t at = 0; at < block.size();) {
    const size_t next = std::min(block.find('\n', at), block.size() - 1) + 1;
    std::string_view line = block.substr(at, next - at);
    at = next;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    const size_t word = std::min(line.find_first_not_of(" \t"), line.size());
    const std::string_view key = line.substr(word, line.find_first_of(" \t", word) - word);
    boxSeen = boxSeen || key == "BBX";
    bitmapSeen = bitmapSeen || key == "BITMAP";
    CharacterRecord record;
    if (key != "COMMENT" || (boxSeen && !bitmapSeen && ReadRecordComment(line.substr(word + 7), record))) continue;
    (bitmapSeen ? kept.inBitmap : boxSeen ? kept.afterBox : kept.beforeBox) += std::string(line) + "\n";
  }
  return kept;
}

// The new block of a glyph with the old block's own comments put back where
// they stood: after the STARTCHAR line, before BITMAP (after the record),
// before ENDCHAR.
std::string WithForeignComments(std::string block, const BlockComments& kept) {
  if (!kept.inBitmap.empty()) block.insert(block.rfind("ENDCHAR\n"), kept.inBitmap);
  if (!kept.afterBox.empty()) block.insert(block.find("\nBITMAP\n") + 1, kept.afterBox);
  if (!kept.beforeBox.empty()) block.insert(block.find('\n') + 1, kept.beforeBox);
  return block;
}

// The splice that writes the glyph into the file: over its old block, or
// as a new block before the glyph of the next higher code point (at the end
// when there is none).
Splice GlyphSplice(const OpenFont& f, const PatternGlyph& glyph) {
  const std::string lineEnd = LineEndOf(f.text);
  Splice s;
  const size_t k = GlyphIndex(f, glyph.code);
  const bool replaced = k < f.font.glyphs.size() && f.font.glyphs[k].code == glyph.code;
  std::string block = f.hex ? "" : BdfGlyphText(glyph, f.font);
  // The old block's own comments (another program's notes) stay with the glyph.
  if (replaced && !f.hex)
    block = WithForeignComments(std::move(block), ForeignComments(std::string_view(f.text).substr(
                                                      f.spans[k].start, f.spans[k].end - f.spans[k].start)));
  s.bytes = f.hex ? HexGlyphLine(glyph, f.font.size) + lineEnd : WithLineEnd(block, lineEnd);
  if (replaced) {
    s.start = f.spans[k].start;
    s.end = f.spans[k].end;
  } else {
    s.start = s.end = k < f.font.glyphs.size() ? f.spans[k].start : f.hex ? f.text.size() : EndFontLine(f.text);
    s.countChange = 1;
  }
  return s;
}

bool Exists(const std::string& path) { return InspectFile(path).kind == FileKind::Regular; }

// The files that follow the font and exist: the TrueType, WOFF2 and CSS
// beside it (same stem), and the copy installed for the user's programs;
// "" for each that is not there.
struct ExportTargets {
  std::string ttf, woff2, css, installed;
  std::string family;  // the family the exports were made with, which they keep
  std::string folder;  // the installed copy's
  std::string stem;    // the file names' stem, which the CSS names
  std::vector<std::pair<std::string, FileFormat>> lists;  // the dictionaries, catalog and specimen beside the font
  std::string images;  // the images folder beside the font (STEM-images)
  bool trueType() const { return !ttf.empty() || !woff2.empty() || !installed.empty(); }
  bool any() const { return trueType() || !css.empty() || !lists.empty() || !images.empty(); }
};

// The family the exports beside the font were made with (tesserka-convert
// --name, or another family than the font's own), read back from the
// TrueType, else from the CSS; the font's family when neither names a valid
// one. Every later save keeps it, and refreshes that family's installed copy.
std::string ExportedFamily(const ExportTargets& t, const std::string& family) {
  std::string kept;
  if (!t.ttf.empty()) kept = TrueTypeFamilyOfFile(t.ttf);
  if (kept.empty() && !t.css.empty()) {
    std::string css;
    if (ReadFileBytes(t.css, 1u << 20, css)) kept = FontFaceFamily(css);
  }
  return !kept.empty() && FamilyNameProblem(kept).empty() ? kept : family;
}

ExportTargets TargetsOf(const std::string& path, const std::string& family) {
  const std::filesystem::path stem = std::filesystem::path(path).replace_extension();
  ExportTargets t;
  const auto beside = [&](const char* extension) {
    const std::string name = stem.string() + extension;
    return Exists(name) ? name : "";
  };
  t.ttf = beside(".ttf");
  t.woff2 = beside(".woff2");
  t.css = beside(".css");
  for (FileFormat list : {FileFormat::MozcDictionary, FileFormat::SkkDictionary, FileFormat::AnthyDictionary,
                          FileFormat::Catalog})
    if (std::string name = beside(std::string(FormatOf(list).extensions[0]).c_str()); !name.empty())
      t.lists.emplace_back(std::move(name), list);
  if (const std::filesystem::path images = stem.string() + "-images"; std::filesystem::is_directory(images))
    t.images = images.string();
  t.family = ExportedFamily(t, family);
  // A page of the stem's name is refreshed only when it is the family's
  // specimen (a text page made with --text keeps its own).
  if (std::string page = beside(".html"); !page.empty()) {
    std::string text;
    if (ReadFileBytes(page, kLargestFontFile, text) && IsSpecimenOf(text, t.family))
      t.lists.emplace_back(std::move(page), FileFormat::Html);
  }
  t.folder = UserFontFolder();
  const std::string installed = InstalledFontPath(t.folder, t.family);
  if (!t.folder.empty() && Exists(installed)) t.installed = installed;
  t.stem = stem.filename().string();
  return t;
}

// What the message line tells while the exports run, short enough to
// follow what the save did: "writing gaiji.ttf, .woff2, .css and the
// installed copy ...", the stem named once.
std::string ExportsDoing(const ExportTargets& t) {
  std::vector<std::string> names;
  std::vector<const std::string*> files = {&t.ttf, &t.woff2, &t.css};
  for (const auto& list : t.lists) files.push_back(&list.first);
  for (const std::string* name : files) {
    if (name->empty()) continue;
    const std::filesystem::path file(*name);
    names.push_back(names.empty() ? file.filename().string() : file.extension().string());
  }
  if (!t.images.empty()) names.push_back("the images");
  if (!t.installed.empty()) names.push_back("the installed copy");
  std::string text = "writing ";
  for (size_t k = 0; k < names.size(); ++k)
    text += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
  return text + " ...";
}

// What one save's exports need, handed to the work whole: the font file
// (read again there, so the document's text and glyphs are neither copied
// nor shared with the worker), and copies of the host's services.
struct ExportPlan {
  ExportTargets targets;
  // The font file, read again by the exports rather than copied at the save:
  // a 64 MB font's copy would cost the save more than its write. A newer
  // save's file read here instead is the newer save's exports, which that
  // save's job writes again anyway.
  std::string path;
  bool hex = false;
  std::function<bool(const std::string& ttf, std::string& woff2)> woff2;
  std::function<bool(const std::string& folder)> rescan;
  PngCodec png;
};

// The images folder's files that the font as saved changes: each glyph's
// SVG and PNG whose bytes differ from the file's (a save changes one
// character's, so the other thousands are not written again) into files,
// and the images of characters the font no longer has (names of a code
// point's hex digits and .svg or .png only) into stale; false with the
// reason when a PNG cannot be made.
bool ImagesToRefresh(const PngCodec& png, const PatternFont& font, const std::string& folder,
                     std::vector<std::pair<std::string, std::string>>& files, std::vector<std::string>& stale,
                     std::string& why) {
  std::vector<std::pair<std::string, std::string>> all;
  if (!GlyphImageFiles(png, font, folder, all, why)) return false;
  std::set<std::string> kept;
  for (auto& [name, bytes] : all) {
    kept.insert(std::filesystem::path(name).filename().string());
    std::string now;
    if (!ReadFileBytes(name, bytes.size() + 1, now) || now != bytes) files.emplace_back(std::move(name), std::move(bytes));
  }
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
    const std::string name = entry.path().filename().string();
    const std::string stemOf = entry.path().stem().string(), extension = entry.path().extension().string();
    const bool ours = (extension == ".svg" || extension == ".png") && stemOf.size() >= 4 && stemOf.size() <= 6 &&
                      stemOf.find_first_not_of("0123456789ABCDEF") == std::string::npos;
    if (ours && !kept.count(name) && entry.is_regular_file(code)) stale.push_back(entry.path().string());
  }
  return true;
}

// Makes the exports of the plan and writes the TrueType, the WOFF2 and the
// CSS all or none (each made first, then all replaced in one go), then the
// installed copy; stops early, true, once a newer save supersedes it.
bool RunExports(const ExportPlan& plan, const std::atomic<bool>& superseded, std::string& error) {
  const ExportTargets& t = plan.targets;
  PatternFont font;
  std::string text, why;
  if (!ReadFileBytes(plan.path, kLargestFontFile, text))
    return error = ": saved, but it cannot be read again for its exports!", false;
  if (!(plan.hex ? ReadHexFont(text, font, why) : ReadBdfFont(text, font, nullptr, why)))
    return error = ": saved, but it does not read for its exports (" + why + ")!", false;
  text = {};
  font.family = plan.targets.family;
  const std::string css = t.css.empty() ? "" : FontFaceCss(font, t.stem);
  std::vector<std::string> lists;
  for (const auto& [name, list] : t.lists) lists.push_back(FontCodeOf(list)->text(font, t.stem));
  std::vector<std::pair<std::string, std::string>> images;
  std::vector<std::string> staleImages;
  if (!t.images.empty() && !ImagesToRefresh(plan.png, font, t.images, images, staleImages, why))
    return error = ": saved, but its images cannot be made (" + why + "), no export written!", false;
  // The dots go as the outlines are made: the two are not held at once.
  const std::string problem = t.trueType() ? TrueTypeProblem(font) : "";
  if (!problem.empty()) return error = ": saved, but its TrueType cannot be made (" + problem + ")!", false;
  // The WOFF2 is made from a TrueType of its own whose contours start where
  // the WOFF2's transform packs them smaller, as the converter makes it.
  const bool woff2Alone = !t.woff2.empty() && t.ttf.empty() && t.installed.empty();
  const std::string forWoff2 = !t.woff2.empty() && !woff2Alone ? TrueTypeFont(font, ContourStart::AtLeft) : "";
  const std::string ttf =
      t.trueType() ? TakeTrueTypeFont(std::move(font), woff2Alone ? ContourStart::AtLeft : ContourStart::InLine) : "";
  if (superseded) return true;
  std::string woff2;
  if (!t.woff2.empty() && (!plan.woff2 || !plan.woff2(woff2Alone ? ttf : forWoff2, woff2)))
    return error = ": saved, but " + t.woff2 + " cannot be made (the WOFF2 encoder refused the font), no export written!",
           false;
  std::vector<std::pair<std::string, std::string>> files;
  if (!t.ttf.empty()) files.emplace_back(t.ttf, ttf);
  if (!t.woff2.empty()) files.emplace_back(t.woff2, std::move(woff2));
  if (!t.css.empty()) files.emplace_back(t.css, css);
  for (size_t k = 0; k < t.lists.size(); ++k) files.emplace_back(t.lists[k].first, std::move(lists[k]));
  for (auto& image : images) files.push_back(std::move(image));
  if (superseded) return true;
  std::string failed;
  if (!WriteFilesAllOrNone(files, failed, why))
    return error = ": saved, but " + failed + ": " + why + ", no export written!", false;
  for (const auto& file : files) DropCachedFile(file.first);
  for (const std::string& name : staleImages) {
    std::error_code code;
    std::filesystem::remove(name, code);
  }
  std::string installed;
  if (!t.installed.empty() && !superseded) {
    if (!InstallTrueTypeInto(t.folder, plan.rescan, t.family, ttf, installed, why))
      return error = ": saved, but the installed copy was not refreshed (" + why + ")!", false;
    DropCachedFile(installed);
  }
  return true;
}

// What stops a save before any file is written: an export that cannot be
// made here or cannot hold the font (code, when not 0, the character the
// save puts in).
bool ExportsCanBeMade(const HostServices& services, const ExportTargets& t, size_t glyphs, char32_t code,
                      std::string& error) {
  if (t.trueType() && glyphs > kMaxTrueTypeGlyphs)
    return error = ": its TrueType cannot hold so many characters, nothing written!", false;
  if (t.trueType() && IsNoncharacter(code))
    return error = ": " + CodePointName(code) + " is a noncharacter, which its TrueType cannot map, nothing written!",
           false;
  if (!t.woff2.empty() && !HasWoff2(services))
    return error = ": " + t.woff2 + " cannot be made here (no WOFF2 compressor), nothing written!", false;
  return true;
}

// Writes the font's file; false with the reason, as "gaiji.bdf:
// Permission denied" reads.
bool WriteFontBytes(const std::string& path, const std::string& text, std::string& error) {
  std::string why;
  if (SaveFileBytes(path, text, why)) return true;
  error = ": " + why;
  return false;
}

// Where a write's exports go: the host's services that make them and the
// record of the jobs that run them.
struct FontServices {
  HostServices& services;
  FontExports& exports;
};

// Starts the exports of the font as just written: on the host's worker,
// or now where it has none (false then with the first failure's reason).
bool StartExports(const FontServices& to, const OpenFont& f, ExportTargets targets, std::string& error) {
  if (!targets.any()) return true;
  std::string doing = ExportsDoing(targets);
  auto plan = std::make_shared<const ExportPlan>(
      ExportPlan{std::move(targets), f.path, f.hex, to.services.woff2, to.services.rescanFonts, to.services.png});
  return StartExport(to.exports, to.services, f.path, std::move(doing),
                     [plan](const std::atomic<bool>& superseded, std::string& why) {
                       return RunExports(*plan, superseded, why);
                     },
                     error);
}

// Writes the whole text as the font's file (a new font's first save) and
// reads it back into the record, then starts the exports; false with the
// reason and, unless the reason says it was saved, the record and every
// file as they were.
bool WriteWholeFont(const FontServices& to, OpenFont& f, const std::string& text, std::string& error) {
  OpenFont written;
  written.text = text;
  std::string why;
  const bool read = f.hex ? ReadHexFont(text, written.font, why, &written.spans)
                          : ReadBdfFont(text, written.font, &written.spans, why);
  if (!read) return error = ": the font would not read back (" + why + "), nothing written!", false;
  const ExportTargets targets = TargetsOf(f.path, f.font.family);
  if (!ExportsCanBeMade(to.services, targets, written.font.glyphs.size(), f.code, error)) return false;
  if (!WriteFontBytes(f.path, text, error)) return false;
  f.stamp = StampOfBytes(f.path, text);
  written.font.family = f.font.family;
  f.font = std::move(written.font);
  f.spans = std::move(written.spans);
  f.text = std::move(written.text);
  f.isNew = false;
  ++f.revision;
  return StartExports(to, f, targets, error);
}

// Writes the splice into the font's file, then starts the exports: glyph
// k of the font is replaced by glyph, glyph is put in as glyph k, or glyph
// k is taken out (glyph null). The splice is made in the record's text
// itself and taken back when the save fails. What was written is read back:
// the glyph's block alone, which must read as the glyph saved; the rest of
// the file is the bytes already read, moved, so the record comes out as a
// whole reading of the file would make it without reading the whole font.
// False with the reason and, unless the reason says it was saved, the
// record and every file as they were.
bool WriteSplice(const FontServices& to, OpenFont& f, const Splice& s, size_t k, const PatternGlyph* glyph, std::string& error) {
  const SplicedFile file = SpliceText(f.text, f.hex, s);
  const auto fail = [&] { return TakeBackSplice(f.text, file), false; };
  if (glyph) {
    PatternGlyph read;
    std::string why;
    const std::string_view block = std::string_view(f.text).substr(file.blockStart, file.blockEnd - file.blockStart);
    if (!(f.hex ? ReadHexGlyph(block, read, why)
                : ReadBdfGlyph(block, f.font.size, read, why, f.font.descent, f.font.codeSet)))
      return error = ": the font would not read back (" + why + "), nothing written!", fail();
    if (read.code != glyph->code || read.dots != glyph->dots || read.advance != glyph->advance ||
        read.record != glyph->record)
      return error = ": the font would not read back (its glyph of " + CodePointName(glyph->code) +
                     " reads otherwise), nothing written!", fail();
  }
  const size_t glyphs = static_cast<size_t>(static_cast<std::ptrdiff_t>(f.font.glyphs.size()) + s.countChange);
  const ExportTargets targets = TargetsOf(f.path, f.font.family);
  if (!ExportsCanBeMade(to.services, targets, glyphs, glyph ? glyph->code : 0, error)) return fail();
  if (!WriteFontBytes(f.path, f.text, error)) return fail();
  f.stamp = StampOfBytes(f.path, f.text);
  const auto at = static_cast<std::ptrdiff_t>(k);
  if (!glyph) {
    f.font.glyphs.erase(f.font.glyphs.begin() + at);
    f.spans.erase(f.spans.begin() + at);
  }
  // The other blocks move with the bytes before them: those before the
  // splice by the CHARS line's change, those after it by the splice's too.
  const std::ptrdiff_t before = file.headerShift,
                       after = before + static_cast<std::ptrdiff_t>(file.lineEndAdded + s.bytes.size()) -
                               static_cast<std::ptrdiff_t>(s.end - s.start);
  const auto move = [](size_t position, std::ptrdiff_t by) {
    return static_cast<size_t>(static_cast<std::ptrdiff_t>(position) + by);
  };
  for (GlyphSpan& span : f.spans) {
    span.start = move(span.start, span.start < s.start ? before : after);
    // A hex file's last line takes the line end put after it.
    span.end = span.end <= s.start ? move(span.end, before) + (span.end == s.start ? file.lineEndAdded : 0)
                                   : move(span.end, after);
  }
  const GlyphSpan block{file.blockStart, file.blockEnd};
  if (glyph && s.countChange == 0) {
    f.font.glyphs[k] = *glyph;
    f.spans[k] = block;
  } else if (glyph) {
    f.font.glyphs.insert(f.font.glyphs.begin() + at, *glyph);
    f.spans.insert(f.spans.begin() + at, block);
  }
  ++f.revision;
  return StartExports(to, f, targets, error);
}

}  // namespace

std::string FontFileName(const OpenFont& font) {
  const size_t slash = font.path.find_last_of('/');
  return slash == std::string::npos ? font.path : font.path.substr(slash + 1);
}

bool ReadFontFile(const std::string& path, int meshSize, OpenFont& font, std::string& error) {
  OpenFont f;
  f.open = true;
  f.path = path;
  f.hex = IsHexFontName(path);
  const FileInfo file = InspectFile(path);
  if (file.kind == FileKind::Directory || file.kind == FileKind::Unreachable) {
    error = " cannot be read!";
    return false;
  }
  if (file.kind == FileKind::Absent && !f.hex) {
    f.isNew = true;
    f.font.size = meshSize;
    f.font.family = DocumentFamily("", path);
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
  if (!ReadStampedFile(path, kLargestFontFile, f.text, f.stamp)) {
    error = " cannot be read!";
    return false;
  }
  std::string why;
  const bool read = f.hex ? ReadHexFont(f.text, f.font, why, &f.spans) : ReadBdfFont(f.text, f.font, &f.spans, why);
  if (!read) {
    error = ": " + why;
    return false;
  }
  f.font.family = DocumentFamily(f.font.family, path);
  font = std::move(f);
  return true;
}

FileChange FontFileChange(const OpenFont& font) { return FileChangeSince(font.path, font.stamp); }

bool ReloadFontFile(OpenFont& font, int meshSize, std::string& error) {
  OpenFont read;
  if (!ReadFontFile(font.path, meshSize, read, error)) return false;
  read.picked = font.picked;
  read.code = font.code;
  read.opening = font.opening;
  read.revision = font.revision + 1;
  font = std::move(read);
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

int FontSquare(const OpenFont& font, int meshSize) { return font.isNew ? meshSize : font.font.size; }

std::vector<std::string> CharacterRows(const OpenFont& font, int meshSize, char32_t code) {
  const PatternGlyph* glyph = GlyphOf(font, code);
  return RowsOfDots(glyph ? glyph->dots : BlankDots(FontSquare(font, meshSize)));
}

bool CharacterChanged(const OpenFont& font, const GridRows& grid, int meshSize) {
  if (!font.open || !font.picked) return false;
  const int n = FontSquare(font, meshSize);
  if (meshSize != n) return true;
  const PatternGlyph* glyph = GlyphOf(font, font.code);
  if (!font.hex && font.record != (glyph ? glyph->record : CharacterRecord{})) return true;
  return DotsOfRows(grid, n) != (glyph ? glyph->dots : BlankDots(n));
}

bool SaveCharacter(OpenFont& f, const GridRows& grid, int meshSize, HostServices& services, FontExports& exports,
                   std::string& error, std::string* note) {
  if (!f.open || !f.picked) {
    error = ": no character is picked (Ctrl+O shows the characters)!";
    return false;
  }
  const int n = FontSquare(f, meshSize);
  if (meshSize != n) {
    error = ": its characters are " + std::to_string(n) + " x " + std::to_string(n) + ", the mesh is " +
            std::to_string(meshSize) + "!";
    return false;
  }
  if (std::string why; !CanEncode(f.font, f.code, why)) return error = ": " + why + "!", false;
  std::string widened, why;
  const std::optional<CharacterRecord> record = f.hex ? CharacterRecord{} : RecordToSave(f.record, why);
  if (!record) return error = ": " + CodePointName(f.code) + " is not saved: its Same as: " + why + "!", false;
  f.record = *record;
  PatternGlyph glyph = SavedGlyph(f.font, f.hex, GlyphOf(f, f.code), f.code, DotsOfRows(grid, n), widened);
  if (!f.hex) glyph.record = f.record;
  if (note) *note = widened;
  const FontServices to{services, exports};
  if (f.isNew) {
    PatternFont font = f.font;
    font.size = n;
    font.glyphs = {glyph};
    return WriteWholeFont(to, f, BdfText(font), error);
  }
  return WriteSplice(to, f, GlyphSplice(f, glyph), GlyphIndex(f, glyph.code), &glyph, error);
}

bool DeleteCharacter(OpenFont& f, char32_t code, HostServices& services, FontExports& exports, std::string& error) {
  if (!GlyphOf(f, code)) {
    error = ": " + CodePointName(code) + " has no character to delete!";
    return false;
  }
  const size_t k = GlyphIndex(f, code);
  const GlyphSpan span = f.spans[k];
  return WriteSplice({services, exports}, f, {span.start, span.end, "", -1}, k, nullptr, error);
}
