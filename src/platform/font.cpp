#include "platform/font.h"

#include <algorithm>
#include <bit>

namespace {
bool IsWideRange(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}
const unsigned char kEmpty[32] = {};
}  // namespace

// The glyph's place in the table, found through the index of runs: only the
// index, one run of codes and the glyph's own bits are read.
FontGlyph GlyphOf(char32_t code) {
  using namespace font_data;
  const uint32_t key = static_cast<uint32_t>(code);
  const FontRun* next =
      std::upper_bound(kRuns, kRuns + kRunCount, key, [](uint32_t k, const FontRun& r) { return k < r.first; });
  if (next != kRuns) {
    const FontRun& run = next[-1];
    size_t first = static_cast<size_t>(&run - kRuns) * kRunLength;
    const uint32_t* end = kCodes + std::min<size_t>(first + kRunLength, kGlyphCount);
    const uint32_t* it = std::lower_bound(kCodes + first, end, key);
    if (it != end && *it == key) {
      unsigned k = static_cast<unsigned>(it - (kCodes + first));
      uint64_t before = run.wide & ((uint64_t{1} << k) - 1);
      bool wide = (run.wide >> k) & 1;
      size_t offset = run.offset + 16u * k + 16u * static_cast<unsigned>(std::popcount(before));
      return {kBits + offset, wide ? 16 : 8};
    }
  }
  return {kEmpty, IsWideRange(code) ? 16 : 8};
}

int CellWidth(char32_t code) { return GlyphOf(code).width == 16 ? 2 : 1; }
