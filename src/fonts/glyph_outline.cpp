#include "fonts/glyph_outline.h"

#include <algorithm>
#include <array>
#include <utility>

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

// Which contour walked each side, by corner and way (0: not walked yet,
// else the contour's index + 1), and at which corners a walk meeting two
// boundaries takes the left turn.
struct Walked {
  int stride = 0;
  std::vector<int> sides;
  std::vector<char> joins;  // by corner: 1 where contours are joined
  int& At(int x, int y, int way) { return sides[static_cast<size_t>((y * stride + x) * 4 + way)]; }
  char& Join(int x, int y) { return joins[static_cast<size_t>(y * stride + x)]; }
};

Walked NoneWalked(const DotMap& m) {
  const size_t corners = static_cast<size_t>((m.width + 1) * (m.height + 1));
  return {m.width + 1, std::vector<int>(corners * 4, 0), std::vector<char>(corners, 0)};
}

// Walks the boundary that starts along the side leaving (x, y) the given
// way until it comes back, keeping the corners where it turns and marking
// its sides with its number. Where two boundaries meet at a corner (dots
// touching diagonally) it takes the right turn, which keeps to the dot it
// came along, or at a corner marked to join the left turn, onto the other
// dot.
Contour WalkBoundary(const DotMap& m, Walked& walked, int x, int y, int way, int number) {
  static constexpr int kApart[] = {1, 0, 3}, kJoined[] = {3, 0, 1};
  Contour contour;
  const int startX = x, startY = y, startWay = way;
  do {
    walked.At(x, y, way) = number;
    x += kStepX[static_cast<size_t>(way)];
    y += kStepY[static_cast<size_t>(way)];
    const int* turns = walked.Join(x, y) ? kJoined : kApart;
    int next = way;
    for (int k = 0; k < 3; ++k) {
      const int candidate = (way + turns[k]) % 4;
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

// Every boundary, outer contours before the holes inside them. Every
// boundary has a side running east (along the top of a dot), so starting
// only from those finds each one; scanning from the top puts the outer
// ones first.
std::vector<Contour> WalkAll(const DotMap& m, Walked& walked) {
  std::vector<Contour> contours;
  for (int y = m.height; y >= 0; --y)
    for (int x = 0; x < m.width; ++x)
      if (walked.At(x, y, East) == 0 && IsBoundary(m, x, y, East))
        contours.push_back(WalkBoundary(m, walked, x, y, East, static_cast<int>(contours.size()) + 1));
  return contours;
}

// Whether two dots touch only at the corner (x, y): set diagonally across
// it, empty on the other diagonal.
bool TouchAtCorner(const DotMap& m, int x, int y) {
  const bool upperLeft = m.Dot(x - 1, y), upperRight = m.Dot(x, y), lowerLeft = m.Dot(x - 1, y - 1),
             lowerRight = m.Dot(x, y - 1);
  return upperLeft == lowerRight && upperRight == lowerLeft && upperLeft != upperRight;
}

// The group of contours a contour has been joined into.
int GroupOf(std::vector<int>& group, int c) {
  while (group[static_cast<size_t>(c)] != c) c = group[static_cast<size_t>(c)] = group[static_cast<size_t>(group[static_cast<size_t>(c)])];
  return c;
}

// Marks the corners where two different contours meet to be joined: at
// such a corner the left turn makes one contour of the two, while at a
// corner where a contour meets itself it would split it in two. The
// contours apart are walked first to know which meet where; the joins are
// decided one corner after another, the contours joined so far as one.
void MarkJoins(const DotMap& m, Walked& walked) {
  std::vector<std::pair<int, int>> corners;
  for (int y = 1; y < m.height; ++y)
    for (int x = 1; x < m.width; ++x)
      if (TouchAtCorner(m, x, y)) corners.emplace_back(x, y);
  if (corners.empty()) return;
  const std::vector<Contour> apart = WalkAll(m, walked);
  std::vector<int> group(apart.size() + 1);
  for (size_t c = 0; c < group.size(); ++c) group[c] = static_cast<int>(c);
  for (const auto& [x, y] : corners) {
    // The two sides leaving the corner, one on each dot.
    int first = 0, second = 0;
    for (int way = East; way <= North; ++way)
      if (IsBoundary(m, x, y, way)) (first == 0 ? first : second) = walked.At(x, y, way);
    const int a = GroupOf(group, first), b = GroupOf(group, second);
    if (a == b) continue;
    group[static_cast<size_t>(a)] = b;
    walked.Join(x, y) = 1;
  }
  std::fill(walked.sides.begin(), walked.sides.end(), 0);
}

}  // namespace

std::vector<Contour> GlyphOutline(const std::vector<std::string>& rows, CornerTouch touch) {
  const DotMap map = MapDots(rows);
  Walked walked = NoneWalked(map);
  if (touch == CornerTouch::Joined) MarkJoins(map, walked);
  return WalkAll(map, walked);
}
