/*
 * Draws each glyph twice from the same dots: as SVG text from its traced outline, and as a bitmap
 * handed to the host's PNG encoder. Both pictures are as wide as the glyph's advance and as high
 * as the font's size. GlyphImageFiles takes the glyphs in font order and adds each one's SVG, then
 * its PNG.
 */
#include "fonts/glyph_images.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "files/pattern_files.h"
#include "fonts/character_lists.h"
#include "fonts/glyph_outline.h"
#include "fonts/web_font.h"

namespace {

// The glyph's dots, width x height from the top left, 1 where a dot is set:
// the one place the images read a glyph's dots.
std::vector<uint8_t> PictureDots(const PatternGlyph& glyph, int width, int height) {
  std::vector<uint8_t> dots(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  // Columns past the square stay 0 when the advance is wider; a narrower advance cuts off the dots
  // beyond it.
  for (int r = 0; r < height && r < glyph.dots.side; ++r)
    for (int c = 0; c < width && c < glyph.dots.side; ++c)
      dots[static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c)] = DotAt(glyph.dots, r, c) ? 1 : 0;
  return dots;
}

void AppendNumber(std::string& out, int value) {
  char digits[16];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace

// The outline's y runs up from the bottom; the picture's down from the top.
std::string GlyphSvg(const PatternGlyph& glyph, int size) {
  const std::string w = std::to_string(AdvanceOf(glyph, size)), h = std::to_string(size);
  std::string path;
  for (const Contour& contour : GlyphOutline(glyph.dots)) {
    for (size_t i = 0; i < contour.size(); ++i) {
      path += i == 0 ? 'M' : 'L';
      AppendNumber(path, contour[i].x);
      path += ' ';
      // At size 16, a corner on the top edge (y 16) becomes 0 and one at y 0 becomes 16.
      AppendNumber(path, size - contour[i].y);
    }
    path += 'Z';
  }
  // Holes run opposite to outer contours, so SVG's default nonzero fill leaves them empty within
  // the single path.
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
         " " + h + "\" shape-rendering=\"crispEdges\">\n<title>" + HtmlText(CharacterNote(glyph)) +
         "</title>\n<path fill=\"#000\" d=\"" + path + "\"/>\n</svg>\n";
}

bool GlyphPng(const PngCodec& png, const PatternGlyph& glyph, int size, std::string& bytes) {
  if (!png.encode) return false;
  DotPicture picture;
  picture.width = AdvanceOf(glyph, size);
  picture.height = size;
  picture.dots = PictureDots(glyph, picture.width, size);
  return png.encode(picture, bytes);
}

bool GlyphImageFiles(const PngCodec& png, const PatternFont& font, const std::string& folder,
                     std::vector<std::pair<std::string, std::string>>& files, std::string& why) {
  // Checked before the loop, so without an encoder files is left unchanged.
  if (!png.encode) return why = "PNG files are not supported here", false;
  files.reserve(files.size() + 2 * font.glyphs.size());
  for (const PatternGlyph& glyph : font.glyphs) {
    files.emplace_back(folder + "/" + ImageName(glyph.code, ".svg"), GlyphSvg(glyph, font.size));
    std::string bytes;
    // On failure files keeps the earlier glyphs' pairs and this glyph's SVG.
    if (!GlyphPng(png, glyph, font.size, bytes)) return why = "the PNG of " + ImageName(glyph.code, "") + " could not be made", false;
    files.emplace_back(folder + "/" + ImageName(glyph.code, ".png"), std::move(bytes));
  }
  return true;
}
