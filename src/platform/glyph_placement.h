// Where a glyph FreeType has rendered stands in a square of size dots: the
// baseline descent rows above the bottom (-1: an eighth of the size, where
// the BDF fonts written from the patterns put it) and the advance centred,
// as the reference glyphs and the similar-character index both place it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

// The square's row and column of the bitmap's top left dot.
struct GlyphPlace {
  int top = 0, left = 0;
};

// Half, rounded down also below zero.
inline int FloorHalf(int value) { return value >= 0 ? value / 2 : -((1 - value) / 2); }

inline GlyphPlace PlaceInSquare(const FT_GlyphSlotRec& slot, int size, int descent = -1) {
  const int ascent = size - (descent >= 0 ? descent : size / 8);
  const int advance = static_cast<int>((slot.advance.x + 32) >> 6);
  return {ascent - slot.bitmap_top, FloorHalf(size - advance) + slot.bitmap_left};
}

// The slot's bitmap put into a square of size x size values (row by row
// from the top, out already that size) at its place: value(row, column)
// gives a pixel's value from the bitmap's row, 0 for none; what falls
// outside the square is cut off. True when a pixel of value was put.
template <class Value>
bool PutInSquare(const FT_GlyphSlotRec& slot, GlyphPlace place, int size, Value value, std::vector<uint8_t>& out) {
  const FT_Bitmap& bitmap = slot.bitmap;
  bool any = false;
  for (int r = 0; r < static_cast<int>(bitmap.rows); ++r) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
    const int y = place.top + r;
    if (y < 0 || y >= size) continue;
    for (int c = 0; c < static_cast<int>(bitmap.width); ++c) {
      const int x = place.left + c;
      const uint8_t v = x < 0 || x >= size ? 0 : value(row, c);
      if (v == 0) continue;
      out[static_cast<size_t>(y * size + x)] = v;
      any = true;
    }
  }
  return any;
}
