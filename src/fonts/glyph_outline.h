// The outline of a glyph of dots: the closed contours that bound its set
// dots, as a TrueType font draws them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/pattern_font.h"

// A corner of the dot grid: x counts dots from the left edge, y dots up from
// the bottom edge (TrueType's direction).
struct OutlinePoint {
  int x = 0, y = 0;
  bool operator==(const OutlinePoint&) const = default;
};

// A closed contour: its corners in order; the last joins the first.
using Contour = std::vector<OutlinePoint>;

// One contour per boundary of each region of set dots joined by their sides
// (holes give inner contours). The filled area lies to the right of the way
// the points run, so outer contours run clockwise and holes anticlockwise;
// every point is a corner (points within a straight side are left out).
//
// Where dots touch only at a corner: Apart, each contour turns there to keep
// to its own dot, so it never crosses itself or another contour; Joined, the
// contour goes on to the other dot, so diagonal neighbours share one contour
// that touches itself at the corner (the same sides, fewer contours: the
// TrueType writer's form). Either way no side crosses another.
enum class CornerTouch { Apart, Joined };

// Dots to trace: width x height, rows from the top, each stride bytes after
// the one before, a row's leftmost dot the top bit of its first byte (a
// GlyphDots's form).
struct DotPlane {
  const uint8_t* bits = nullptr;
  int width = 0, height = 0;
  size_t stride = 0;
};
inline DotPlane PlaneOf(const GlyphDots& dots) { return {dots.bits.data(), dots.side, dots.side, DotRowBytes(dots.side)}; }

// The contours one after another: contour k is points[ends[k - 1]] up to
// points[ends[k] - 1] (from points[0] for the first).
struct Outline {
  std::vector<OutlinePoint> points;
  std::vector<uint32_t> ends;
};
// Where contour k's points start among them.
inline size_t ContourBegin(const Outline& outline, size_t k) { return k == 0 ? 0 : outline.ends[k - 1]; }

// The tracer's working memory, kept from one glyph to the next so that a
// font's glyphs are traced without allocating.
struct OutlineScratch {
  std::vector<uint64_t> lines;       // the boundary sides leaving each corner, a mask a way and line of corners
  std::vector<uint64_t> walked;      // the east sides walked, a mask a line of corners
  std::vector<uint64_t> dots;        // two rows of dots, a bit a dot from the left, and the same shifted
  std::vector<int> owners;           // the contour apart that left a corner kept each way (corner x 4 + way)
  std::vector<uint32_t> passes;      // the point it kept there
  std::vector<int> groups;           // the contours apart joined so far, as groups
  std::vector<OutlinePoint> kept;    // the corners the walk keeps (room for the most a glyph can have)
  std::vector<uint32_t> ends;        // where each contour apart ends among them
  std::vector<uint32_t> next;        // each point's successor in the contours being joined
};

// The outline of the dots into outline (its lists replaced).
void TraceOutline(const DotPlane& dots, CornerTouch touch, OutlineScratch& scratch, Outline& outline);
// The same as a list of contours, of a glyph's dots, and of rows of symbols
// from the top (a dot set where IsSetDot holds; a row shorter than the
// others is empty past its end).
std::vector<Contour> GlyphOutline(const GlyphDots& dots, CornerTouch touch = CornerTouch::Apart);
std::vector<Contour> GlyphOutline(const std::vector<std::string>& rows, CornerTouch touch = CornerTouch::Apart);
