// The editor screen as start-up leaves it: frame, grids, shift marks, panel,
// selector and readouts; and the geometry that maps dots to cells.
#include <string>
#include <vector>

#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "test_support.h"

namespace {

// Every test gets a session of its own, so one may change the mesh, the cells or the screen
// without touching the next. The session must stay declared before p, which is bound to the
// program inside it.
struct ScreenTest : ::testing::Test {
  std::unique_ptr<HeadlessSession> s = StartedSession();
  Program& p = s->program;
  int At(int x, int y) const { return ColourNumber(DotAt(p.machine.display, 0, x, y)); }
  // The length counts text cells, not bytes. A cell whose code is 0 reads as a space, so a cell
  // never written compares equal to a blanked one.
  std::string TextAt(int row, int column, size_t length) const {
    std::string out;
    for (size_t k = 0; k < length; ++k) {
      char32_t c = CellOf(p.machine.display, row, column + static_cast<int>(k)).code;
      out += c ? EncodeUtf8(c) : " ";
    }
    return out;
  }
};

// The dots step over the border one at a time: at the bottom 391 is cyan, 390 green and 389 black.
// The viewport and the mouse range are held to the same black area, from 10 to 629 across and 10
// to 389 down.
TEST_F(ScreenTest, FrameIsCyanAroundABlackAreaInAGreenBox) {
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {639, 399}, {8, 200}, {320, 391}}) EXPECT_EQ(At(x, y), 3);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{9, 9}, {630, 9}, {9, 390}, {630, 390}, {320, 9}, {630, 200}})
    EXPECT_EQ(At(x, y), 2);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{10, 10}, {629, 389}, {320, 250}, {10, 389}}) EXPECT_EQ(At(x, y), 0);
  EXPECT_EQ(p.machine.display.viewport.x1, 10);
  EXPECT_EQ(p.machine.display.viewport.y2, 389);
  EXPECT_EQ(p.machine.mouse.maxpos_x, 629);
  EXPECT_EQ(p.machine.mouse.minpos_y, 10);
  EXPECT_TRUE(PointerShown(p.machine.mouse));
  EXPECT_EQ(p.editor.CellSize, 16.0f);
}

// Seventeen lines close sixteen cells, so each grid spans 256 dots from its first line to its
// last: 20 to 276, and 363 to 619.
TEST_F(ScreenTest, GridLinesAtMesh16) {
  for (int x0 : {20, 363}) {
    for (int i = 0; i <= 16; ++i) {
      for (int t = 20; t <= 276; ++t) {
        ASSERT_EQ(At(x0 + 16 * i, t), 3) << "vertical line " << i << " of the grid at " << x0;
        ASSERT_EQ(At(x0 + t - 20, 20 + 16 * i), 3) << "horizontal line " << i;
      }
    }
    // Two scans through the middle of each cell, one across and one down, find a line drawn where
    // none belongs.
    for (int r = 0; r < 16; ++r)
      for (int c = 0; c < 16; ++c)
        for (int k = 1; k < 16; ++k) {
          ASSERT_EQ(At(x0 + 16 * c + k, 20 + 16 * r + 8), 0);
          ASSERT_EQ(At(x0 + 16 * c + 8, 20 + 16 * r + k), 0);
        }
    EXPECT_EQ(At(x0 - 1, 100), 0);
    EXPECT_EQ(At(x0 + 257, 100), 0);
  }
}

// A cell is 256 / 24 = 10.67 dots here, so the lines fall on the whole part of each multiple:
// 10.67 gives 10, 21.33 gives 21, 42.67 gives 42. The gaps are therefore 10 or 11 dots wide.
TEST_F(ScreenTest, GridLinesAtMesh24) {
  p.editor.MeshSize = 24;
  DrawEditorScreen(p);
  const std::vector<int> first = {20, 30, 41, 52, 62, 73, 84};
  std::vector<int> xs, ys;
  // Row 25 lies between the horizontal lines at 20 and 30, so a cyan dot found on it can only
  // belong to a vertical line. The scan down column 25 works the same way.
  for (int x = 20; x <= 276; ++x)
    if (At(x, 25) == 3) xs.push_back(x);
  for (int y = 20; y <= 276; ++y)
    if (At(25, y) == 3) ys.push_back(y);
  ASSERT_EQ(xs.size(), 25u);
  ASSERT_EQ(ys.size(), 25u);
  EXPECT_EQ(std::vector<int>(xs.begin(), xs.begin() + 7), first);
  EXPECT_EQ(std::vector<int>(ys.begin(), ys.begin() + 7), first);
  EXPECT_EQ(xs.back(), 276);
  EXPECT_EQ(ys.back(), 276);
  EXPECT_EQ(At(363 + 10, 25), 3);
  EXPECT_EQ(At(363 + 21, 25), 3);
  EXPECT_EQ(At(363 + 20, 25), 0);
  EXPECT_EQ(At(298, 88), 6) << "the selector marks 24";
  EXPECT_EQ(At(298, 72), 0);
}

// Row and column place the label in text cells counted from 1; the other numbers are dots. The box
// follows from the label: Mesh at row 3, column 39 starts at 8 * 39 - 12 = 300, ends at 8 * 43 - 6
// = 338, and runs from 16 * 2 = 32 to 16 * 3 = 48.
struct Box {
  const char* label;
  int row, column, colour;
  int x1, y1, x2, y2;
};
// The shift mark test reads this table too, to excuse red dots. A new red button has to be entered
// here or its dots count as stray there.
const Box kBoxes[] = {
    {"Mesh", 3, 39, 4, 300, 32, 338, 48},       {"IMAGES", 12, 38, 4, 292, 176, 346, 192},
    {"FILE", 20, 6, 3, 36, 304, 74, 320},        {"FILE", 20, 72, 3, 564, 304, 602, 320},
    {"CLEAR", 20, 29, 4, 220, 304, 266, 320},    {"CLEAR", 20, 48, 4, 372, 304, 418, 320},
    {"ROTATE", 20, 12, 3, 84, 304, 138, 320},    {"ROTATE", 20, 64, 3, 500, 304, 554, 320},
    {"Shrink", 22, 6, 3, 36, 336, 90, 352},      {"Mirror", 22, 16, 3, 116, 336, 170, 352},
    {" Copy ", 22, 26, 3, 196, 336, 250, 352},   {" QUIT ", 22, 38, 4, 292, 336, 346, 352},
    {"SprImp", 22, 50, 3, 388, 336, 442, 352},   {"UpDown", 22, 60, 3, 468, 336, 522, 352},
    {"Revers", 22, 70, 3, 548, 336, 602, 352},   {"%", 22, 34, 3, 260, 336, 274, 352},
    {"?", 22, 47, 3, 364, 336, 378, 352},
};

TEST_F(ScreenTest, EveryButtonHasItsLabelAndBox) {
  for (const Box& b : kBoxes) {
    EXPECT_EQ(TextAt(b.row, b.column, std::string(b.label).size()), b.label);
    for (int x = b.x1; x <= b.x2; ++x) {
      ASSERT_EQ(At(x, b.y1), b.colour) << b.label << " top at " << x;
      ASSERT_EQ(At(x, b.y2), b.colour) << b.label << " bottom at " << x;
    }
    for (int y = b.y1; y <= b.y2; ++y) {
      ASSERT_EQ(At(b.x1, y), b.colour) << b.label << " left at " << y;
      ASSERT_EQ(At(b.x2, y), b.colour) << b.label << " right at " << y;
    }
    // Black just inside the corner and just left of the box shows that the outline is one dot
    // thick.
    EXPECT_EQ(At(b.x1 + 1, b.y1 + 1), 0) << b.label;
    EXPECT_EQ(At(b.x1 - 1, b.y1 + 8), 0) << b.label;
  }
}

// The box ends 3 dots right of the label's last cell, counted in cells, and
// a label of blanks in colour 0 erases a button of the same length.
TEST_F(ScreenTest, DrawButtonBoxFollowsTheLabelsCells) {
  // The label fills 1 + 2 = 3 cells, so the box runs from 8 * 37 - 12 = 284 to 8 * 40 - 6 = 314,
  // and dot 315 must stay black.
  DrawButton(p, 15, 37, "a漢", Colour::Magenta);  // between the grids
  EXPECT_EQ(At(8 * 37 - 12, 16 * 15 - 16), 5);
  EXPECT_EQ(At(8 * (37 + 3) - 6, 16 * 15), 5) << "a full-width character counts two cells";
  EXPECT_EQ(At(8 * (37 + 3) - 5, 16 * 15), 0);
  // Three blanks take as many cells as the label before, so the black box covers exactly the
  // magenta one. A shorter blank label would leave its right side standing.
  DrawButton(p, 15, 37, "   ", Colour::Black);
  for (int y = 16 * 15 - 16; y <= 16 * 15; ++y)
    for (int x = 8 * 37 - 12; x <= 8 * 40 - 6; ++x) ASSERT_EQ(At(x, y), 0) << x << "," << y;
  EXPECT_EQ(TextAt(15, 37, 3), "   ");
}

TEST_F(ScreenTest, SelectorFrameLabelsAndCircles) {
  for (int x = 290; x <= 348; ++x) EXPECT_EQ(At(x, 148), 3);
  for (int y = 30; y <= 148; ++y) EXPECT_EQ(At(290, y), 3);
  const char* labels[] = {"16x16", "24x24", "32x32", "48x48", "64x64"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(TextAt(5 + k, 39, 5), labels[k]);
    const int y = 72 + 16 * k;
    // The circle has its centre at 298 and a radius of 4, so its outline is met at 294, at 302 and
    // four dots above the centre.
    EXPECT_EQ(At(302, y), 3);
    EXPECT_EQ(At(294, y), 3);
    EXPECT_EQ(At(298, y - 4), 3);
    EXPECT_EQ(At(298, y), k == 0 ? 6 : 0) << "only 16 is marked";
  }
  EXPECT_EQ(TextAt(24, 20, 8), "TESSERKA");
  EXPECT_EQ(TextAt(24, 54, 8), "Apr29/96");
}

TEST_F(ScreenTest, MarkMeshFillsTheCircleOfTheMeshSize) {
  const std::pair<int, int> cases[] = {{16, 72}, {24, 88}, {32, 104}, {48, 120}, {64, 136}};
  for (auto [mesh, y] : cases) {
    // Each case starts from a cleared viewport and a newly drawn panel, so the mark of the case
    // before cannot be counted. The mesh size is set before MarkMesh, which picks the circle by
    // it.
    ClearScreen(p.machine.display, ClearMode::Viewport);
    DrawPanel(p);
    p.editor.MeshSize = static_cast<int16_t>(mesh);
    MarkMesh(p);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(At(298, 72 + 16 * k), 72 + 16 * k == y ? 6 : 0) << mesh;
    EXPECT_EQ(At(298, y - 3), 6);
    EXPECT_EQ(At(298, y - 5), 0) << "the fill stays in its circle";
    EXPECT_TRUE(PointerShown(p.machine.mouse));
  }
}

TEST_F(ScreenTest, ShiftMarksAreFilledRedTrianglesThatDoNotLeak) {
  // The corners of one triangle, and a dot within it that shows whether it was filled.
  struct Mark {
    int vx[3], vy[3], fx, fy;
  };
  // The second eight are the marks of grid 2: those of grid 1 moved right by 363 - 20 = 343, so
  // that 12 becomes 355 and 148 becomes 491.
  const Mark marks[] = {
      {{12, 12, 25}, {12, 25, 12}, 13, 13},       {{12, 18, 18}, {148, 158, 138}, 13, 148},
      {{12, 12, 25}, {284, 271, 284}, 13, 283},   {{148, 158, 138}, {12, 18, 18}, 148, 13},
      {{138, 158, 148}, {278, 278, 284}, 148, 279}, {{278, 278, 284}, {138, 158, 148}, 279, 148},
      {{271, 284, 284}, {12, 12, 25}, 283, 13},   {{284, 284, 271}, {284, 271, 284}, 283, 283},
      {{355, 355, 368}, {12, 25, 12}, 356, 13},   {{355, 361, 361}, {148, 158, 138}, 356, 148},
      {{355, 355, 368}, {284, 271, 284}, 356, 283}, {{491, 501, 481}, {12, 18, 18}, 491, 13},
      {{481, 501, 491}, {278, 278, 284}, 491, 279}, {{621, 621, 627}, {138, 158, 148}, 622, 148},
      {{614, 627, 627}, {12, 12, 25}, 626, 13},   {{627, 627, 614}, {284, 271, 284}, 626, 283},
  };
  // This asks about the upright rectangle around the three corners, not the triangle itself, so
  // red counts as stray once it lies outside that rectangle.
  auto inMarkBox = [&](int x, int y) {
    for (const Mark& m : marks) {
      int x1 = std::min({m.vx[0], m.vx[1], m.vx[2]}), x2 = std::max({m.vx[0], m.vx[1], m.vx[2]});
      int y1 = std::min({m.vy[0], m.vy[1], m.vy[2]}), y2 = std::max({m.vy[0], m.vy[1], m.vy[2]});
      if (x >= x1 && x <= x2 && y >= y1 && y <= y2) return true;
    }
    return false;
  };
  for (const Mark& m : marks) {
    EXPECT_EQ(At(m.fx, m.fy), 4) << m.fx << "," << m.fy;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(At(m.vx[k], m.vy[k]), 4);
  }
  // Each mark's hit area (tested by the dispatch) shows red where it is painted.
  EXPECT_EQ(At(14, 14), 4);
  EXPECT_EQ(At(148, 15), 4);
  EXPECT_EQ(At(624, 148), 4);
  // Red is found only in the marks and in the red boxes.
  int stray = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 640; ++x) {
      // The whole page is searched, since a fill that escapes through a gap in an outline can
      // spread far from its mark.
      if (At(x, y) != 4 || inMarkBox(x, y)) continue;
      bool onRedBox = false;
      for (const Box& b : kBoxes)
        if (b.colour == 4 && x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2) onRedBox = true;
      stray += !onRedBox;
    }
  EXPECT_EQ(stray, 0);
}

TEST_F(ScreenTest, StatusReadouts) {
  struct Case {
    int x, y;
    const char* position;
    const char* cell;  // nullptr: blank
  };
  // The cell readout gives the row first: (100, 60) is 40 dots down and 80 across, so 40 / 16 =
  // 2.5 is row 3 and 80 / 16 = 5 is column 6. Dots 276 and 619 lie on closing lines, which belong
  // to no cell. Blank cases follow filled ones, so an old readout left standing would show.
  const Case cases[] = {
      {100, 60, "(100, 60)", "[  3,  6]"},   {5, 123, "(  5,123)", nullptr},
      {276, 100, "(276,100)", nullptr},      {275, 275, "(275,275)", "[ 16, 16]"},
      {20, 20, "( 20, 20)", "[  1,  1]"},    {363, 20, "(363, 20)", "[  1,  1]"},
      {618, 36, "(618, 36)", "[  2, 16]"},   {619, 36, "(619, 36)", nullptr},
      {300, 100, "(300,100)", nullptr},      {100, 276, "(100,276)", nullptr},
  };
  for (const Case& c : cases) {
    p.editor.PointerX = static_cast<int16_t>(c.x);
    p.editor.PointerY = static_cast<int16_t>(c.y);
    ShowStatus(p);
    EXPECT_EQ(TextAt(24, 37, 9), c.position);
    EXPECT_EQ(TextAt(20, 37, 9), c.cell ? c.cell : "         ") << c.x << "," << c.y;
    for (int k = 0; k < 9; ++k)
      EXPECT_EQ(CellOf(p.machine.display, 20, 37 + k).colour, c.cell ? Colour::ReverseCyan : Colour::White)
          << c.x << "," << c.y;
    // The readout is written in reversed cyan, but the text colour must be white again afterwards
    // for whatever is printed next.
    EXPECT_EQ(p.machine.display.textColour, Colour::White);
  }
  // The cell readout reads the cell size: over row 2, column 15 at mesh 24.
  p.editor.MeshSize = 24;
  DrawEditorScreen(p);
  // 11 / 10.67 is just over 1, giving row 2, and 150 / 10.67 is just over 14, giving column 15.
  // With the size of mesh 16 the same dot would read row 1, column 10.
  p.editor.PointerX = 20 + 150;
  p.editor.PointerY = 20 + 11;
  ShowStatus(p);
  EXPECT_EQ(TextAt(20, 37, 9), "[  2, 15]");
  // Reversed cyan on screen.
  EXPECT_EQ(ShownDot(p, 8 * 36 + 1, 16 * 19 + 1), 3);
}

TEST_F(ScreenTest, RedrawCellsOnlySetPaintsNothingForABlankGrid) {
  // A copy of the whole page is compared, so even one dot painted by either call fails the test.
  const auto before = p.machine.display.pages[0];
  RedrawCells(p, 1, true);
  RedrawCells(p, 2, true);
  EXPECT_EQ(p.machine.display.pages[0], before);
  EXPECT_TRUE(PointerShown(p.machine.mouse));
}

TEST_F(ScreenTest, RedrawCellsPaintsTheVisibleSquareFromTheRows) {
  GridCell(p.editor, 2, 2, 3) = '#';
  GridCell(p.editor, 2, 16, 16) = 'x';  // anything but "-" is drawn set by the full redraw
  GridCell(p.editor, 2, 1, 17) = '#';   // outside the visible square
  GridCell(p.editor, 2, 17, 1) = '#';
  RedrawCells(p, 2, true);
  EXPECT_EQ(At(363 + 40, 20 + 24), 7);
  EXPECT_EQ(At(363 + 248, 20 + 248), 0) << "onlySet paints only \"#\"";
  // A stale white cell becomes black in the full redraw.
  PaintArea(p.machine.display, 363 + 8, 20 + 8, Colour::White, Colour::Cyan);
  // With false both states are painted, which clears the stale cell and also draws the "x" that
  // the call before passed over.
  RedrawCells(p, 2, false);
  EXPECT_EQ(At(363 + 8, 20 + 8), 0);
  EXPECT_EQ(At(363 + 40, 20 + 24), 7);
  EXPECT_EQ(At(363 + 248, 20 + 248), 7);
  EXPECT_EQ(At(363 + 33, 20 + 17), 7) << "the whole cell";
  EXPECT_EQ(At(363 + 32, 20 + 17), 3) << "up to its lines";
  EXPECT_EQ(At(20 + 40, 20 + 24), 0) << "grid 1 untouched";
}

// Worked values of the cell geometry for every mesh size.
TEST(GeometryTest, GridLinesAndCellCentres) {
  struct Case {
    int mesh;
    float cellSize;
    std::vector<int> lines, centres;
  };
  // Lines and centres are both cut to whole dots from the exact product: at mesh 24 the first
  // centre, 5.33, becomes 5 and the third, 26.67, becomes 26.
  const Case cases[] = {
      {16, 16.0f, {0, 16, 32, 48}, {8, 24, 40}},
      {24, 10.666667f, {0, 10, 21, 32, 42, 53, 64}, {5, 16, 26, 37}},
      {32, 8.0f, {0, 8, 16, 24}, {4, 12, 20}},
      {48, 5.3333335f, {0, 5, 10, 16, 21, 26, 32}, {2, 8, 13, 18}},
      {64, 4.0f, {0, 4, 8, 12}, {2, 6, 10}},
  };
  for (const Case& c : cases) {
    EditorState e;
    e.MeshSize = static_cast<int16_t>(c.mesh);
    UpdateCellSize(e);
    EXPECT_EQ(e.CellSize, c.cellSize);
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(GridLine(e, static_cast<int>(i) + 1), c.lines[i]) << c.mesh;
    // Lines are numbered from 1, so the line after the last cell has number mesh + 1 and closes
    // the grid.
    EXPECT_EQ(GridLine(e, c.mesh + 1), 256) << c.mesh;
    for (size_t i = 0; i < c.centres.size(); ++i) {
      Dot d1 = CellCentre(e, 1, static_cast<int>(i) + 1, static_cast<int>(i) + 1);
      EXPECT_EQ(d1.x, 20 + c.centres[i]) << c.mesh;
      EXPECT_EQ(d1.y, 20 + c.centres[i]) << c.mesh;
      EXPECT_EQ(CellCentre(e, 2, 1, static_cast<int>(i) + 1).x, 363 + c.centres[i]) << c.mesh;
    }
    CellIndex top = CellAt(e, 2, 363, 20);
    EXPECT_EQ(top.row, 1);
    EXPECT_EQ(top.column, 1);
    // Dot 275 is offset 255, the last one inside: at mesh 64, 255 / 4 = 63.75 falls in row 64.
    CellIndex last = CellAt(e, 1, 275, 275);
    EXPECT_EQ(last.row, c.mesh);
    EXPECT_EQ(last.column, c.mesh);
  }
  EditorState e;
  e.CellSize = 256.0f / 24.0f;
  // Offset 52 - 20 = 32 is exactly a grid line, and a dot on a line belongs to the cell that
  // begins there. A quotient a hair under 3 would name cell 3 instead.
  EXPECT_EQ(CellAt(e, 1, 30, 52).row, 4) << "32 / 10.666667 rounds to 3.0 in single precision";
  EXPECT_EQ(CellAt(e, 1, 52, 30).column, 4);
  EXPECT_EQ(CellAt(e, 2, 363 + 255, 20).column, 24);
}

// Every size a file can bring: the first line at 0, the last at 256 (the
// product alone falls a hair short of 256 at sizes such as 47, 55 and 61).
TEST(GeometryTest, TheLastGridLineIs256AtEverySize) {
  for (int n = 1; n <= 64; ++n) {
    EditorState e;
    e.MeshSize = static_cast<int16_t>(n);
    e.CellSize = 256.0f / static_cast<float>(n);
    EXPECT_EQ(GridLine(e, 1), 0) << n;
    EXPECT_EQ(GridLine(e, n + 1), 256) << n;
    // Strictly rising lines mean that no cell shrinks to nothing, even at 64, where each is 4 dots
    // wide.
    for (int i = 1; i <= n; ++i) EXPECT_LT(GridLine(e, i), GridLine(e, i + 1)) << n << " line " << i;
  }
}

// A grid takes in its first line but not its closing one, which makes 256 dots each way: 20 to 275
// in grid 1, and 363 to 618 across grid 2.
TEST(GeometryTest, GridBoundsStopAt275) {
  EXPECT_TRUE(InGrid(1, 275, 275));
  EXPECT_FALSE(InGrid(1, 276, 100));
  EXPECT_FALSE(InGrid(1, 100, 276));
  EXPECT_FALSE(InGrid(1, 19, 100));
  EXPECT_TRUE(InGrid(2, 363, 20));
  EXPECT_FALSE(InGrid(2, 362, 20));
  EXPECT_FALSE(InGrid(2, 619, 20));
  EXPECT_EQ(GridOrigin(1), 20);
  EXPECT_EQ(GridOrigin(2), 363);
}

}  // namespace
