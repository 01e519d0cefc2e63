#include "platform/font.h"

#include <algorithm>

namespace {
bool IsWideRange(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}
const unsigned char kEmpty[32] = {};
}  // namespace

FontGlyph GlyphOf(char32_t code) {
  const uint32_t* end = font_data::kCodes + font_data::kGlyphCount;
  const uint32_t* it = std::lower_bound(font_data::kCodes, end, static_cast<uint32_t>(code));
  if (it != end && *it == code) {
    size_t i = static_cast<size_t>(it - font_data::kCodes);
    uint32_t size = font_data::kOffsets[i + 1] - font_data::kOffsets[i];
    return {font_data::kBits + font_data::kOffsets[i], size == 32 ? 16 : 8};
  }
  return {kEmpty, IsWideRange(code) ? 16 : 8};
}

int CellWidth(char32_t code) { return GlyphOf(code).width == 16 ? 2 : 1; }
