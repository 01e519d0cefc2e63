#include "fonts/glyph_images.h"

#include "files/pattern_files.h"
#include "fonts/character_lists.h"
#include "fonts/glyph_outline.h"
#include "fonts/web_font.h"

// The outline's y runs up from the bottom; the picture's down from the top.
std::string GlyphSvg(const PatternGlyph& glyph, int size) {
  const std::string w = std::to_string(AdvanceOf(glyph, size)), h = std::to_string(size);
  std::string path;
  for (const Contour& contour : GlyphOutline(glyph.dots)) {
    for (size_t i = 0; i < contour.size(); ++i) {
      path += i == 0 ? 'M' : 'L';
      path += std::to_string(contour[i].x) + " " + std::to_string(size - contour[i].y);
    }
    path += "Z";
  }
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
         " " + h + "\" shape-rendering=\"crispEdges\">\n<title>" + HtmlText(CharacterNote(glyph)) +
         "</title>\n<path fill=\"#000\" d=\"" + path + "\"/>\n</svg>\n";
}

bool GlyphPng(const PngCodec& png, const PatternGlyph& glyph, int size, std::string& bytes) {
  if (!png.encode) return false;
  DotPicture picture;
  picture.width = AdvanceOf(glyph, size);
  picture.height = size;
  picture.dots.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(size), 0);
  for (int r = 0; r < size && r < glyph.dots.side; ++r)
    for (int c = 0; c < picture.width && c < glyph.dots.side; ++c)
      picture.dots[static_cast<size_t>(r * picture.width + c)] = DotAt(glyph.dots, r, c) ? 1 : 0;
  return png.encode(picture, bytes);
}

bool GlyphImageFiles(const PngCodec& png, const PatternFont& font, const std::string& folder,
                     std::vector<std::pair<std::string, std::string>>& files, std::string& why) {
  if (!png.encode) return why = "PNG files are not supported here", false;
  for (const PatternGlyph& glyph : font.glyphs) {
    files.emplace_back(folder + "/" + ImageName(glyph.code, ".svg"), GlyphSvg(glyph, font.size));
    std::string bytes;
    if (!GlyphPng(png, glyph, font.size, bytes)) return why = "the PNG of " + ImageName(glyph.code, "") + " could not be made", false;
    files.emplace_back(folder + "/" + ImageName(glyph.code, ".png"), std::move(bytes));
  }
  return true;
}
