#include "fonts/font_writer.h"

#include <cstdio>

#include "editor/code_points.h"
#include "files/pattern_files.h"

namespace {

// A row as hexadecimal bytes, the leftmost dot the top bit of the first byte,
// padded to whole bytes.
std::string RowHex(const std::string& row, int size) {
  std::string out;
  for (int k = 0; k < size; k += 8) {
    unsigned value = 0;
    for (int b = 0; b < 8; ++b)
      if (k + b < size && IsSetDot(row[static_cast<size_t>(k + b)])) value |= 0x80u >> b;
    char item[4];
    std::snprintf(item, sizeof item, "%02X", value);
    out += item;
  }
  return out;
}

void Line(std::string& out, const std::string& text) {
  out += text;
  out += '\n';
}

}  // namespace

bool IsFontFamilyName(const std::string& family) {
  if (family.empty()) return false;
  for (char c : family)
    if (c < ' ' || c > '~' || c == '-' || c == '?' || c == '*' || c == ',' || c == '"') return false;
  return true;
}

// A font of N x N cells at 72 dots an inch: N pixels are N points, so the
// point size is 10 N decipoints and every glyph's scalable width is 1000.
// The baseline sits the font's descent above the bottom: for this editor's
// own fonts an eighth of the height, as in the 16-dot Unifont (ascent 14,
// descent 2).
std::string BdfText(const PatternFont& font) {
  const int n = font.size;
  const std::string size = std::to_string(n), decipoints = std::to_string(10 * n);
  const int descent = FontDescent(font), ascent = n - descent;
  const std::string box = size + " " + size + " 0 " + std::to_string(-descent);
  const std::string xlfd = "-tesserka-" + font.family + "-medium-r-normal--" + size + "-" + decipoints +
                           "-72-72-c-" + decipoints + "-iso10646-1";
  std::string out;
  Line(out, "STARTFONT 2.1");
  Line(out, "FONT " + xlfd);
  Line(out, "SIZE " + size + " 72 72");
  Line(out, "FONTBOUNDINGBOX " + box);
  const std::vector<std::string> properties = {
      "FOUNDRY \"tesserka\"",
      "FAMILY_NAME \"" + font.family + "\"",
      "WEIGHT_NAME \"Medium\"",
      "SLANT \"R\"",
      "SETWIDTH_NAME \"Normal\"",
      "ADD_STYLE_NAME \"\"",
      "PIXEL_SIZE " + size,
      "POINT_SIZE " + decipoints,
      "RESOLUTION_X 72",
      "RESOLUTION_Y 72",
      "SPACING \"C\"",
      "AVERAGE_WIDTH " + decipoints,
      "CHARSET_REGISTRY \"ISO10646\"",
      "CHARSET_ENCODING \"1\"",
      "FONT_ASCENT " + std::to_string(ascent),
      "FONT_DESCENT " + std::to_string(descent),
  };
  Line(out, "STARTPROPERTIES " + std::to_string(properties.size()));
  for (const std::string& property : properties) Line(out, property);
  Line(out, "ENDPROPERTIES");
  Line(out, "CHARS " + std::to_string(font.glyphs.size()));
  for (const PatternGlyph& glyph : font.glyphs) out += BdfGlyphText(glyph, n, descent);
  Line(out, "ENDFONT");
  return out;
}

std::string BdfGlyphText(const PatternGlyph& glyph, int n, int descent) {
  const std::string size = std::to_string(n);
  std::string out;
  Line(out, "STARTCHAR uni" + HexDigits(glyph.code));
  Line(out, "ENCODING " + std::to_string(static_cast<unsigned>(glyph.code)));
  Line(out, "SWIDTH 1000 0");
  Line(out, "DWIDTH " + size + " 0");
  Line(out, "BBX " + size + " " + size + " 0 " + std::to_string(-FontDescent(n, descent)));
  Line(out, "BITMAP");
  for (const std::string& row : glyph.rows) Line(out, RowHex(row, n));
  Line(out, "ENDCHAR");
  return out;
}

std::string HexGlyphLine(const PatternGlyph& glyph, int size) {
  std::string line = HexDigits(glyph.code) + ":";
  for (const std::string& row : glyph.rows) line += RowHex(row, size);
  return line;
}

std::string HexText(const PatternFont& font) {
  std::string out;
  for (const PatternGlyph& glyph : font.glyphs) Line(out, HexGlyphLine(glyph, font.size));
  return out;
}
