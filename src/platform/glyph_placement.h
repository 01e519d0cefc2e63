// Where a glyph FreeType has rendered stands in a square of size dots: the
// baseline descent rows above the bottom (-1: an eighth of the size, where
// the BDF fonts written from the patterns put it) and the advance centred,
// as the reference glyphs and the similar-character index both place it.
#pragma once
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
