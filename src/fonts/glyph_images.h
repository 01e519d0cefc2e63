// Pictures of a font's characters for e-books and mail: an SVG drawn from
// the TrueType's own outlines (crisp at any size) and a PNG at the glyph's
// size, one of each per character in the font's images folder.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "editor/pattern_font.h"
#include "platform/png_codec.h"

// The glyph as an SVG of advance x size units and as many pixels, its
// outline's contours one path, its description (or code point) as its
// title.
std::string GlyphSvg(const PatternGlyph& glyph, int size);
// The glyph's dots at advance x size as a PNG; false when the host has no
// PNG encoder or it fails.
bool GlyphPng(const PngCodec& png, const PatternGlyph& glyph, int size, std::string& bytes);
// Every glyph's SVG and PNG, named "folder/E000.svg" and "folder/E000.png",
// appended to files; false with the reason when a PNG cannot be made.
bool GlyphImageFiles(const PngCodec& png, const PatternFont& font, const std::string& folder,
                     std::vector<std::pair<std::string, std::string>>& files, std::string& why);
