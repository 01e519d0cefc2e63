// The graphics side of the display: pages, viewport clipping, masks, fills,
// circles and captured images.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"

namespace {

struct DisplayTest : ::testing::Test {
  Display d;
  void SetUp() override { InitDisplay(d); }

  uint8_t At(int x, int y, int page = 0) const { return ColourNumber(DotAt(d, page, x, y)); }
  // Number of dots of the colour on the page inside the rectangle.
  int Count(int colour, Rect r = {0, 0, 639, 399}, int page = 0) const {
    int n = 0;
    for (int y = r.y1; y <= r.y2; ++y)
      for (int x = r.x1; x <= r.x2; ++x) n += At(x, y, page) == colour;
    return n;
  }
  // A closed diamond of diagonal lines of colour 3 around (100, 100).
  void DrawDiamond() {
    DrawLine(d, 100, 50, 150, 100, Colour::Cyan);
    DrawLine(d, 150, 100, 100, 150, Colour::Cyan);
    DrawLine(d, 100, 150, 50, 100, Colour::Cyan);
    DrawLine(d, 50, 100, 100, 50, Colour::Cyan);
  }
  // The dots of a horizontal run as a string of colour digits.
  std::string Run(int x1, int x2, int y) const {
    std::string s;
    for (int x = x1; x <= x2; ++x) s += static_cast<char>('0' + At(x, y));
    return s;
  }
};

// Every primitive drawn across the viewport's edges changes only dots inside
// it, at their absolute coordinates.
TEST_F(DisplayTest, EveryPrimitiveIsClippedToTheViewport) {
  Image block;
  block.width = 40;
  block.height = 40;
  block.dots.assign(40 * 40, Colour::Magenta);
  const std::vector<std::pair<std::string, std::function<void(Display&)>>> draws = {
      {"PlotDot", [](Display& x) { for (int i = 0; i < 640; ++i) PlotDot(x, i, i % 400, Colour::Magenta); }},
      {"DrawLine", [](Display& x) { DrawLine(x, 0, 0, 639, 399, Colour::Magenta); DrawLine(x, 0, 150, 639, 150, Colour::Magenta); }},
      {"DrawBox", [](Display& x) { DrawBox(x, 150, 150, 300, 300, Colour::Magenta); }},
      {"FillBox", [](Display& x) { FillBox(x, 0, 0, 639, 399, Colour::Magenta); }},
      {"PaintArea", [](Display& x) { PaintArea(x, 150, 150, Colour::Magenta, Colour::White); }},
      {"DrawCircle", [](Display& x) { DrawCircle(x, 100, 100, 30, Colour::Magenta); }},
      {"PutImage", [block](Display& x) { PutImage(x, 80, 80, block); }},
  };
  for (const auto& [name, draw] : draws) {
    InitDisplay(d);
    SetViewport(d, 100, 100, 199, 199);
    draw(d);
    const int inside = Count(5, {100, 100, 199, 199});
    EXPECT_GT(inside, 0) << name;
    EXPECT_EQ(Count(5), inside) << name << " drew outside the viewport";
  }
  // Coordinates stay absolute: the dot lands where it is addressed.
  InitDisplay(d);
  SetViewport(d, 100, 100, 199, 199);
  PlotDot(d, 150, 120, Colour::Yellow);
  EXPECT_EQ(At(150, 120), 6);
  PlotDot(d, 99, 120, Colour::Yellow);
  PlotDot(d, 150, 200, Colour::Yellow);
  EXPECT_EQ(Count(6), 1);
}

TEST_F(DisplayTest, ViewportFillPaintsTheAreaAndBorderLiesOneDotOutside) {
  SetViewport(d, 0, 0, 639, 399, Colour::Cyan);
  EXPECT_EQ(Count(3), 640 * 400);
  SetViewport(d, 10, 10, 629, 389, Colour::Black, Colour::Green);
  EXPECT_EQ(Count(0, {10, 10, 629, 389}), 620 * 380);
  // The frame is the box (9, 9)-(630, 390) and nothing else.
  EXPECT_EQ(Count(2), 2 * 622 + 2 * 380);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{9, 9}, {630, 9}, {9, 390}, {630, 390}, {320, 9}, {9, 200}})
    EXPECT_EQ(At(x, y), 2) << x << "," << y;
  EXPECT_EQ(At(8, 8), 3);
  EXPECT_EQ(At(631, 391), 3);
  // The new viewport clips.
  PlotDot(d, 5, 5, Colour::White);
  EXPECT_EQ(At(5, 5), 3);
}

// Mask bits are used from bit 15 down, one per dot from the first end dot,
// repeating every 16 dots; a clear bit leaves the dot as it was.
TEST_F(DisplayTest, LineMaskStartsAtBit15FromTheFirstEndDot) {
  struct Case {
    uint16_t mask;
    int x1, x2;
    std::string dots;  // x 0..39 of row 10, before: all 1
  };
  const Case cases[] = {
      {0xFFFF, 0, 39, std::string(40, '7')},
      {0x8000, 0, 39, "7111111111111111711111111111111171111111"},
      {0x3030, 0, 39, "1177111111771111117711111177111111771111"},
      // Drawn from the right: the pattern starts at x 39.
      {0x8000, 39, 0, "1111111711111111111111171111111111111117"},
      {0xC000, 5, 20, "1111177111111111111111111111111111111111"},
  };
  for (const Case& c : cases) {
    FillBox(d, 0, 0, 639, 399, Colour::Blue);
    DrawLine(d, c.x1, 10, c.x2, 10, Colour::White, c.mask);
    EXPECT_EQ(Run(0, 39, 10), c.dots) << std::hex << c.mask << " from " << std::dec << c.x1;
  }
  // The same along a vertical line.
  FillBox(d, 0, 0, 639, 399, Colour::Blue);
  DrawLine(d, 3, 0, 3, 39, Colour::White, 0x8000);
  for (int y = 0; y < 40; ++y) EXPECT_EQ(At(3, y), y % 16 == 0 ? 7 : 1) << y;
}

TEST_F(DisplayTest, BoxIncludesItsCornersAndTakesTheMask) {
  DrawBox(d, 10, 20, 30, 40, Colour::Red);
  EXPECT_EQ(Count(4), 2 * 21 + 2 * 19);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{10, 20}, {30, 20}, {10, 40}, {30, 40}}) EXPECT_EQ(At(x, y), 4);
  EXPECT_EQ(At(20, 30), 0);
  InitDisplay(d);
  DrawBox(d, 10, 20, 40, 50, Colour::Red, 0x3030);
  // The top edge from its first end dot: bits 13, 12, 5, 4 set.
  EXPECT_EQ(Run(10, 27, 20), "004400000044000000");
  DrawBox(d, 10, 20, 40, 50, Colour::Black, 0x3030);
  EXPECT_EQ(Count(4), 0) << "the same mask erases what it drew";
}

TEST_F(DisplayTest, PaintAreaIsBoundedByADiagonalLine) {
  // A closed diamond of diagonal lines: 4-connected filling stays inside.
  DrawDiamond();
  PaintArea(d, 100, 100, Colour::Yellow, Colour::Cyan);
  EXPECT_EQ(At(100, 100), 6);
  EXPECT_EQ(At(100, 52), 6);
  EXPECT_EQ(At(52, 100), 6);
  EXPECT_EQ(At(60, 60), 0) << "outside the diamond";
  EXPECT_EQ(At(140, 140), 0);
  EXPECT_EQ(At(100, 49), 0);
  EXPECT_EQ(At(0, 0), 0);
  EXPECT_EQ(Count(6, {0, 0, 639, 49}) + Count(6, {0, 151, 639, 399}), 0);
}

TEST_F(DisplayTest, PaintAreaStaysWholeOverManyFillsAsItsVisitedMarksWrap) {
  // A diamond filled 600 times in turn with two colours: every fill, those
  // after the marks' generation wraps included, paints the whole inside.
  DrawDiamond();
  PaintArea(d, 100, 100, Colour::Yellow, Colour::Cyan);
  const int inside = Count(6);
  ASSERT_GT(inside, 2000);
  for (int k = 1; k <= 600; ++k) {
    const int colour = k % 2 ? 5 : 6;
    PaintArea(d, 100, 100, ColourOfNumber(colour), Colour::Cyan);
    ASSERT_EQ(Count(colour), inside) << "fill " << k;
  }
}

TEST_F(DisplayTest, PaintAreaPaintsThroughOtherColoursAndItsOwn) {
  DrawBox(d, 10, 10, 60, 60, Colour::Cyan);
  FillBox(d, 20, 11, 24, 59, Colour::Yellow);  // a band of the fill colour splits the box
  FillBox(d, 40, 11, 44, 59, Colour::White);  // and one of another colour
  PaintArea(d, 15, 30, Colour::Yellow, Colour::Cyan);
  EXPECT_EQ(Count(6, {11, 11, 59, 59}), 49 * 49) << "the whole inside, bands included";
  EXPECT_EQ(Count(3), 4 * 50);
  EXPECT_EQ(At(5, 5), 0);
}

TEST_F(DisplayTest, PaintAreaFromABorderDotPaintsNothingAndStaysInTheViewport) {
  DrawBox(d, 10, 10, 60, 60, Colour::Cyan);
  PaintArea(d, 10, 30, Colour::Yellow, Colour::Cyan);
  EXPECT_EQ(Count(6), 0);
  // Outside the viewport nothing is painted, inside it the fill stops at the edge.
  SetViewport(d, 0, 0, 35, 399);
  PaintArea(d, 50, 30, Colour::Yellow, Colour::Cyan);
  EXPECT_EQ(Count(6), 0);
  PaintArea(d, 20, 30, Colour::Yellow, Colour::Cyan);
  EXPECT_EQ(Count(6), 49 * 25);
  EXPECT_EQ(At(36, 30), 0);
}

TEST_F(DisplayTest, CircleIsSymmetricAndClosed) {
  DrawCircle(d, 298, 72, 4, Colour::Cyan);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{302, 72}, {294, 72}, {298, 68}, {298, 76}}) EXPECT_EQ(At(x, y), 3);
  EXPECT_EQ(At(298, 72), 0);
  for (int dy = -5; dy <= 5; ++dy)
    for (int dx = -5; dx <= 5; ++dx) {
      EXPECT_EQ(At(298 + dx, 72 + dy), At(298 - dx, 72 + dy));
      EXPECT_EQ(At(298 + dx, 72 + dy), At(298 + dy, 72 + dx));
    }
  PaintArea(d, 298, 72, Colour::Yellow, Colour::Cyan);
  EXPECT_EQ(At(298, 72), 6);
  EXPECT_EQ(Count(6, {0, 0, 639, 399}), Count(6, {294, 68, 302, 76})) << "the fill leaked";
}

TEST_F(DisplayTest, CaptureAndPutCopyARectangleExactly) {
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) PlotDot(d, 100 + x, 50 + y, ColourOfNumber((x * 3 + y) % 8));
  Image image = CaptureImage(d, 100, 50, 129, 69);
  ASSERT_EQ(image.width, 30);
  ASSERT_EQ(image.height, 20);
  PutImage(d, 300, 200, image);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(At(300 + x, 200 + y), At(100 + x, 50 + y)) << x << "," << y;
  EXPECT_EQ(At(299, 200), 0);
  EXPECT_EQ(At(330, 220), 0);
}

TEST_F(DisplayTest, DrawingOnTheHiddenPageIsNotShown) {
  SetDisplayPages(d, 1, 0);
  FillBox(d, 0, 0, 639, 399, Colour::Red);
  std::vector<uint8_t> shown(640 * 400);
  ComposeShown(d, shown.data());
  EXPECT_EQ(shown[0], 0);
  EXPECT_EQ(At(0, 0, 0), 0);
  EXPECT_EQ(At(0, 0, 1), 4);
  SetDisplayPages(d, 0, 1);
  ComposeShown(d, shown.data());
  EXPECT_EQ(shown[200 * 640 + 320], 4);
  // Captures read the page drawn on.
  EXPECT_EQ(CaptureImage(d, 0, 0, 0, 0).dots[0], Colour::Black);
}

TEST_F(DisplayTest, ClearScreenModes) {
  auto paint = [&] {
    SetViewport(d, 0, 0, 639, 399, Colour::Magenta);
    SetViewport(d, 100, 100, 199, 199);
    PrintAt(d, 1, 1, "top");
    PrintAt(d, 25, 1, "bottom");
  };
  paint();
  ClearScreen(d, ClearMode::Viewport);
  EXPECT_EQ(Count(0), 100 * 100);
  EXPECT_EQ(CellOf(d, 1, 1).code, U't');
  paint();
  SetTextWindow(d, 2, 25);
  ClearScreen(d, ClearMode::Text);
  EXPECT_EQ(Count(0), 0);
  EXPECT_EQ(CellOf(d, 1, 1).code, U't') << "row 1 is outside the text window";
  EXPECT_EQ(CellOf(d, 25, 1).code, 0u);
  EXPECT_EQ(CursorPosition(d).row, 2);
  SetTextWindow(d, 1, 25);
  paint();
  ClearScreen(d, ClearMode::ViewportAndText);
  EXPECT_EQ(Count(0), 100 * 100);
  EXPECT_EQ(CellOf(d, 1, 1).code, 0u);
  paint();
  ClearScreen(d, ClearMode::All);
  EXPECT_EQ(Count(0), 640 * 400) << "the whole page, not only the viewport";
  EXPECT_EQ(CellOf(d, 25, 1).code, 0u);
}

}  // namespace

namespace {

// The area PaintArea must fill, found the plain way: every dot reachable from
// the start through 4-neighbours that are not of the border colour, inside
// the viewport.
std::vector<bool> ReachableArea(const Display& d, int x, int y, Colour border) {
  std::vector<bool> seen(kScreenWidth * kScreenHeight, false);
  const Rect v = d.viewport;
  auto open = [&](int px, int py) {
    return px >= v.x1 && px <= v.x2 && py >= v.y1 && py <= v.y2 && DotAt(d, d.drawPage, px, py) != border &&
           !seen[static_cast<size_t>(py * kScreenWidth + px)];
  };
  std::vector<std::pair<int, int>> todo;
  if (open(x, y)) todo.emplace_back(x, y), seen[static_cast<size_t>(y * kScreenWidth + x)] = true;
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    for (auto [nx, ny] : {std::pair{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}})
      if (open(nx, ny)) todo.emplace_back(nx, ny), seen[static_cast<size_t>(ny * kScreenWidth + nx)] = true;
  }
  return seen;
}

// Pictures of boxes, bars, single dots and gaps in three colours, some areas
// rectangles and some not, filled from many starting dots and viewports: the
// fill must paint exactly the reachable area and nothing else.
TEST(PaintAreaTest, PaintsExactlyTheReachableAreaOfManyPictures) {
  uint32_t seed = 12345;
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(n));
  };
  for (int round = 0; round < 400; ++round) {
    Display d;
    InitDisplay(d);
    SetViewport(d, 0, 0, 639, 399);
    for (int k = 0; k < 6; ++k) {
      int x1 = next(40), y1 = next(40);
      int x2 = x1 + next(12), y2 = y1 + next(12);
      const Colour colour = next(3) == 0 ? Colour::White : Colour::Cyan;
      if (next(2)) DrawBox(d, x1, y1, x2, y2, colour); else FillBox(d, x1, y1, x2, y2, colour);
    }
    for (int k = 0; k < 4; ++k) PlotDot(d, next(50), next(50), next(2) ? Colour::Black : Colour::Yellow);
    SetViewport(d, next(6), next(6), 40 + next(12), 40 + next(12));
    const int x = next(50), y = next(50);
    std::vector<uint8_t> before = d.pages[0];
    const std::vector<bool> area = ReachableArea(d, x, y, Colour::Cyan);
    PaintArea(d, x, y, Colour::Magenta, Colour::Cyan);
    for (int py = 0; py < 60; ++py)
      for (int px = 0; px < 60; ++px) {
        const size_t i = static_cast<size_t>(py * kScreenWidth + px);
        ASSERT_EQ(d.pages[0][i], area[i] ? 5 : before[i]) << "round " << round << " dot " << px << "," << py;
      }
  }
}

}  // namespace
