#include "fonts/glyph_outline.h"

#include <algorithm>
#include <array>

#include "files/pattern_files.h"

namespace {

// The four ways along a dot's side, in clockwise order (y up): a right turn
// is the next one.
enum Way { East, South, West, North };
constexpr std::array<int, 4> kStepX = {1, 0, -1, 0}, kStepY = {0, -1, 0, 1};

// The set dots with an empty border around them, indexed by corner
// coordinates: Dot(x, y) is the dot whose lower-left corner is (x, y).
struct DotMap {
  int width = 0, height = 0;
  std::vector<char> set;  // (width + 2) x (height + 2), row y + 1 from the bottom
  bool Dot(int x, int y) const { return set[static_cast<size_t>((y + 1) * (width + 2) + x + 1)] != 0; }
};

DotMap MapDots(const std::vector<std::string>& rows) {
  DotMap map;
  map.height = static_cast<int>(rows.size());
  for (const std::string& row : rows) map.width = std::max(map.width, static_cast<int>(row.size()));
  map.set.assign(static_cast<size_t>((map.width + 2) * (map.height + 2)), 0);
  for (int r = 0; r < map.height; ++r) {
    const std::string& row = rows[static_cast<size_t>(r)];
    const int y = map.height - 1 - r;
    for (size_t c = 0; c < row.size(); ++c)
      map.set[static_cast<size_t>((y + 1) * (map.width + 2) + static_cast<int>(c) + 1)] = IsSetDot(row[c]);
  }
  return map;
}

// Whether the side leaving corner (x, y) the given way bounds the dots: a
// set dot on its right, an empty one on its left.
bool IsBoundary(const DotMap& m, int x, int y, int way) {
  switch (way) {
    case East: return m.Dot(x, y - 1) && !m.Dot(x, y);
    case South: return m.Dot(x - 1, y - 1) && !m.Dot(x, y - 1);
    case West: return m.Dot(x - 1, y) && !m.Dot(x - 1, y - 1);
    default: return m.Dot(x, y) && !m.Dot(x - 1, y);
  }
}

// Which sides have been walked, by corner and way.
struct Walked {
  int stride = 0;
  std::vector<char> sides;
  char& At(int x, int y, int way) { return sides[static_cast<size_t>((y * stride + x) * 4 + way)]; }
};

// Walks the boundary that starts along the side leaving (x, y) the given
// way until it comes back, keeping the corners where it turns. Where two
// boundaries meet at a corner (dots touching diagonally) it takes the right
// turn, which keeps to the dot it came along.
Contour WalkBoundary(const DotMap& m, Walked& walked, int x, int y, int way) {
  Contour contour;
  const int startX = x, startY = y, startWay = way;
  do {
    walked.At(x, y, way) = 1;
    x += kStepX[static_cast<size_t>(way)];
    y += kStepY[static_cast<size_t>(way)];
    int next = way;
    for (int turn : {1, 0, 3}) {
      const int candidate = (way + turn) % 4;
      if (IsBoundary(m, x, y, candidate)) {
        next = candidate;
        break;
      }
    }
    if (next != way) contour.push_back({x, y});
    way = next;
  } while (x != startX || y != startY || way != startWay);
  return contour;
}

}  // namespace

std::vector<Contour> GlyphOutline(const std::vector<std::string>& rows) {
  const DotMap map = MapDots(rows);
  Walked walked{map.width + 1, std::vector<char>(static_cast<size_t>((map.width + 1) * (map.height + 1) * 4), 0)};
  std::vector<Contour> contours;
  // Every boundary has a side running east (along the top of a dot), so
  // starting only from those finds each one; scanning from the top makes
  // outer contours come before the holes inside them.
  for (int y = map.height; y >= 0; --y)
    for (int x = 0; x < map.width; ++x)
      if (!walked.At(x, y, East) && IsBoundary(map, x, y, East)) contours.push_back(WalkBoundary(map, walked, x, y, East));
  return contours;
}
