// Cell painting and shifting, called directly on a started editor.
#include <string>
#include <vector>

#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "ops/cell_edit.h"
#include "test_support.h"

namespace {

// Runs on a started editor without its polling loop: the tests set the store and the pointer
// themselves, then call the operation. Members are initialised in the order they are declared, so
// s has to stay ahead of p and e, which refer into it.
struct CellEditTest : ::testing::Test {
  std::unique_ptr<HeadlessSession> s = StartedSession();
  Program& p = s->program;
  EditorState& e = p.editor;

  int At(int x, int y) const { return ColourNumber(DotAt(p.machine.display, 0, x, y)); }
  // The colour shown in the middle of a cell of grid g.
  int CellShown(int g, int row, int column) const {
    Dot c = CellCentre(e, g, row, column);
    return At(c.x, c.y);
  }
  // Writes straight into the store, then redraws the grid so that screen and store agree before
  // the operation under test starts.
  void Set(int g, std::initializer_list<std::pair<int, int>> cells, char symbol = '#') {
    for (auto [r, c] : cells) GridCell(e, g, r, c) = symbol;
    RedrawCells(p, g, false);
  }
  // Searches the full 64 x 64 store, not just the visible mesh, and counts any symbol other than
  // '-'. The result is ordered by row, then column, so expected lists must be in that order too.
  std::vector<std::pair<int, int>> SetCells(int g) {
    std::vector<std::pair<int, int>> out;
    for (int r = 1; r <= 64; ++r)
      for (int c = 1; c <= 64; ++c)
        if (GridCell(e, g, r, c) != '-') out.emplace_back(r, c);
    return out;
  }
  void PointAt(int x, int y) {
    e.PointerX = static_cast<int16_t>(x);
    e.PointerY = static_cast<int16_t>(y);
  }
  // The grids have to be redrawn here, since the cell size on screen depends on the mesh.
  void UseMesh(int n) {
    e.MeshSize = static_cast<int16_t>(n);
    DrawEditorScreen(p);
  }
};

TEST_F(CellEditTest, EditCellPaintsAndWritesEvenWhenTheCellHoldsTheSymbol) {
  GridCell(e, 1, 3, 6) = '#';  // set in the store but shown black
  // Grid 1 starts at dot (20, 20) with 16 dots to a cell, so x 100 gives 80 / 16 = 5, column 6,
  // and y 60 gives 40 / 16 = 2, row 3.
  PointAt(100, 60);
  EditCell(p, 1, EditMode::Set);
  EXPECT_EQ(GridCell(e, 1, 3, 6), '#');
  EXPECT_EQ(CellShown(1, 3, 6), 7);
  // Reset the cell on screen only, then a reset click paints it black again.
  PaintArea(p.machine.display, 363 + 8, 28, Colour::White, Colour::Cyan);
  PointAt(363 + 1, 21);
  EditCell(p, 2, EditMode::Reset);
  EXPECT_EQ(GridCell(e, 2, 1, 1), '-');
  EXPECT_EQ(CellShown(2, 1, 1), 0);
  EXPECT_TRUE(PointerShown(p.machine.mouse));
}

TEST_F(CellEditTest, EditCellAtMesh24RightmostDotEditsColumn24) {
  UseMesh(24);
  // At mesh 24 a cell is 256 / 24 = 10.67 dots wide, not a whole number. Offset 255 gives 255 * 24
  // / 256 = 23.9, which is column 24; counting with a width of 10 would give column 26. The row
  // works the same way, since 275 - 20 = 255.
  PointAt(363 + 255, 275);
  EditCell(p, 2, EditMode::Set);
  EXPECT_EQ(SetCells(2), (std::vector<std::pair<int, int>>{{24, 24}}));
  EXPECT_EQ(CellShown(2, 24, 24), 7);
  EXPECT_EQ(At(363 + 255, 275), 7);
  // Offset 256 is the first dot beyond the cells, and painting the last cell must not spill onto
  // it.
  EXPECT_EQ(At(363 + 256, 275), 3);
}

TEST_F(CellEditTest, RefusedShiftsChangeNothing) {
  struct Case {
    int dx, dy;
    std::pair<int, int> blocker;  // a set cell on the edge the shift would push out
  };
  // At mesh 16 a straight shift pushes out one edge and a diagonal shift two, so each diagonal
  // appears twice, with the blocker on either edge.
  const Case cases[] = {
      {-1, 0, {9, 1}},   {1, 0, {9, 16}},   {0, -1, {1, 9}},   {0, 1, {16, 9}},
      {-1, -1, {9, 1}},  {-1, -1, {1, 9}},  {1, -1, {9, 16}},  {1, -1, {1, 9}},
      {-1, 1, {9, 1}},   {-1, 1, {16, 9}},  {1, 1, {9, 16}},   {1, 1, {16, 9}},
  };
  for (const Case& c : cases) {
    for (int g : {1, 2}) {
      for (int r = 1; r <= 64; ++r) GridRow(e, g, r) = std::string(64, '-');
      // The rest of the pattern could move; the blocker stops all of it.
      Set(g, {{5, 5}, c.blocker}, 'x');
      // The copies are taken after Set, because its redraw works on the same page and would
      // otherwise count as a change.
      const auto rows = e.Store.grids;
      const auto page = p.machine.display.pages[0];
      const uint32_t calls = p.machine.mouse.calls;
      ShiftPattern(p, g, c.dx, c.dy);
      EXPECT_EQ(e.Store.grids, rows) << c.dx << "," << c.dy << " blocked at " << c.blocker.first << ","
                                     << c.blocker.second;
      EXPECT_EQ(p.machine.display.pages[0], page);
      EXPECT_EQ(p.machine.mouse.calls, calls) << "the pointer is not even hidden";
    }
  }
}

TEST_F(CellEditTest, AcceptedShiftsMoveTheVisiblePatternOneCell) {
  const std::pair<int, int> directions[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
  for (auto [dx, dy] : directions) {
    for (int r = 1; r <= 64; ++r) GridRow(e, 1, r) = std::string(64, '-');
    // These cells stay at least one away from the edges of the 16 x 16 square, so all eight shifts
    // are accepted: 2 and 15 become at worst 1 and 16.
    Set(1, {{8, 8}, {2, 15}, {15, 2}});
    ShiftPattern(p, 1, dx, dy);
    // The same dy is added to each row, so the list stays in the row order that SetCells returns.
    const std::vector<std::pair<int, int>> expected = {{2 + dy, 15 + dx}, {8 + dy, 8 + dx}, {15 + dy, 2 + dx}};
    EXPECT_EQ(SetCells(1), expected) << dx << "," << dy;
    EXPECT_EQ(CellShown(1, 8 + dy, 8 + dx), 7) << dx << "," << dy;
    EXPECT_EQ(CellShown(1, 8, 8), 0) << dx << "," << dy;
    EXPECT_TRUE(PointerShown(p.machine.mouse));
  }
}

TEST_F(CellEditTest, ShiftLeftLeavesTheColumnsOutsideTheMeshAlone) {
  // Column 1 is empty so that the shift left is allowed, and the 'o' cells start at column 17,
  // just outside the mesh. Column 16 must be filled with '-' and not with the 'o' next to it.
  for (int r = 1; r <= 16; ++r) GridRow(e, 2, r) = "-" + std::string(15, '#') + std::string(48, 'o');
  GridRow(e, 2, 17) = std::string(64, '#');
  ShiftPattern(p, 2, -1, 0);
  for (int r = 1; r <= 16; ++r)
    EXPECT_EQ(GridRow(e, 2, r), std::string(15, '#') + "-" + std::string(48, 'o')) << r;
  EXPECT_EQ(GridRow(e, 2, 17), std::string(64, '#'));
  EXPECT_EQ(CellShown(2, 1, 16), 0);
  EXPECT_EQ(CellShown(2, 1, 15), 7);
}

TEST_F(CellEditTest, ShiftDownMovesWholeRowsAndLeavesRowNPlus1) {
  // Row 1 is set only in columns 17 to 64, outside the mesh. A vertical shift carries them along
  // because it moves whole row strings, whereas a sideways shift leaves those columns in place.
  GridRow(e, 1, 1) = std::string(16, '-') + std::string(48, '#');
  GridRow(e, 1, 2) = "#" + std::string(63, '-');
  GridRow(e, 1, 17) = std::string(64, 'o');
  ShiftPattern(p, 1, 0, 1);
  EXPECT_EQ(GridRow(e, 1, 1), std::string(64, '-'));
  EXPECT_EQ(GridRow(e, 1, 2), std::string(16, '-') + std::string(48, '#')) << "the whole string moves";
  EXPECT_EQ(GridRow(e, 1, 3), "#" + std::string(63, '-'));
  EXPECT_EQ(GridRow(e, 1, 17), std::string(64, 'o'));
}

TEST_F(CellEditTest, ShiftRightThenLeftGivesThePatternBack) {
  for (int n : {16, 64}) {
    UseMesh(n);
    for (int r = 1; r <= 64; ++r) GridRow(e, 1, r) = std::string(64, '-');
    // The rightmost set cell is in column N - 1, so exactly one shift to the right fits. The cell
    // in column 1 moves to column 2, which leaves room for the shift back.
    Set(1, {{1, 1}, {3, 6}, {n, n - 1}, {n / 2, 2}});
    const auto before = e.Store.grids;
    ShiftPattern(p, 1, 1, 0);
    EXPECT_NE(e.Store.grids, before);
    ShiftPattern(p, 1, -1, 0);
    EXPECT_EQ(e.Store.grids, before) << n;
    ShiftPattern(p, 1, 1, 0);
    ShiftPattern(p, 1, 1, 0);  // refused: column N is set now
    EXPECT_EQ(GridCell(e, 1, n, n), '#') << n;
    // If the second shift had gone through, this cell would now be in column 3.
    EXPECT_EQ(GridCell(e, 1, 1, 2), '#') << n;
    EXPECT_EQ(GridCell(e, 1, 1, 3), '-') << n;
  }
}

}  // namespace

TEST(CellEditProgram, AShiftMarkHeldForManyPollsShiftsOnce) {
  // The right button stays down on grid 1's "shift right" mark for many polls.
  auto s = Session("click left 30 30\nmove 280 145\npress right\nwait 20\nrelease right\n");
  EXPECT_EQ(RunScript(*s), 0);
  EXPECT_EQ(GridCell(s->program.editor, 1, 1, 1), '-');
  EXPECT_EQ(GridCell(s->program.editor, 1, 1, 2), '#');
  EXPECT_EQ(GridCell(s->program.editor, 1, 1, 3), '-');
}
