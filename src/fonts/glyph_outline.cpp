#include "fonts/glyph_outline.h"

#include <algorithm>
#include <array>
#include <bit>

#include "files/pattern_files.h"

namespace {

// The four ways along a dot's side, in clockwise order (y up): a right turn
// is the next one, a left turn the one before.
enum Way { East, South, West, North };

// A byte's bits in the other order: a row's leftmost dot becomes bit 0.
constexpr auto kReversed = [] {
  std::array<uint8_t, 256> reversed{};
  for (unsigned b = 0; b < 256; ++b) {
    unsigned r = 0;
    for (unsigned k = 0; k < 8; ++k)
      if (b & (1u << k)) r |= 0x80u >> k;
    reversed[b] = static_cast<uint8_t>(r);
  }
  return reversed;
}();

// The corners of the dot grid, (width + 1) x (height + 1), corner (x, y) x
// dots from the left and y up from the bottom. The sides leaving them are
// held as masks a way, for each line of corners (one y) over x in words
// words, the lines one after another from y 0. One word holds a line of a
// glyph of up to 63 dots a side, and the tracer is made for that as well as
// for any width (kOneWord).
template <bool kOneWord>
struct Corners {
  int width = 0, height = 0;
  size_t words = 0;
  OutlineScratch& s;
  size_t Words() const { return kOneWord ? 1 : words; }
  uint64_t* Sides(int y, int way) { return &s.lines[(static_cast<size_t>(y) * 4 + static_cast<size_t>(way)) * Words()]; }
  static bool Has(const uint64_t* mask, int x) {
    const auto at = static_cast<unsigned>(x);
    return (mask[at / 64] >> (at % 64)) & 1;
  }
  size_t At(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width + 1) + static_cast<size_t>(x); }
};

// Row r of the dots as words, a bit a dot from bit 0 of the first word; no
// dots for a row outside the plane.
void LoadRow(const DotPlane& dots, int r, size_t words, uint64_t* row) {
  std::fill(row, row + words, 0);
  if (r < 0 || r >= dots.height) return;
  const uint8_t* bytes = dots.bits + static_cast<size_t>(r) * dots.stride;
  const size_t used = static_cast<size_t>(dots.width + 7) / 8;
  for (size_t b = 0; b < used; ++b) row[b / 8] |= static_cast<uint64_t>(kReversed[bytes[b]]) << (8 * (b % 8));
  // Bits past the width are not dots.
  const size_t last = static_cast<size_t>(dots.width) / 64;
  if (last < words) row[last] &= (uint64_t{1} << (dots.width % 64)) - 1;
}

// The bits moved one place up: bit k holds bit k - 1.
void ShiftedOne(const uint64_t* bits, size_t words, uint64_t* shifted) {
  for (size_t w = 0; w < words; ++w) shifted[w] = bits[w] << 1 | (w > 0 ? bits[w - 1] >> 63 : 0);
}

// Which sides bound the dots: a side with a set dot on its right (going
// its way) and an empty one on its left, from the four dots around each
// corner of a line: the rows above and below it, at the corner's x and the
// one before.
template <bool kOneWord>
Corners<kOneWord> MapCorners(const DotPlane& dots, OutlineScratch& s) {
  Corners<kOneWord> m{dots.width, dots.height, static_cast<size_t>(dots.width + 1 + 63) / 64, s};
  const size_t words = m.Words();
  s.lines.resize(static_cast<size_t>(m.height + 1) * 4 * words);
  if constexpr (kOneWord) {
    // Each row in a word of its own, from the top: the dots above the line
    // of corners, then those below it.
    const size_t used = static_cast<size_t>(dots.width + 7) / 8;
    const uint64_t inside = (uint64_t{1} << dots.width) - 1;
    uint64_t above = 0;
    for (int r = 0; r <= m.height; ++r) {
      uint64_t below = 0;
      if (r < m.height) {
        const uint8_t* bytes = dots.bits + static_cast<size_t>(r) * dots.stride;
        for (size_t b = 0; b < used; ++b) below |= static_cast<uint64_t>(kReversed[bytes[b]]) << (8 * b);
        below &= inside;
      }
      uint64_t* line = &s.lines[static_cast<size_t>(m.height - r) * 4];
      line[East] = below & ~above;
      line[South] = below << 1 & ~below;
      line[West] = above << 1 & ~(below << 1);
      line[North] = above & ~(above << 1);
      above = below;
    }
    return m;
  }
  s.dots.resize(4 * words);
  uint64_t *above = &s.dots[0], *below = &s.dots[words], *aboveLeft = &s.dots[2 * words], *belowLeft = &s.dots[3 * words];
  LoadRow(dots, -1, words, below);
  ShiftedOne(below, words, belowLeft);
  for (int r = 0; r <= m.height; ++r) {
    std::swap(above, below);
    std::swap(aboveLeft, belowLeft);
    LoadRow(dots, r, words, below);
    ShiftedOne(below, words, belowLeft);
    const int y = m.height - r;
    uint64_t *east = m.Sides(y, East), *south = m.Sides(y, South), *west = m.Sides(y, West), *north = m.Sides(y, North);
    for (size_t w = 0; w < words; ++w) {
      east[w] = below[w] & ~above[w];
      south[w] = belowLeft[w] & ~below[w];
      west[w] = aboveLeft[w] & ~belowLeft[w];
      north[w] = above[w] & ~aboveLeft[w];
    }
  }
  return m;
}

// The first bit at or after from that is set in stop or clear in go: where
// a walk along go's sides stops (turns).
int NextStop(const uint64_t* go, const uint64_t* stop, int from) {
  size_t w = static_cast<size_t>(from / 64);
  uint64_t v = (stop[w] | ~go[w]) & (~uint64_t{0} << (from % 64));
  while (v == 0) ++w, v = stop[w] | ~go[w];
  return static_cast<int>(w * 64) + std::countr_zero(v);
}

// The same, the last bit at or before from.
int PreviousStop(const uint64_t* go, const uint64_t* stop, int from) {
  size_t w = static_cast<size_t>(from / 64);
  uint64_t v = (stop[w] | ~go[w]) & (~uint64_t{0} >> (63 - from % 64));
  while (v == 0) --w, v = stop[w] | ~go[w];
  return static_cast<int>(w * 64) + 63 - std::countl_zero(v);
}

// Sets bits from..to - 1 of the mask.
void SetBits(uint64_t* mask, int from, int to) {
  for (int k = from; k < to;) {
    const int bit = k % 64, n = std::min(64 - bit, to - k);
    mask[k / 64] |= (n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1) << bit;
    k += n;
  }
}

// Walks the boundary that starts along the side leaving (x, y) east until
// it comes back, keeping the corners where it turns. It goes straight on
// from one corner to the next wherever the side ahead bounds the dots and
// no right turn does (a right turn is taken before straight on, straight on
// before a left turn), so it stops only where it turns, from along a line
// of corners to along a column and back: the right turn where there is one,
// else the left turn. The corners go into s.kept from kept on, the
// contour's end into ends. owners, when given, takes for each corner kept
// and the way the walk leaves it the contour's number and the point's
// (s.owners and s.passes, by corner and way).
template <bool kOneWord>
void WalkBoundary(Corners<kOneWord>& m, int x, int y, int number, bool owners, uint32_t& kept, std::vector<uint32_t>& ends) {
  OutlineScratch& s = m.s;
  const int startX = x, startY = y;
  OutlinePoint* const points = s.kept.data();
  const auto keep = [&](int way) {
    points[kept++] = {x, y};
    if (!owners) return;
    const size_t at = m.At(x, y) * 4 + static_cast<size_t>(way);
    s.owners[at] = number;
    s.passes[at] = kept - 1;
  };
  int way = East;
  for (;;) {
    if (way == East) {
      const int to = NextStop(m.Sides(y, East), m.Sides(y, South), x + 1);
      SetBits(&s.walked[static_cast<size_t>(y) * m.Words()], x, to);
      x = to;
      way = Corners<kOneWord>::Has(m.Sides(y, South), x) ? South : North;
    } else {
      x = PreviousStop(m.Sides(y, West), m.Sides(y, North), x - 1);
      way = Corners<kOneWord>::Has(m.Sides(y, North), x) ? North : South;
    }
    keep(way);
    // Along the column, line by line: x's bit of each way's mask, a line of
    // masks after another.
    const size_t line = 4 * m.Words();
    const uint64_t* sides = &s.lines[static_cast<size_t>(y) * line + static_cast<size_t>(x / 64)];
    const int bit = x % 64;
    const auto has = [&](int way) { return (sides[static_cast<size_t>(way) * m.Words()] >> bit) & 1; };
    if (way == South) {
      do --y, sides -= line;
      while (!has(West) && has(South));
      way = has(West) ? West : East;
    } else {
      do ++y, sides += line;
      while (!has(East) && has(North));
      way = has(East) ? East : West;
    }
    keep(way);
    if (x == startX && y == startY && way == East) break;
  }
  ends.push_back(kept);
}

// Every boundary, outer contours before the holes inside them. Every
// boundary has a side running east (along the top of a dot), so starting
// only from those finds each one; scanning rows from the top, each from the
// left, puts the outer ones first. The corners go into s.kept, each
// contour's end into ends; the count of corners kept.
template <bool kOneWord>
uint32_t WalkAll(Corners<kOneWord>& m, bool owners, std::vector<uint32_t>& ends) {
  OutlineScratch& s = m.s;
  ends.clear();
  s.walked.assign(static_cast<size_t>(m.height + 1) * m.Words(), 0);
  // A corner is kept at most once for each of the two sides that can leave it.
  const size_t most = 2 * static_cast<size_t>(m.width + 1) * static_cast<size_t>(m.height + 1);
  if (s.kept.size() < most) s.kept.resize(most);
  uint32_t kept = 0;
  for (int y = m.height; y >= 0; --y)
    for (size_t w = 0; w < m.Words(); ++w) {
      const uint64_t* east = &m.Sides(y, East)[w];
      const uint64_t* walked = &s.walked[static_cast<size_t>(y) * m.Words() + w];
      for (uint64_t starts = *east & ~*walked; starts != 0; starts = *east & ~*walked)
        WalkBoundary(m, static_cast<int>(w * 64) + std::countr_zero(starts), y, static_cast<int>(ends.size()), owners,
                     kept, ends);
    }
  return kept;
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
// leave a corner only where dots touch diagonally (both east and west, or
// both south and north), and each contour apart passes such a corner once.
// The contours are held as rings of points (s.next) while they are
// spliced: a splice is two points' successors exchanged. The contours apart
// are the first kept points of s.kept with their ends; false, with outline
// untouched, where there is no join.
template <bool kOneWord>
bool JoinAtCorners(Corners<kOneWord>& m, uint32_t kept, const std::vector<uint32_t>& ends, Outline& outline) {
  OutlineScratch& s = m.s;
  const size_t contours = ends.size();
  s.groups.resize(contours);
  for (size_t c = 0; c < contours; ++c) s.groups[c] = static_cast<int>(c);
  bool any = false;
  for (int y = 1; y < m.height; ++y)
    for (size_t w = 0; w < m.Words(); ++w) {
      const uint64_t eastWest = m.Sides(y, East)[w] & m.Sides(y, West)[w];
      for (uint64_t corners = eastWest | (m.Sides(y, South)[w] & m.Sides(y, North)[w]); corners != 0; corners &= corners - 1) {
        const int bit = std::countr_zero(corners), x = static_cast<int>(w * 64) + bit;
        const size_t at = m.At(x, y) * 4, one = at + ((eastWest >> bit) & 1 ? East : South),
                     other = at + ((eastWest >> bit) & 1 ? West : North);
        int a = GroupOf(s.groups, s.owners[one]), b = GroupOf(s.groups, s.owners[other]);
        if (a == b) continue;
        if (!any) {
          s.next.resize(kept);
          for (size_t c = 0, first = 0; c < contours; first = ends[c++])
            for (size_t k = first; k < ends[c]; ++k) s.next[k] = static_cast<uint32_t>(k + 1 < ends[c] ? k + 1 : first);
          any = true;
        }
        std::swap(s.next[s.passes[one]], s.next[s.passes[other]]);
        if (b < a) std::swap(a, b);
        s.groups[static_cast<size_t>(b)] = a;
      }
    }
  if (!any) return false;
  outline.points.resize(kept);
  outline.ends.clear();
  size_t to = 0;
  for (size_t c = 0, first = 0; c < contours; first = ends[c++]) {
    if (s.groups[c] != static_cast<int>(c)) continue;
    size_t k = first;
    do {
      outline.points[to++] = s.kept[k];
      k = s.next[k];
    } while (k != first);
    outline.ends.push_back(static_cast<uint32_t>(to));
  }
  return true;
}

template <bool kOneWord>
void TraceWith(const DotPlane& dots, CornerTouch touch, OutlineScratch& scratch, Outline& outline) {
  Corners<kOneWord> corners = MapCorners<kOneWord>(dots, scratch);
  const bool joined = touch == CornerTouch::Joined;
  if (joined) {
    const size_t sides = static_cast<size_t>((dots.width + 1) * (dots.height + 1)) * 4;
    scratch.owners.resize(sides);
    scratch.passes.resize(sides);
  }
  const uint32_t kept = WalkAll(corners, joined, scratch.ends);
  if (!joined || !JoinAtCorners(corners, kept, scratch.ends, outline)) {
    outline.points.assign(scratch.kept.begin(), scratch.kept.begin() + kept);
    outline.ends.assign(scratch.ends.begin(), scratch.ends.end());
  }
}

}  // namespace

void TraceOutline(const DotPlane& dots, CornerTouch touch, OutlineScratch& scratch, Outline& outline) {
  if (dots.width < 64) return TraceWith<true>(dots, touch, scratch, outline);
  TraceWith<false>(dots, touch, scratch, outline);
}

namespace {

std::vector<Contour> ContoursOf(const DotPlane& dots, CornerTouch touch) {
  OutlineScratch scratch;
  Outline outline;
  TraceOutline(dots, touch, scratch, outline);
  std::vector<Contour> contours;
  uint32_t from = 0;
  for (const uint32_t end : outline.ends) {
    contours.emplace_back(outline.points.begin() + from, outline.points.begin() + end);
    from = end;
  }
  return contours;
}

}  // namespace

std::vector<Contour> GlyphOutline(const GlyphDots& dots, CornerTouch touch) { return ContoursOf(PlaneOf(dots), touch); }

std::vector<Contour> GlyphOutline(const std::vector<std::string>& rows, CornerTouch touch) {
  int width = 0;
  for (const std::string& row : rows) width = std::max(width, static_cast<int>(row.size()));
  const size_t stride = static_cast<size_t>(width + 7) / 8;
  std::vector<uint8_t> bits(stride * rows.size(), 0);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (IsSetDot(rows[r][c])) bits[r * stride + c / 8] |= static_cast<uint8_t>(0x80u >> (c % 8));
  return ContoursOf({bits.data(), width, static_cast<int>(rows.size()), stride}, touch);
}
