#include "fonts/glyph_outline.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "files/pattern_files.h"

namespace {

// The four ways along a dot's side, in clockwise order (y up): a right turn
// is the next one.
enum Way { East, South, West, North };
constexpr int kStepX[4] = {1, 0, -1, 0}, kStepY[4] = {0, -1, 0, 1};

// The way a walk goes on from a corner it reached going the given way, by
// which sides leave the corner as boundaries (a bit a way): the first
// boundary of a right turn, straight on and a left turn. Where two
// boundaries leave a corner (dots touching diagonally) the right turn keeps
// to the dot the walk came along.
constexpr auto kNextWay = [] {
  std::array<std::array<uint8_t, 16>, 4> next{};
  for (int way = 0; way < 4; ++way)
    for (int out = 0; out < 16; ++out) {
      int chosen = way;
      for (int turn : {1, 0, 3})
        if (out & (1 << ((way + turn) % 4))) {
          chosen = (way + turn) % 4;
          break;
        }
      next[static_cast<size_t>(way)][static_cast<size_t>(out)] = static_cast<uint8_t>(chosen);
    }
  return next;
}();

// The corners of the glyph's dot grid, (width + 1) x (height + 1), corner
// (x, y) (x dots from the left, y up from the bottom) at y * stride + x.
struct Corner {
  uint8_t out = 0;     // bit w: the side leaving the corner the way w bounds the dots
  uint8_t walked = 0;  // bit w: that side has been walked
};
struct Corners {
  int width = 0, height = 0, stride = 0;
  std::vector<Corner> at;
  // The corners an east side leaves, in the order contours are started
  // from: rows from the top, each from the left.
  std::vector<uint32_t> eastward;
  size_t At(int x, int y) const { return static_cast<size_t>(y * stride + x); }
};

// Which sides bound the dots: a side with a set dot on its right (going
// its way) and an empty one on its left. The dots are first laid out with
// an empty border, so every corner has four dots around it.
Corners MapCorners(const std::vector<std::string>& rows) {
  static const std::array<uint8_t, 256> kSet = [] {
    std::array<uint8_t, 256> set{};
    for (int c = 0; c < 256; ++c) set[static_cast<size_t>(c)] = IsSetDot(static_cast<char>(c)) ? 1 : 0;
    return set;
  }();
  Corners m;
  m.height = static_cast<int>(rows.size());
  for (const std::string& row : rows) m.width = std::max(m.width, static_cast<int>(row.size()));
  m.stride = m.width + 1;
  const int dotStride = m.width + 2;
  std::vector<uint8_t> dots(static_cast<size_t>(dotStride * (m.height + 2)), 0);
  for (int r = 0; r < m.height; ++r) {
    const std::string& row = rows[static_cast<size_t>(r)];
    uint8_t* line = &dots[static_cast<size_t>((m.height - r) * dotStride + 1)];
    for (size_t c = 0; c < row.size(); ++c) line[c] = kSet[static_cast<unsigned char>(row[c])];
  }
  const size_t corners = static_cast<size_t>(m.stride * (m.height + 1));
  m.at.assign(corners, Corner{});
  for (int y = m.height; y >= 0; --y) {
    // The dots above and below the corners of this line: dot (x, y) is at (y + 1) * dotStride + x + 1.
    const uint8_t* above = &dots[static_cast<size_t>((y + 1) * dotStride)];
    const uint8_t* below = &dots[static_cast<size_t>(y * dotStride)];
    for (int x = 0; x <= m.width; ++x) {
      const int upperLeft = above[x], upperRight = above[x + 1], lowerLeft = below[x], lowerRight = below[x + 1];
      m.at[m.At(x, y)].out = static_cast<uint8_t>((lowerRight & ~upperRight & 1) << East | (lowerLeft & ~lowerRight & 1) << South |
                                               (upperLeft & ~lowerLeft & 1) << West | (upperRight & ~upperLeft & 1) << North);
      if (lowerRight & ~upperRight & 1) m.eastward.push_back(static_cast<uint32_t>(m.At(x, y)));
    }
  }
  return m;
}

// Walks the boundary that starts along the side leaving (x, y) the given
// way until it comes back, keeping the corners where it turns; owners, when
// given, takes the contour's number for each side it walks (by corner and
// way).
Contour WalkBoundary(Corners& m, int x, int y, int way, int number, std::vector<int>* owners) {
  Contour contour;
  const int startX = x, startY = y, startWay = way;
  do {
    size_t at = m.At(x, y);
    m.at[at].walked = static_cast<uint8_t>(m.at[at].walked | 1 << way);
    if (owners) (*owners)[at * 4 + static_cast<size_t>(way)] = number;
    x += kStepX[way];
    y += kStepY[way];
    at = m.At(x, y);
    const int next = kNextWay[static_cast<size_t>(way)][m.at[at].out];
    if (next != way) contour.push_back({x, y});
    way = next;
  } while (x != startX || y != startY || way != startWay);
  return contour;
}

// Every boundary, outer contours before the holes inside them. Every
// boundary has a side running east (along the top of a dot), so starting
// only from those finds each one; scanning from the top puts the outer
// ones first.
std::vector<Contour> WalkAll(Corners& m, std::vector<int>* owners = nullptr) {
  std::vector<Contour> contours;
  for (const uint32_t at : m.eastward)
    if (!(m.at[at].walked & 1 << East))
      contours.push_back(WalkBoundary(m, static_cast<int>(at) % m.stride, static_cast<int>(at) / m.stride, East, static_cast<int>(contours.size()), owners));
  return contours;
}

// The group of contours a contour has been joined into.
int GroupOf(std::vector<int>& group, int c) {
  while (group[static_cast<size_t>(c)] != c) c = group[static_cast<size_t>(c)] = group[static_cast<size_t>(group[static_cast<size_t>(c)])];
  return c;
}

// The contours apart joined where two different contours meet at a corner:
// there the left turn makes one contour of the two, while at a corner where
// a contour meets itself it would split it in two, so that one is left.
// The joins are decided one corner after another (rows from the bottom,
// each from the left), the contours joined so far as one. Joining at a
// corner splices the one contour into the other there: the host's points
// up to the corner, the guest's from after it round to it, then the rest of
// the host's, which is where the walk taking the left turn there goes. The
// host is the contour that was found first, so the joined contour starts
// and stands in the list where the walk would find it. Two boundaries
// leave a corner only where dots touch diagonally, and each contour apart
// passes such a corner once.
std::vector<Contour> JoinAtCorners(const Corners& m, std::vector<Contour> contours, const std::vector<int>& owners) {
  std::vector<int> group(contours.size());
  for (size_t c = 0; c < group.size(); ++c) group[c] = static_cast<int>(c);
  bool any = false;
  for (int y = 1; y < m.height; ++y)
    for (int x = 1; x < m.width; ++x) {
      const size_t at = m.At(x, y);
      const uint8_t out = m.at[at].out;
      if (out != (1 << East | 1 << West) && out != (1 << South | 1 << North)) continue;
      const bool eastWest = out & 1 << East;
      int a = GroupOf(group, owners[at * 4 + (eastWest ? East : South)]),
          b = GroupOf(group, owners[at * 4 + (eastWest ? West : North)]);
      if (a == b) continue;
      if (b < a) std::swap(a, b);
      group[static_cast<size_t>(b)] = a;
      Contour& host = contours[static_cast<size_t>(a)];
      Contour& guest = contours[static_cast<size_t>(b)];
      const OutlinePoint corner{x, y};
      const auto i = std::find(host.begin(), host.end(), corner) - host.begin();
      const auto j = std::find(guest.begin(), guest.end(), corner) - guest.begin();
      Contour joined;
      joined.reserve(host.size() + guest.size());
      joined.insert(joined.end(), host.begin(), host.begin() + i + 1);
      joined.insert(joined.end(), guest.begin() + j + 1, guest.end());
      joined.insert(joined.end(), guest.begin(), guest.begin() + j + 1);
      joined.insert(joined.end(), host.begin() + i + 1, host.end());
      host = std::move(joined);
      guest.clear();
      any = true;
    }
  if (!any) return contours;
  std::vector<Contour> kept;
  for (size_t c = 0; c < contours.size(); ++c)
    if (group[c] == static_cast<int>(c)) kept.push_back(std::move(contours[c]));
  return kept;
}

}  // namespace

std::vector<Contour> GlyphOutline(const std::vector<std::string>& rows, CornerTouch touch) {
  Corners corners = MapCorners(rows);
  if (touch == CornerTouch::Apart) return WalkAll(corners);
  std::vector<int> owners(corners.at.size() * 4, 0);
  std::vector<Contour> apart = WalkAll(corners, &owners);
  return JoinAtCorners(corners, std::move(apart), owners);
}
