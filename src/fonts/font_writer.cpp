#include "fonts/font_writer.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>

#include "editor/code_points.h"
#include "fonts/character_record.h"
#include "fonts/code_sets.h"

namespace {

// Columns from..from + width - 1 of row r as hexadecimal bytes after out,
// the leftmost dot the top bit of the first byte, padded to whole bytes;
// columns past the square are unset.
void RowHex(std::string& out, const GlyphDots& dots, int r, int width, int from = 0) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const uint8_t* row = DotRow(dots, r);
  const int bytes = static_cast<int>(DotRowBytes(dots.side));
  for (int k = 0; k < width; k += 8) {
    // The 16 dots from the byte holding column from + k, moved to its column.
    const int column = from + k, at = column / 8;
    const unsigned pair = (at < bytes ? row[at] : 0u) << 8 | (at + 1 < bytes ? row[at + 1] : 0u);
    unsigned value = (pair << (column % 8) >> 8) & 0xFF;
    if (width - k < 8) value &= 0xFF00u >> (width - k) & 0xFF;
    out += kDigits[value >> 4];
    out += kDigits[value & 0xF];
  }
}

void Line(std::string& out, const std::string& text) {
  out += text;
  out += '\n';
}

// The columns and rows the set dots of rows cover; empty (right < left) for
// a glyph without any.
struct DotBox {
  int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
  bool empty() const { return right < left; }
};
DotBox SetDotBox(const GlyphDots& dots) {
  DotBox box;
  const int bytes = static_cast<int>(DotRowBytes(dots.side));
  for (int r = 0; r < dots.side; ++r) {
    const uint8_t* row = DotRow(dots, r);
    for (int b = 0; b < bytes; ++b) {
      if (row[b] == 0) continue;
      box.left = std::min(box.left, 8 * b + std::countl_zero(row[b]));
      box.right = std::max(box.right, 8 * b + 7 - std::countr_zero(row[b]));
      box.top = std::min(box.top, r);
      box.bottom = r;
    }
  }
  return box;
}

// The columns the set dots reach from the origin: 0 for a glyph without any.
int DotExtent(const GlyphDots& dots) { return SetDotBox(dots).right + 1; }

// The SWIDTH a glyph's own advance gives in a square of size dots a side
// (the square is the point size, as BdfText writes it): 1000 for the whole
// square.
std::string SquareSwidth(int advance, int size) {
  return std::to_string((1000 * advance + size / 2) / std::max(size, 1)) + " 0";
}

// A SWIDTH as read, scaled from one advance to another; "" (the square's
// share) when it does not start with a number of at most 9 digits or there
// is no advance to scale from.
std::string ScaledSwidth(const std::string& swidth, int from, int to) {
  long long value = 0;
  const char* end = swidth.data() + swidth.size();
  const auto [ptr, ec] = std::from_chars(swidth.data(), end, value);
  if (from <= 0 || ec != std::errc() || ptr - swidth.data() > 10 || (ptr != end && *ptr != ' ' && *ptr != '\t'))
    return "";
  return std::to_string((value * to + from / 2) / from) + std::string(ptr, end);
}

// The glyph's BBX line, its record's COMMENT lines and its BITMAP rows in
// the font's form.
void BoxAndBitmap(std::string& out, const PatternGlyph& glyph, const PatternFont& font) {
  const int n = font.size, descent = FontDescent(font);
  const int cell = std::min(AdvanceOf(glyph, n), n);
  const auto box = [&](const std::string& numbers) {
    Line(out, "BBX " + numbers);
    out += RecordComments(glyph.record);
    Line(out, "BITMAP");
  };
  if (font.boxes == BoxForm::Cells && cell > 0) {
    const int width = cell;
    box(std::to_string(width) + " " + std::to_string(n) + " 0 " + std::to_string(-descent));
    for (int r = 0; r < glyph.dots.side; ++r) {
      RowHex(out, glyph.dots, r, width);
      out += '\n';
    }
    return;
  }
  const DotBox dots = SetDotBox(glyph.dots);
  if (dots.empty()) return box("0 0 0 0");
  const int width = dots.right - dots.left + 1, height = dots.bottom - dots.top + 1;
  const int yoff = n - descent - 1 - dots.bottom;  // the bottom row's height over the baseline
  box(std::to_string(width) + " " + std::to_string(height) + " " + std::to_string(dots.left) + " " +
      std::to_string(yoff));
  for (int r = dots.top; r <= dots.bottom; ++r) {
    RowHex(out, glyph.dots, r, width, dots.left);
    out += '\n';
  }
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
  // The text is a Unicode font whatever code set the glyphs were read in.
  PatternFont unicode;
  unicode.size = font.size;
  unicode.descent = font.descent;
  unicode.boxes = font.boxes;
  for (const PatternGlyph& glyph : font.glyphs) out += BdfGlyphText(glyph, unicode);
  Line(out, "ENDFONT");
  return out;
}

std::string BdfGlyphText(const PatternGlyph& glyph, const PatternFont& font) {
  const int advance = AdvanceOf(glyph, font.size);
  std::string out;
  Line(out, "STARTCHAR " + (glyph.name.empty() ? "uni" + HexDigits(glyph.code) : glyph.name));
  // A code the font's code set lacks is refused before a save (CanEncode);
  // written here it would be a glyph without a code, kept but not read.
  Line(out, "ENCODING " + std::to_string(FontEncodingOf(font, glyph.code).value_or(-1)));
  Line(out, "SWIDTH " + (glyph.swidth.empty() ? SquareSwidth(advance, font.size) : glyph.swidth));
  Line(out, "DWIDTH " + std::to_string(advance) + " 0");
  BoxAndBitmap(out, glyph, font);
  Line(out, "ENDCHAR");
  return out;
}

std::string HexGlyphLine(const PatternGlyph& glyph, int size) {
  // Half width (32 digits) while the glyph advances 8 and its dots stay in
  // the left half.
  const int width = AdvanceOf(glyph, size) <= 8 && DotExtent(glyph.dots) <= 8 ? 8 : size;
  std::string line = HexDigits(glyph.code) + ":";
  for (int r = 0; r < glyph.dots.side; ++r) RowHex(line, glyph.dots, r, width);
  return line;
}

PatternGlyph SavedGlyph(const PatternFont& font, bool hex, const PatternGlyph* old, char32_t code,
                        GlyphDots dots, std::string& note) {
  // The dots are the square: a new font's side follows the mesh until its first save.
  const int side = dots.side;
  PatternGlyph glyph{code, std::move(dots)};
  glyph.advance = old ? AdvanceOf(*old, font.size) : side;
  if (old) glyph.name = old->name;
  if (old) glyph.swidth = old->swidth;
  note.clear();
  // Dots the glyph had past its advance (an overhang, a combining mark) stay
  // as they were; a dot set further widens it.
  const int reach = DotExtent(glyph.dots), had = old ? std::max(glyph.advance, DotExtent(old->dots)) : glyph.advance;
  if (reach <= had) return glyph;
  const int widened = hex ? side : reach;
  glyph.swidth = ScaledSwidth(glyph.swidth, glyph.advance, widened);
  glyph.advance = widened;
  note = CodePointName(code) + " is now " + std::to_string(widened) + " dots wide";
  return glyph;
}

std::string HexText(const PatternFont& font) {
  std::string out;
  for (const PatternGlyph& glyph : font.glyphs) Line(out, HexGlyphLine(glyph, font.size));
  return out;
}
