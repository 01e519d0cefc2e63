// The outline of a glyph of dots: the closed contours that bound its set
// dots, as a TrueType font draws them.
#pragma once
#include <string>
#include <vector>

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
// rows are the glyph's lines from the top, one symbol a dot, a dot set where
// IsSetDot holds; a row shorter than the others is empty past
// its end.
//
// Where dots touch only at a corner: Apart, each contour turns there to keep
// to its own dot, so it never crosses itself or another contour; Joined, the
// contour goes on to the other dot, so diagonal neighbours share one contour
// that touches itself at the corner (the same sides, fewer contours: the
// TrueType writer's form). Either way no side crosses another.
enum class CornerTouch { Apart, Joined };
std::vector<Contour> GlyphOutline(const std::vector<std::string>& rows, CornerTouch touch = CornerTouch::Apart);
