// The outline tracer: hand-made outlines for the shapes that matter, and on
// random glyphs the properties a renderer relies on (nonzero winding gives
// back exactly the set dots, every point a corner, no two sides crossing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <utility>

#include "fonts/glyph_outline.h"

namespace {

using Points = std::vector<OutlinePoint>;

TEST(GlyphOutline, ContoursRunWithTheDotsOnTheirRight) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    std::vector<Contour> contours;
  } table[] = {
      {"empty", {"--", "--"}, {}},
      {"one dot", {"#"}, {Points{{1, 1}, {1, 0}, {0, 0}, {0, 1}}}},
      {"full square, no point within a side", {"xx", "xx"}, {Points{{2, 2}, {2, 0}, {0, 0}, {0, 2}}}},
      {"bar, dots '.' and ' ' empty", {".## ", "    "}, {Points{{3, 2}, {3, 1}, {1, 1}, {1, 2}}}},
      {"hole: an inner contour the other way round",
       {"###", "#-#", "###"},
       {Points{{3, 3}, {3, 0}, {0, 0}, {0, 3}}, Points{{2, 1}, {2, 2}, {1, 2}, {1, 1}}}},
      {"dots touching at a corner stay two squares",
       {"#-", "-#"},
       {Points{{1, 2}, {1, 1}, {0, 1}, {0, 2}}, Points{{2, 1}, {2, 0}, {1, 0}, {1, 1}}}},
      {"the other diagonal",
       {"-#", "#-"},
       {Points{{2, 2}, {2, 1}, {1, 1}, {1, 2}}, Points{{1, 1}, {1, 0}, {0, 0}, {0, 1}}}},
      {"a region touching itself at a corner keeps both corners",
       {"-##", "#-#", "###"},
       {Points{{3, 3}, {3, 0}, {0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 3}}}},
      {"an L", {"#-", "##"}, {Points{{1, 2}, {1, 1}, {2, 1}, {2, 0}, {0, 0}, {0, 2}}}},
  };
  for (const auto& t : table) EXPECT_EQ(GlyphOutline(t.rows), t.contours) << t.what;
}

// Joined: contours meeting at a corner become one, passing the corner twice;
// a contour meeting itself stays one (joining it there would split it).
TEST(GlyphOutline, JoinedContoursGoOnAcrossACorner) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    std::vector<Contour> contours;
  } table[] = {
      {"one dot", {"#"}, {Points{{1, 1}, {1, 0}, {0, 0}, {0, 1}}}},
      {"dots touching at a corner are one contour",
       {"#-", "-#"},
       {Points{{1, 2}, {1, 1}, {2, 1}, {2, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 2}}}},
      {"the other diagonal",
       {"-#", "#-"},
       {Points{{2, 2}, {2, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 2}}}},
      {"a region touching itself at a corner stays one contour",
       {"-##", "#-#", "###"},
       {Points{{3, 3}, {3, 0}, {0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 3}}}},
      {"three dots on a diagonal",
       {"#--", "-#-", "--#"},
       {Points{{1, 3}, {1, 2}, {2, 2}, {2, 1}, {3, 1}, {3, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 3}}}},
      {"a dot at the corner of a ring joins its outer contour, the hole stays its own",
       {"###-", "#-#-", "####", "---#"},
       {Points{{3, 4}, {3, 2}, {4, 2}, {4, 0}, {3, 0}, {3, 1}, {0, 1}, {0, 4}},
        Points{{2, 2}, {2, 3}, {1, 3}, {1, 2}}}},
  };
  for (const auto& t : table) EXPECT_EQ(GlyphOutline(t.rows, CornerTouch::Joined), t.contours) << t.what;
}

// Nonzero winding of the contours around (px, py), a point off every side.
int Winding(const std::vector<Contour>& contours, double px, double py) {
  int winding = 0;
  for (const Contour& c : contours)
    for (size_t i = 0; i < c.size(); ++i) {
      const OutlinePoint a = c[i], b = c[(i + 1) % c.size()];
      if (a.x != b.x) continue;  // a ray to the right crosses only vertical sides
      if (a.x > px && ((a.y < py) != (b.y < py))) winding += b.y > a.y ? 1 : -1;
    }
  return winding;
}

// Whether the inside of a horizontal side crosses the inside of a vertical one.
bool Cross(OutlinePoint h0, OutlinePoint h1, OutlinePoint v0, OutlinePoint v1) {
  const int hx0 = std::min(h0.x, h1.x), hx1 = std::max(h0.x, h1.x);
  const int vy0 = std::min(v0.y, v1.y), vy1 = std::max(v0.y, v1.y);
  return v0.x > hx0 && v0.x < hx1 && h0.y > vy0 && h0.y < vy1;
}

TEST(GlyphOutline, RandomGlyphsComeBackExactlyFromTheirOutlines) {
  unsigned seed = 18;
  for (int n : {1, 2, 3, 5, 8, 13, 16, 24, 37, 64}) {
    for (int density : {2, 3, 5}) {
      std::vector<std::string> rows(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '-'));
      for (std::string& row : rows)
        for (char& c : row) {
          seed = seed * 1103515245u + 12345u;
          if ((seed >> 16) % 7 < static_cast<unsigned>(density)) c = '#';
        }
     for (CornerTouch touch : {CornerTouch::Apart, CornerTouch::Joined}) {
      const std::vector<Contour> contours = GlyphOutline(rows, touch);
      const std::string what =
          std::to_string(n) + "/" + std::to_string(density) + (touch == CornerTouch::Joined ? " joined" : " apart");
      // The winding at each dot's middle: clockwise around a set dot gives -1.
      for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
          ASSERT_EQ(Winding(contours, c + 0.5, n - r - 0.5), rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#' ? -1 : 0)
              << what << " row " << r << " column " << c;
      std::vector<std::pair<OutlinePoint, OutlinePoint>> sides;
      for (const Contour& contour : contours) {
        ASSERT_GE(contour.size(), 4u) << what;
        for (size_t i = 0; i < contour.size(); ++i) {
          const OutlinePoint a = contour[i], b = contour[(i + 1) % contour.size()],
                             after = contour[(i + 2) % contour.size()];
          ASSERT_TRUE((a.x == b.x) != (a.y == b.y)) << what << ": a side runs along the grid";
          ASSERT_NE(a.x == b.x, b.x == after.x) << what << ": every point is a corner";
          ASSERT_TRUE(a.x >= 0 && a.x <= n && a.y >= 0 && a.y <= n) << what;
          sides.emplace_back(a, b);
        }
      }
      for (const auto& [h0, h1] : sides)
        for (const auto& [v0, v1] : sides)
          if (h0.y == h1.y && v0.x == v1.x) {
            ASSERT_FALSE(Cross(h0, h1, v0, v1)) << what << ": sides cross";
          }
      // Joined, no two contours meet: those meeting at a corner are one.
      if (touch == CornerTouch::Joined) {
        std::map<std::pair<int, int>, size_t> owner;
        for (size_t k = 0; k < contours.size(); ++k)
          for (const OutlinePoint& p : contours[k]) {
            const auto [at, fresh] = owner.emplace(std::make_pair(p.x, p.y), k);
            ASSERT_TRUE(fresh || at->second == k) << what << ": contours " << at->second << " and " << k << " meet";
          }
        ASSERT_LE(contours.size(), GlyphOutline(rows).size()) << what;
      }
     }
    }
  }
}

}  // namespace
