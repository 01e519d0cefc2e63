// Rotate: corners, four turns, and what stays untouched.
#include <gtest/gtest.h>

#include "ops/rotate.h"
#include "ops_support.h"

namespace {

using namespace ops_test;

// The screen is drawn again after the size is set, since the tests compare its dots with the store
// at this mesh.
std::unique_ptr<HeadlessSession> EditorAt(int n) {
  auto s = StartedSession();
  s->program.editor.MeshSize = static_cast<int16_t>(n);
  DrawEditorScreen(s->program);
  return s;
}

// Looks only inside the mesh square; together with a check of one cell, a count of 1 proves that
// the turn neither lost nor doubled it.
int SetCellsInSquare(EditorState& e, int grid) {
  int count = 0;
  for (int r = 1; r <= e.MeshSize; ++r)
    for (int c = 1; c <= e.MeshSize; ++c) count += GridCell(e, grid, r, c) == '#';
  return count;
}

struct CornerCase {
  int fromRow, fromColumn, toRow, toColumn;  // 0 stands for N
};

TEST(Rotate, CornersTurnCounterClockwise) {
  // The four cases form a ring: top right to top left, bottom left, bottom right and back to top
  // right.
  const CornerCase corners[] = {{1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}};
  // Mesh 5 has a middle cell that must stay in place, and at mesh 1 all four corners are the same
  // cell.
  for (int n : {16, 24, 64, 5, 1}) {
    for (const CornerCase& c : corners) {
      auto s = EditorAt(n);
      EditorState& e = s->program.editor;
      auto at = [n](int v) { return v == 0 ? n : v; };
      GridCell(e, 1, at(c.fromRow), at(c.fromColumn)) = '#';
      Rotate(s->program, 1);
      EXPECT_EQ(GridCell(e, 1, at(c.toRow), at(c.toColumn)), '#') << "mesh " << n;
      EXPECT_EQ(SetCellsInSquare(e, 1), 1) << "mesh " << n;
      EXPECT_EQ(ScreenShowsStore(s->program, 1), "");
    }
  }
}

TEST(Rotate, FourTurnsGiveThePatternBackAndTheOtherGridIsUntouched) {
  for (int n : {16, 48, 7}) {
    auto s = EditorAt(n);
    EditorState& e = s->program.editor;
    RandomBackground(e, static_cast<unsigned>(n));
    const PatternStore before = e.Store;
    Rotate(s->program, 1);
    // Without this a Rotate that did nothing would pass, as four turns give the pattern back.
    EXPECT_NE(e.Store.grids[0], before.grids[0]);
    EXPECT_EQ(e.Store.grids[1], before.grids[1]);
    for (int k = 0; k < 3; ++k) Rotate(s->program, 1);
    for (int r = 1; r <= kRows; ++r) {
      const std::string& row = GridRow(e, 1, r);
      const std::string& old = before.grids[0][static_cast<size_t>(r - 1)];
      if (r > n) {
        EXPECT_EQ(row, old) << "rows beyond the mesh are untouched";
      } else {
        EXPECT_EQ(row.substr(0, static_cast<size_t>(n)), old.substr(0, static_cast<size_t>(n)));
        // Beyond column N the row takes what the work area holds: "-" here.
        EXPECT_EQ(row.substr(static_cast<size_t>(n)), std::string(static_cast<size_t>(kRows - n), '-'));
      }
    }
    EXPECT_EQ(e.Store.grids[1], before.grids[1]);
  }
}

TEST(Rotate, EmptyAndFullSquaresStayAsTheyAre) {
  auto s = EditorAt(16);
  EditorState& e = s->program.editor;
  Rotate(s->program, 2);
  EXPECT_EQ(SetCellsInSquare(e, 2), 0);
  // Only the 16 columns of the mesh are set, so the full square counts 16 * 16 = 256.
  for (int r = 1; r <= 16; ++r) GridRow(e, 2, r).replace(0, 16, std::string(16, '#'));
  Rotate(s->program, 2);
  EXPECT_EQ(SetCellsInSquare(e, 2), 256);
  EXPECT_EQ(ScreenShowsStore(s->program, 2), "");
}

TEST(Rotate, TheButtonsUnderEachGridTurnThatGrid) {
  // One click under grid 1 and two under grid 2: the top right cell reaches (1, 1) after one turn
  // and (16, 1) after two, so a click that turned the wrong grid would show.
  auto s = RunEditorOn("click left 100 312\nclick left 520 312\nclick left 520 312\n", [](EditorState& e) {
    GridCell(e, 1, 1, 16) = '#';
    GridCell(e, 2, 1, 16) = '#';
  });
  EditorState& e = s->program.editor;
  EXPECT_EQ(GridCell(e, 1, 1, 1), '#');
  EXPECT_EQ(GridCell(e, 2, 16, 1), '#');
  EXPECT_EQ(SetCellsInSquare(e, 1), 1);
  EXPECT_EQ(SetCellsInSquare(e, 2), 1);
  EXPECT_EQ(ScreenShowsStore(s->program, 1), "");
  EXPECT_EQ(ScreenShowsStore(s->program, 2), "");
}

TEST(Rotate, AClickHeldForSeveralPollsTurnsOnce) {
  // The button stays down while the editor polls on; a second turn would carry the cell from (1,
  // 1) to (16, 1).
  auto s = RunEditorOn("move 100 312\npress left\nwait 5\nrelease left\n",
                       [](EditorState& e) { GridCell(e, 1, 1, 16) = '#'; });
  EXPECT_EQ(GridCell(s->program.editor, 1, 1, 1), '#');
  EXPECT_EQ(SetCellsInSquare(s->program.editor, 1), 1);
}

}  // namespace
