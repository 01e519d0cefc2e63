/*
 * Tests the mine field of the game at the level of cell values and drawn glyphs. Most tests build
 * on FieldTest, which starts a headless program; they lay mines or seed the generator, call the
 * game's functions, then compare cells with expectations worked out here. Replay and FindSeed
 * serve the placement test: one predicts a placement from a seed, the other picks a seed whose
 * placement has a wanted property. One number per cell carries its whole state: 0 to 8 is an
 * unopened count, 101 and up an unopened mine, and negative values are cells already opened,
 * marked or stepped on.
 */
#include <cmath>
#include <set>
#include <utility>

#include "editor/editor_screen.h"
#include "game/glyphs.h"
#include "game_test_support.h"

namespace {

// A started program whose board area shows a freshly drawn grid.
struct FieldTest : ::testing::Test {
  ScratchDir dir;  // start-up looks for the score file here
  // Members are initialised in declaration order, so dir is in place when StartedSession() runs
  // and p can be taken from s. Destruction runs backwards, which ends the session before dir goes.
  std::unique_ptr<HeadlessSession> s = StartedSession();
  Program& p = s->program;

  // Writes only the listed cells, so the rest of the board must be blank beforehand. After
  // CountNeighbours a mine holds 101 plus the mines touching it: a lone one reads 101, each of a
  // touching pair 102.
  void LayMines(const std::vector<CellRef>& mines) {
    for (CellRef m : mines) BoardCell(p, m.row, m.column) = 100.0f;
    CountNeighbours(p);
  }
  Board Snapshot() {
    // BoardCell counts rows and columns from 1, Board from 0. The result is a copy, so later
    // clicks leave it as it was.
    Board b{};
    for (int r = 1; r <= kBoardSize; ++r)
      for (int c = 1; c <= kBoardSize; ++c) b[r - 1][c - 1] = BoardCell(p, r, c);
    return b;
  }
};

// Needs no bounds check: a position off the grid is simply not in the set. The cell itself is
// skipped, so a mine does not count itself here.
int MineNeighbours(const std::set<std::pair<int, int>>& mines, int row, int column) {
  int n = 0;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc)
      if ((dr || dc) && mines.count({row + dr, column + dc})) ++n;
  return n;
}

// The mine placement replayed from the generator in the documented order of
// draws: start row, start column, one draw per cell from the start cell on,
// wrapping round rows and columns, then row and column pairs until the
// minimum is reached (pairs landing on a mine are drawn again).
struct Placement {
  std::set<std::pair<int, int>> mines;
  // firstPass is the number of mines before any top-up; discarded counts top-up pairs that hit an
  // existing mine.
  int firstPass = 0, discarded = 0;
};
Placement Replay(int16_t seed, float threshold, int minimum) {
  Machine m;
  SeedRandom(m, seed);
  // Maps a draw in [0, 1) to 1..16; 0.5 gives floor(8) + 1 = 9.
  auto coordinate = [&] { return static_cast<int>(std::floor(16.0f * RandomReal(m))) + 1; };
  Placement out;
  // The row is drawn before the column, since declarators are evaluated left to right; swapping
  // them would change the whole placement.
  const int r0 = coordinate(), c0 = coordinate();
  std::vector<int> rows, columns;
  // With r0 = 14 the rows run 14, 15, 16, 1 to 13. Each row uses the same column order starting at
  // c0, so wrapping past column 16 stays in the row.
  for (int r = r0; r <= 16; ++r) rows.push_back(r);
  for (int r = 1; r < r0; ++r) rows.push_back(r);
  for (int c = c0; c <= 16; ++c) columns.push_back(c);
  for (int c = 1; c < c0; ++c) columns.push_back(c);
  for (int r : rows)
    for (int c : columns)
      if (RandomReal(m) > threshold) out.mines.insert({r, c});
  out.firstPass = static_cast<int>(out.mines.size());
  // Skipped when the first pass already reached the minimum, so surplus mines stay. The minimum
  // must not exceed the 256 cells, or the loop could not end.
  while (static_cast<int>(out.mines.size()) < minimum) {
    const int r = coordinate(), c = coordinate();
    if (!out.mines.insert({r, c}).second) ++out.discarded;
  }
  return out;
}

// The first seed from -20000 on whose replayed placement passes the test.
template <typename Test>
int16_t FindSeed(float threshold, Test test) {
  // The counter is an int because an int16_t could never exceed 32767 and the loop would have no
  // end.
  for (int seed = -20000; seed <= 32767; ++seed)
    if (test(Replay(static_cast<int16_t>(seed), threshold, kMinimumMines))) return static_cast<int16_t>(seed);
  // FAIL() needs a void function, so this records a failure and lets the caller carry on with seed
  // 0.
  ADD_FAILURE() << "no seed found";
  return 0;
}

}  // namespace

TEST(MineFieldSeed, FollowsMonthDayAndSecond) {
  // The seeds fit -20000 + second * (60 * month + 2 * day): 29 April at second 30 gives 30 * 298 =
  // 8940, hence -11060. Hour and minute play no part, and second 0 gives -20000 on any date.
  struct Case {
    int month, day, hour, minute, second;
    int16_t seed;
  } cases[] = {
      {4, 29, 12, 0, 30, -11060}, {4, 29, 9, 17, 30, -11060}, {4, 29, 12, 0, 0, -20000},
      {1, 1, 0, 0, 0, -20000},    {12, 31, 23, 59, 0, -20000}, {12, 31, 12, 0, 59, 26138},
      {1, 1, 12, 0, 1, -19938},
  };
  for (const Case& c : cases) {
    Program p;
    InitMachine(p.machine, DriverKind::Standard);
    SetVirtualClock(p.machine, LocalTime{1996, c.month, c.day, c.hour, c.minute, c.second});
    SeedFromClock(p);
    Machine reference;
    SeedRandom(reference, c.seed);
    // The seed is checked through its effect: both generators must yield the same eight draws.
    for (int k = 0; k < 8; ++k)
      ASSERT_EQ(RandomReal(p.machine), RandomReal(reference)) << c.month << "/" << c.day << " second " << c.second;
  }
}

TEST_F(FieldTest, PlacementFollowsTheDrawOrderAndTheMinimum) {
  struct Case {
    const char* what;
    float threshold;
    // Only lambdas without captures convert to this pointer type.
    bool (*wanted)(const Placement&);
  } cases[] = {
      {"first pass keeps 26 or more", kMineThreshold, [](const Placement& r) { return r.firstPass >= 26; }},
      {"top-up with a discarded draw", kMineThreshold,
       [](const Placement& r) { return r.firstPass < 25 && r.discarded > 0; }},
      {"no first-pass mine at all", 1.0f, [](const Placement&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int16_t seed = FindSeed(c.threshold, c.wanted);
    const Placement expected = Replay(seed, c.threshold, kMinimumMines);
    ClearBoard(p);
    // Nothing may draw between this and PlaceMines, because Replay starts drawing right after
    // seeding.
    SeedRandom(p.machine, seed);
    p.game.MinesLeft = 0;
    PlaceMines(p, c.threshold, kMinimumMines);
    // The top-up adds one mine at a time and so stops exactly at the minimum; a larger first pass
    // keeps its own number.
    EXPECT_EQ(p.game.MinesLeft, std::max<int>(expected.firstPass, kMinimumMines));
    for (int r = 1; r <= kBoardSize; ++r)
      for (int col = 1; col <= kBoardSize; ++col) {
        const bool mine = expected.mines.count({r, col}) != 0;
        const float count = static_cast<float>(MineNeighbours(expected.mines, r, col));
        EXPECT_EQ(BoardCell(p, r, col), mine ? 101.0f + count : count) << "cell " << r << "," << col;
      }
  }
}

TEST_F(FieldTest, NeighbourCounts) {
  std::vector<CellRef> allBut16x16, allBut1x8, allBut8x8;
  for (int r = 1; r <= 16; ++r)
    for (int c = 1; c <= 16; ++c) {
      if (!(r == 16 && c == 16)) allBut16x16.push_back({r, c});
      if (!(r == 1 && c == 8)) allBut1x8.push_back({r, c});
      if (!(r == 8 && c == 8)) allBut8x8.push_back({r, c});
    }
  struct Probe {
    int row, column;
    float value;
  };
  // Example: with all cells but (16, 16) mined, (15, 15) has seven mined neighbours and holds 101
  // + 7 = 108.
  struct Case {
    const char* what;
    std::vector<CellRef> mines;
    std::vector<Probe> probes;
  } cases[] = {
      {"lone corner mine", {{1, 1}}, {{1, 1, 101}, {1, 2, 1}, {2, 1, 1}, {2, 2, 1}, {1, 3, 0}, {3, 3, 0}}},
      {"touching mines", {{8, 8}, {8, 9}}, {{8, 8, 102}, {8, 9, 102}, {7, 8, 2}, {9, 9, 2}, {7, 10, 1}, {8, 11, 0}}},
      {"three in a row", {{5, 4}, {5, 5}, {5, 6}}, {{5, 5, 103}, {5, 4, 102}, {4, 5, 3}, {6, 3, 1}}},
      {"corner cell: three neighbours", allBut16x16, {{16, 16, 3}, {15, 15, 108}, {1, 1, 104}}},
      {"edge cell: five neighbours", allBut1x8, {{1, 8, 5}, {2, 8, 108}, {1, 16, 104}, {16, 8, 106}}},
      {"inner cell: eight neighbours", allBut8x8, {{8, 8, 8}, {9, 9, 108}, {5, 5, 109}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Mines of the previous case would otherwise still be counted.
    ClearBoard(p);
    LayMines(c.mines);
    for (const Probe& probe : c.probes) EXPECT_EQ(BoardCell(p, probe.row, probe.column), probe.value) << probe.row << "," << probe.column;
  }
}

TEST_F(FieldTest, ClickRules) {
  // A right click negates a mine (105 to -105) and lowers MinesLeft; on an unmined cell it changes
  // no value but sets outcome 2. A left click turns a count v into -1 - v and draws glyph v + 1,
  // so 3 becomes -4 with glyph 4; a mine is multiplied by -10 (102 to -1020) with outcome 1.
  // Negative cells ignore both buttons.
  struct Case {
    const char* button;
    float before, after;
    int16_t outcome, minesLost;
    int glyph;  // drawn on the cell, 0 for none
  } cases[] = {
      {"right", 105, -105, 0, 1, 12}, {"right", 0, 0, 2, 0, 0},      {"right", 3, 3, 2, 0, 0},
      {"right", -1, -1, 0, 0, 0},     {"right", -4, -4, 0, 0, 0},    {"right", -105, -105, 0, 0, 0},
      {"right", -1050, -1050, 0, 0, 0}, {"left", 3, -4, 0, 0, 4},    {"left", 1, -2, 0, 0, 2},
      {"left", 8, -9, 0, 0, 9},       {"left", 102, -1020, 1, 0, 11}, {"left", -1, -1, 0, 0, 0},
      {"left", -4, -4, 0, 0, 0},      {"left", -105, -105, 0, 0, 0}, {"left", -1050, -1050, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " click on " + std::to_string(c.before));
    // Wipes the glyph drawn by the previous case, which would spoil the black-cell checks.
    DrawGrid(p, 1);
    ClearBoard(p);
    // All other cells are 0, so a digit that wrongly spread to its neighbours would show up in the
    // loop below. A left click on 0 is left out because it would open the whole board.
    BoardCell(p, 5, 7) = c.before;
    p.game.MinesLeft = 25;
    p.game.GameOutcome = Outcome::Playing;
    if (std::string(c.button) == "right") {
      RightClickCell(p, 5, 7);
    } else {
      LeftClickCell(p, 5, 7);
    }
    EXPECT_EQ(BoardCell(p, 5, 7), c.after);
    EXPECT_EQ(static_cast<int>(p.game.GameOutcome), c.outcome);
    EXPECT_EQ(p.game.MinesLeft, 25 - c.minesLost);
    EXPECT_TRUE(c.glyph ? CellShowsGlyph(p, 5, 7, c.glyph) : CellIsBlack(p, 5, 7));
    // No other cell opens or shows anything.
    for (int r = 1; r <= kBoardSize; ++r)
      for (int col = 1; col <= kBoardSize; ++col)
        if (r != 5 || col != 7) {
          ASSERT_TRUE(BoardCell(p, r, col) == 0.0f && CellIsBlack(p, r, col)) << r << "," << col;
        }
  }
}

// A wall of mines in column 6, a ring of mines round the 3 x 3 square at
// rows and columns 11..13, and one more mine at (3, 12).
TEST_F(FieldTest, OpenAreaOpensExactlyTheRegionAndItsBorder) {
  std::vector<CellRef> mines;
  for (int r = 1; r <= 16; ++r) mines.push_back({r, 6});
  for (int k = 10; k <= 14; ++k) {
    mines.push_back({10, k});
    mines.push_back({14, k});
    // The corners were already added by the two lines above.
    if (k != 10 && k != 14) {
      mines.push_back({k, 10});
      mines.push_back({k, 14});
    }
  }
  mines.push_back({3, 12});
  LayMines(mines);
  // The expected area: the blank cells reached from the click through blank
  // cells (8 directions), with every safe neighbour of them.
  auto expectedArea = [](const Board& b, CellRef start) {
    std::set<std::pair<int, int>> blank, area;
    std::vector<CellRef> todo{start};
    while (!todo.empty()) {
      CellRef c = todo.back();
      todo.pop_back();
      // A blank cell can be queued by several neighbours; skipping repeats is what ends the
      // search.
      if (!blank.insert({c.row, c.column}).second) continue;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          const int r = c.row + dr, col = c.column + dc;
          if (r < 1 || r > 16 || col < 1 || col > 16) continue;
          const float v = b[r - 1][col - 1];
          // The start cell passes this test too, as the offsets include 0, 0. Mines and cells
          // opened earlier fail it.
          if (v >= 0 && v < 100) area.insert({r, col});
          if (v == 0) todo.push_back({r, col});
        }
    }
    return area;
  };
  std::set<std::pair<int, int>> opened;
  for (CellRef click : {CellRef{8, 2}, CellRef{12, 12}, CellRef{16, 16}}) {
    SCOPED_TRACE("click at " + std::to_string(click.row) + "," + std::to_string(click.column));
    const Board before = Snapshot();
    // expectedArea expands its start without checking it, so the click must be on a blank cell.
    ASSERT_EQ(BoardCell(p, click.row, click.column), 0.0f);
    const auto area = expectedArea(before, click);
    LeftClickCell(p, click.row, click.column);
    opened.insert(area.begin(), area.end());
    for (int r = 1; r <= kBoardSize; ++r)
      for (int c = 1; c <= kBoardSize; ++c) {
        const float v = before[r - 1][c - 1];
        if (area.count({r, c})) {
          EXPECT_EQ(BoardCell(p, r, c), -1.0f - v) << r << "," << c;
          EXPECT_TRUE(CellShowsGlyph(p, r, c, static_cast<int>(v) + 1)) << r << "," << c;
        } else {
          EXPECT_EQ(BoardCell(p, r, c), v) << r << "," << c;
          // Glyphs from earlier clicks stay on screen, so opened gathers all areas so far; every
          // other cell, mines included, must still be black.
          EXPECT_EQ(CellIsBlack(p, r, c), !opened.count({r, c})) << r << "," << c;
        }
      }
  }
  // The three clicks open the left strip, the ring's inside and the rest:
  // no safe cell is left unopened.
  for (int r = 1; r <= kBoardSize; ++r)
    for (int c = 1; c <= kBoardSize; ++c) EXPECT_FALSE(BoardCell(p, r, c) >= 0 && BoardCell(p, r, c) < 100) << r << "," << c;
  EXPECT_EQ(BoardCell(p, 12, 12), -1.0f);
  // (11, 11) touches the ring at (10, 10), (10, 11), (10, 12), (11, 10) and (12, 10), five mines,
  // so it ends as -6.
  EXPECT_EQ(BoardCell(p, 11, 11), -1.0f - 5.0f);
  EXPECT_EQ(BoardCell(p, 11, 12), -1.0f - 3.0f);
  EXPECT_EQ(BoardCell(p, 8, 5), -1.0f - 3.0f);
  EXPECT_EQ(BoardCell(p, 8, 7), -1.0f - 3.0f);
}

TEST_F(FieldTest, RevealShowsWhatIsLeftAndChangesNothing) {
  LayMines({{1, 1}, {1, 2}, {4, 4}, {9, 9}, {16, 16}});
  // (1, 1) touches one mine and goes from 102 to -102; (9, 9) goes from 101 to -1010; (16, 15)
  // counts one mine and becomes -2, shown as glyph 2.
  RightClickCell(p, 1, 1);   // marked
  LeftClickCell(p, 9, 9);    // stepped on
  LeftClickCell(p, 16, 15);  // a digit
  const Board before = Snapshot();
  RevealBoard(p);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_TRUE(CellShowsGlyph(p, 1, 1, 12));
  EXPECT_TRUE(CellShowsGlyph(p, 9, 9, 11));
  EXPECT_TRUE(CellShowsGlyph(p, 16, 15, 2));
  for (int r = 1; r <= kBoardSize; ++r)
    for (int c = 1; c <= kBoardSize; ++c) {
      const float v = before[r - 1][c - 1];
      // The three negative cells were checked above. Here an untouched mine must show glyph 10 and
      // a count v glyph v + 1.
      if (v >= 0) {
        EXPECT_TRUE(CellShowsGlyph(p, r, c, v >= 100 ? 10 : static_cast<int>(v) + 1)) << r << "," << c;
      }
    }
}

TEST_F(FieldTest, ClearBoardLeavesTheWeightTableAllZero) {
  SeedRandom(p.machine, 123);
  p.game.MinesLeft = 0;
  PlaceMines(p, kMineThreshold, kMinimumMines);
  RightClickCell(p, 1, 1);
  LeftClickCell(p, 8, 8);
  ClearBoard(p);
  // Walks every element of the table itself, so anything left outside the cells BoardCell is used
  // for here would be caught too.
  for (const auto& row : p.editor.WeightTable)
    for (float w : row) ASSERT_EQ(w, 0.0f);
}
