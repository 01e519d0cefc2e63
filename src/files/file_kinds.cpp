#include "files/file_kinds.h"

#include <vector>

#include "files/text_file.h"

namespace {

bool WritePatternText(Program& p, int grid, const std::string&, std::string& bytes) {
  return bytes = JoinTextLines(PatternTextLines(p.editor, grid)), true;
}

bool WriteXBitMap(Program& p, int grid, const std::string& name, std::string& bytes) {
  return bytes = JoinTextLines(XBitMapLines(p.editor, grid, XBitMapName(name))), true;
}

bool WriteSprite(Program& p, int grid, const std::string&, std::string& bytes) {
  return bytes = JoinTextLines(SpriteTextLines(p.editor, grid)), true;
}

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
};

constexpr bool InFormatOrder() {
  for (size_t i = 0; i < std::size(kFileFormats); ++i)
    if (static_cast<size_t>(kFileFormats[i].format) != i) return false;
  return true;
}
static_assert(InFormatOrder(), "kFileFormats holds one row per FileFormat, in its order");

// The extension of the name without its folders, in lower case: "" when the
// name has no ".".
std::string ExtensionOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = path.substr(dot);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return extension;
}

bool HasExtension(const FormatRow& row, const std::string& extension) {
  for (std::string_view e : row.extensions)
    if (!e.empty() && e == extension) return true;
  return false;
}

}  // namespace

std::span<const FormatRow> FileFormats() { return kFileFormats; }

const FormatRow& FormatOf(FileFormat format) { return kFileFormats[static_cast<size_t>(format)]; }

const FormatRow* FormatOfName(const std::string& path) {
  const std::string extension = ExtensionOf(path);
  if (extension.empty()) return nullptr;
  for (const FormatRow& row : kFileFormats)
    if (HasExtension(row, extension)) return &row;
  return nullptr;
}

bool HasExtensionOf(const std::string& path, FileFormat format) {
  const FormatRow* row = FormatOfName(path);
  return row != nullptr && row->format == format;
}

const FormatRow* SavedFormat(FileAction action, const std::string& name) {
  const FormatRow* own = nullptr;
  for (const FormatRow& row : kFileFormats) {
    if (row.save != action || action == FileAction::Cancel) continue;
    if (!row.savedByName) {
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
  return row != nullptr && row->opened;
}
