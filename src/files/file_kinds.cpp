/*
 * Holds the constant table of file formats and answers questions about a format, a file name or a
 * save action by searching it. A name loses its folders and upper case, is compared with the
 * extensions of the rows, and the longest match picks the row; the yes-or-no tests on names build
 * on that one look-up. The pattern writers are reached through the table's function pointers.
 * Nothing here changes after compilation, so the rows handed out stay valid for the whole run.
 */
#include "files/file_kinds.h"

#include <algorithm>
#include <vector>

#include "files/text_file.h"

namespace {

// The comma expression fills bytes first and then yields true, so this writer never reports
// failure. The unnamed parameter only fits the PatternWriter signature.
bool WritePatternText(Program& p, int grid, const std::string&, std::string& bytes) {
  return bytes = JoinTextLines(PatternTextLines(p.editor, grid)), true;
}

bool WriteXBitMap(Program& p, int grid, const std::string& name, std::string& bytes) {
  return bytes = JoinTextLines(XBitMapLines(p.editor, grid, XBitMapName(name))), true;
}

bool WriteSprite(Program& p, int grid, const std::string&, std::string& bytes) {
  return bytes = JoinTextLines(SpriteTextLines(p.editor, grid)), true;
}

// Unlike the text writers this one can return false, passing on the result of PngPatternBytes.
bool WritePng(Program& p, int grid, const std::string&, std::string& bytes) {
  return PngPatternBytes(p.services.png, p.editor, grid, bytes);
}

using enum FileFormat;
using enum FileAction;
constexpr ConverterOutput kPattern = ConverterOutput::Pattern, kFont = ConverterOutput::Font;

// The rows in FileFormat's order, which is also the order the converter's
// usage, its messages and the README list them in. The dialog draws the
// save buttons in this order, before Load, Merge and Cancel.
constexpr FormatRow kFileFormats[] = {
    {PatternText, "pattern text", {".pat", ".txt"}, true, false, SavePattern, false, {18, 5, "Save Pattern"},
     WritePatternText, kPattern, {}, 0, 0, "pattern text"},
    {XBitMap, "X BitMap", {".xbm"}, true, false, SaveXBitMap, false, {18, 20, "Save XBitMap"}, WriteXBitMap,
     kPattern, {}, 0, 0, "X BitMap"},
    {Sprite, "sprite.sty picture", {".sty"}, false, false, SaveSprite, false, {20, 5, "4 sprite.sty"}, WriteSprite,
     kPattern, {}, 0, 0, "sprite.sty picture"},
    {Png, "PNG", {".png"}, true, false, SavePattern, true, {}, WritePng, kPattern, {}, 0, 0, "PNG"},
    {TrueType, "TrueType", {".ttf"}, false, false, Cancel, false, {}, nullptr, kFont, {}, 0, 0, "TrueType"},
    {Woff2, "WOFF2", {".woff2"}, false, false, Cancel, false, {}, nullptr, kFont, {}, 0, 0, "WOFF2"},
    {Css, "web font", {".css"}, false, false, Cancel, false, {}, nullptr, kFont, {TrueType, Woff2}, 2, 0,
     "a web font (the CSS with the .woff2 and .ttf of the same name beside it)"},
    {Html, "specimen page", {".html"}, false, false, Cancel, false, {}, nullptr, kFont, {TrueType, Woff2, Css}, 3, 0,
     "its specimen page (with the CSS and fonts)"},
    {Bdf, "X11 BDF", {".bdf"}, false, true, Cancel, false, {}, nullptr, kFont, {}, 0, 0, "X11 BDF"},
    {Hex, "GNU Unifont hex", {".hex"}, false, true, Cancel, false, {}, nullptr, kFont, {}, 0, 16,
     "GNU Unifont hex (16 x 16 only)"},
    {MozcDictionary, "Mozc dictionary", {".mozc.txt"}, false, false, Cancel, false, {}, nullptr, kFont, {}, 0, 0,
     "Mozc's user dictionary"},
    {SkkDictionary, "SKK dictionary", {".skk"}, false, false, Cancel, false, {}, nullptr, kFont, {}, 0, 0,
     "an SKK dictionary"},
    {AnthyDictionary, "Anthy dictionary", {".anthy"}, false, false, Cancel, false, {}, nullptr, kFont, {}, 0, 0,
     "Anthy's private dictionary"},
    {Catalog, "catalog", {".csv"}, false, false, Cancel, false, {}, nullptr, kFont, {}, 0, 0,
     "a catalog of the characters"},
    {Images, "images", {"-images"}, false, false, Cancel, false, {}, nullptr, kFont, {}, 0, 0,
     "a folder of an SVG and a PNG per character"},
    {Bundle, "bundle", {".zip"}, false, false, Cancel, false, {}, nullptr, kFont, {}, 0, 0,
     "a bundle of all of them for another computer"},
};

// Checked at compile time because FormatOf uses the enum value as an index: two swapped rows would
// make it return the wrong format.
constexpr bool InFormatOrder() {
  for (size_t i = 0; i < std::size(kFileFormats); ++i)
    if (static_cast<size_t>(kFileFormats[i].format) != i) return false;
  return true;
}
static_assert(InFormatOrder(), "kFileFormats holds one row per FileFormat, in its order");

// The name without its folders, in lower case.
std::string LowerBaseName(const std::string& path) {
  // "Out/A.MOZC.TXT" becomes "a.mozc.txt"; a path ending in a slash gives an empty name, which
  // matches no extension.
  const size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only ASCII letters change, whatever the locale, so the bytes of UTF-8 characters stay as they
  // are.
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return name;
}

// The length of the row's longest extension that the name ends with, 0 for none.
size_t MatchOf(const FormatRow& row, const std::string& name) {
  size_t longest = 0;
  // Unused extension slots are empty and skipped. The size test must precede compare: for a
  // shorter name the subtraction would wrap around and compare would throw.
  for (std::string_view e : row.extensions)
    if (!e.empty() && name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
      longest = std::max(longest, e.size());
  return longest;
}

}  // namespace

std::span<const FormatRow> FileFormats() { return kFileFormats; }

// There is no range check, so format must be one of the enumerators.
const FormatRow& FormatOf(FileFormat format) { return kFileFormats[static_cast<size_t>(format)]; }

const FormatRow* FormatOfName(const std::string& path) {
  const std::string name = LowerBaseName(path);
  const FormatRow* found = nullptr;
  size_t longest = 0;
  // Strictly greater, so a row without a match (0) is never taken and a tie keeps the earlier row.
  // For "a.mozc.txt" pattern text matches 4 characters first, then Mozc's row replaces it with 9.
  for (const FormatRow& row : kFileFormats)
    if (const size_t match = MatchOf(row, name); match > longest) found = &row, longest = match;
  return found;
}

// Compares with the winning row, so "a.mozc.txt" is not pattern text although it ends in ".txt".
bool HasExtensionOf(const std::string& path, FileFormat format) {
  const FormatRow* row = FormatOfName(path);
  return row != nullptr && row->format == format;
}

const FormatRow* SavedFormat(FileAction action, const std::string& name) {
  const FormatRow* own = nullptr;
  for (const FormatRow& row : kFileFormats) {
    // Cancel marks rows that no save writes, so it must be ruled out as an action or it would
    // match them.
    if (row.save != action || action == FileAction::Cancel) continue;
    if (!row.savedByName) {
      // Remembered rather than returned, since a later row may claim the name: SavePattern meets
      // pattern text first, yet "a.png" must still reach the PNG row. With "a.xbm" it stays
      // pattern text.
      own = &row;
    } else if (HasExtensionOf(name, row.format)) {
      return &row;
    }
  }
  return own;
}

std::string ListText(std::span<const std::string> items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    // For three items, i = 1 adds a comma and i = 2 adds " or "; two items get only " or ", and an
    // empty list gives an empty text.
    if (i > 0) text += i + 1 == items.size() ? " or " : ", ";
    text += items[i];
  }
  return text;
}

std::string LoadedFormatNames() {
  std::vector<std::string> names;
  for (const FormatRow& format : kFileFormats)
    if (format.loaded) names.emplace_back(format.name);
  return ListText(names);
}

bool IsHexFontName(const std::string& path) { return HasExtensionOf(path, FileFormat::Hex); }

bool IsFontFileName(const std::string& path) {
  const FormatRow* row = FormatOfName(path);
  // The null test covers names of no known format; "a.ttf" is known but not marked opened, so it
  // gives false too.
  return row != nullptr && row->opened;
}
