// The weighted resampling: figures that depend on every step being rounded to
// single precision, the identities, and the weight table left clear.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/program.h"
#include "ops/mesh_change.h"
#include "ops/resample.h"

namespace {

using Rows = std::array<std::string, kRows>;

// The weights the thickness dialog derives on closing.
void SetThickness(EditorState& e, float thickness) {
  // The cube makes ThickWeight fall slowly at first and steeply towards 0: thickness 100 gives
  // weights 100 and 0, 50 gives 87.5 and 12.5, 2 gives about 5.9 and 94.1, and 0 gives 0 and 100.
  const float thin = 100.0f - thickness;
  e.Thickness = thickness;
  e.ThickWeight = 100.0f - thin * thin * thin / 10000.0f;
  e.ThinWeight = 100.0f - e.ThickWeight;
}

// Counts over the whole table, not just the block in use, so a weight left behind anywhere shows.
int NonZeroWeights(const EditorState& e) {
  int count = 0;
  for (const auto& row : e.WeightTable)
    for (float w : row) count += w != 0.0f;
  return count;
}

// A default Rows holds empty strings; they must be filled to kRows symbols before a test may index
// a cell by row and column.
Rows BlankRows() {
  Rows rows;
  rows.fill(std::string(kRows, '-'));
  return rows;
}

std::vector<std::string> Block(const Rows& rows, int h, int w) {
  std::vector<std::string> out;
  for (int r = 0; r < h; ++r) out.push_back(rows[static_cast<size_t>(r)].substr(0, static_cast<size_t>(w)));
  return out;
}

// A region of the given rows resampled as Shrink does at mesh n: the target
// pitches are the size ratio times the cell size.
std::vector<std::string> ShrinkBlock(EditorState& e, const std::vector<std::string>& source, int th, int tw, int n) {
  // Only the source rows are filled, each w symbols long; the rest stay empty strings. Cases that
  // grow, such as 3x3 into 5x5, therefore rely on ResampleBlock to lengthen the rows it writes.
  Rows rows;
  for (size_t k = 0; k < source.size(); ++k) rows[k] = source[k];
  const int h = static_cast<int>(source.size()), w = static_cast<int>(source[0].size());
  const float ps = 256.0f / static_cast<float>(n);
  // The ratio is rounded to single precision before it is multiplied: 13 columns into 6 at mesh 16
  // give 13 / 6 * 16, about 34.67 dots.
  const float py = static_cast<float>(h) / static_cast<float>(th) * ps;
  const float px = static_cast<float>(w) / static_cast<float>(tw) * ps;
  // Source and target are the same rows, so the expected figures hold only if no source cell is
  // read after it has been overwritten.
  ResampleBlock(e, rows, h, w, th, tw, ps, py, px, rows);
  return Block(rows, th, tw);
}

struct BlockCase {
  const char* name;
  int mesh;
  std::vector<std::string> source;
  int th, tw;
  float thickness;
  std::vector<std::string> expected;
};

// In the 5x5 cases at mesh 16 the target centres lie at 0.3, 0.9, 1.5, 2.1 and 2.7 source cells.
// Along the middle row, column 3 coincides with the centre of the plus (weight 1), columns 1 and 5
// lie 3.2 dots from the nearest cell centre (0.3125), and columns 2 and 4 lie 6.4 dots away (about
// 0.156). Thickness 100 keeps all three weights, 50 drops the smallest, 0 keeps only the 1.
const std::vector<std::string> kPlus = {"-#-", "###", "-#-"};
const std::vector<std::string> kOneOfThirteen = {"------#------"};

// The centre of source cell 7 lies at 6.5 cells, and 6.5 / (13 / 6) is 3, the very border between
// target cells 3 and 4, so the last bit of the rounding decides. The mesh scales all distances
// alike, hence one expected row for five meshes.
const BlockCase kBlockCases[] = {
    // 13 / 6 and its reciprocal rounded to single put source cell 7 into target cell 3 (exactly: 4).
    {"13 into 6, mesh 16", 16, kOneOfThirteen, 1, 6, 100, {"--#---"}},
    {"13 into 6, mesh 24", 24, kOneOfThirteen, 1, 6, 100, {"--#---"}},
    {"13 into 6, mesh 32", 32, kOneOfThirteen, 1, 6, 100, {"--#---"}},
    {"13 into 6, mesh 48", 48, kOneOfThirteen, 1, 6, 100, {"--#---"}},
    {"13 into 6, mesh 64", 64, kOneOfThirteen, 1, 6, 100, {"--#---"}},
    {"plus into 2x2 at 100", 16, kPlus, 2, 2, 100, {"-#", "##"}},
    {"plus into 2x2 at 50", 16, kPlus, 2, 2, 50, {"--", "-#"}},
    {"plus into 2x2 at 0", 16, kPlus, 2, 2, 0, {"--", "-#"}},
    {"plus into 5x5 at 100", 16, kPlus, 5, 5, 100, {"--#--", "--#--", "#####", "--#--", "--#--"}},
    {"plus into 5x5 at 50", 16, kPlus, 5, 5, 50, {"--#--", "-----", "#-#-#", "-----", "--#--"}},
    {"plus into 5x5 at 0", 16, kPlus, 5, 5, 0, {"-----", "-----", "--#--", "-----", "-----"}},
    {"one cell into 3x3 at 100", 16, {"#"}, 3, 3, 100, {"###", "###", "###"}},
    {"one cell into 3x3 at 0", 16, {"#"}, 3, 3, 0, {"---", "-#-", "---"}},
    {"empty into 2x5", 16, {"---", "---", "---"}, 2, 5, 100, {"-----", "-----"}},
    {"wider into narrower and taller", 32, {"#---#"}, 3, 2, 100, {"##", "##", "##"}},
};

TEST(ResampleBlock, FiguresOfTheSinglePrecisionArithmetic) {
  for (const BlockCase& c : kBlockCases) {
    // A fresh state for each case keeps weights left by one from changing the figures of the next.
    EditorState e;
    SetThickness(e, c.thickness);
    EXPECT_EQ(ShrinkBlock(e, c.source, c.th, c.tw, c.mesh), c.expected) << c.name;
    EXPECT_EQ(NonZeroWeights(e), 0) << c.name;
  }
}

// Steps of 2 are those of the dialog's arrows. All four centres lie 8 dots each way from the
// target centre, so the one sum is 4 / sqrt(128). Thickness 0 is left out because its threshold
// can round above the largest sum.
TEST(ResampleBlock, FullTwoByTwoIntoOneCellAtEveryThicknessFrom2) {
  for (int t = 2; t <= 100; t += 2) {
    EditorState e;
    SetThickness(e, static_cast<float>(t));
    EXPECT_EQ(ShrinkBlock(e, {"##", "##"}, 1, 1, 16), std::vector<std::string>{"#"}) << "thickness " << t;
    EXPECT_EQ(NonZeroWeights(e), 0);
  }
}

TEST(ResampleBlock, ThicknessZeroThresholdRoundsAboveASingleWeight) {
  // One coinciding-free pair 3 dots apart weighs 1/3; (1/3 * 100) / 100 in
  // single precision lies above 1/3, so nothing is set at thickness 0.
  EditorState e;
  Rows rows = BlankRows();
  rows[0][0] = '#';
  SetThickness(e, 0);
  // With pitches 4 (source), 10 (target rows) and 4 (target columns) the source centre is at (2,
  // 2) and the target centre at (5, 2), which gives the distance of 3.
  ResampleBlock(e, rows, 1, 1, 1, 1, 4.0f, 10.0f, 4.0f, rows);
  EXPECT_EQ(rows[0][0], '-');
  // The call above overwrote the cell with "-", so it has to be set again.
  rows[0][0] = '#';
  SetThickness(e, 2);
  ResampleBlock(e, rows, 1, 1, 1, 1, 4.0f, 10.0f, 4.0f, rows);
  EXPECT_EQ(rows[0][0], '#');
  EXPECT_EQ(NonZeroWeights(e), 0);
}

TEST(ResampleBlock, KeepsSymbolsBeyondTheTargetWidth) {
  EditorState e;
  SetThickness(e, 100);
  Rows rows = BlankRows();
  // 2 + 62 symbols make a full row. The "x" is neither cell symbol, so a write beyond column 1
  // would show there, and column 2 must keep its source symbol although it was read.
  rows[0] = "##" + std::string(62, 'x');
  ResampleBlock(e, rows, 1, 2, 1, 1, 16.0f, 32.0f, 32.0f, rows);
  EXPECT_EQ(rows[0], "##" + std::string(62, 'x'));
  rows[0] = "--" + std::string(62, 'x');
  ResampleBlock(e, rows, 1, 2, 1, 1, 16.0f, 32.0f, 32.0f, rows);
  EXPECT_EQ(rows[0], "--" + std::string(62, 'x'));
}

TEST(CellWeight, InverseDistanceInDotsAndOneWhereCentresCoincide) {
  EXPECT_EQ(CellWeight(1, 1, 16.0f, 16.0f, 1, 1, 16.0f), 1.0f);
  EXPECT_EQ(CellWeight(1, 1, 8.0f, 8.0f, 1, 1, 16.0f), 1.0f / std::sqrt(32.0f));  // 4 dots each way
  EXPECT_EQ(CellWeight(3, 1, 16.0f, 16.0f, 1, 1, 16.0f), 1.0f / 32.0f);
  // The first pair of indices goes with the two target pitches, the second with the source cell
  // size: target (1, 2) is centred at (8, 24), source (1, 1) at (2, 2), so 6 and 22 dots apart.
  EXPECT_EQ(CellWeight(1, 2, 16.0f, 16.0f, 1, 1, 4.0f), 1.0f / std::sqrt(36.0f + 484.0f));
}

// ResampleGrid on a fresh program whose grid 1 holds the given rows.
struct GridFixture : ::testing::Test {
  Program p;
  // Blanks both grids and sets the sizes afresh, so a test can call it again after Resample has
  // moved the mesh.
  void Start(int n, int m, float thickness) {
    EditorState& e = p.editor;
    for (auto& grid : e.Store.grids) grid = BlankRows();
    e.MeshSize = static_cast<int16_t>(n);
    e.CellSize = 256.0f / static_cast<float>(n);
    e.TargetMesh = static_cast<int16_t>(m);
    SetThickness(e, thickness);
  }
  Rows& Grid(int g) { return p.editor.Store.grids[static_cast<size_t>(g - 1)]; }
  // Taking the generator's output modulo 100, not through a distribution, gives the same pattern
  // for a seed on every standard library. Cells beyond n keep what they held.
  void RandomPattern(int g, int n, unsigned seed, int percent = 40) {
    std::mt19937 random(seed);
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c)
        Grid(g)[static_cast<size_t>(r)][static_cast<size_t>(c)] = static_cast<int>(random() % 100) < percent ? '#' : '-';
  }
  // Resamples grid 1 and moves to the new mesh as a redraw would.
  void Resample(int m) {
    // MeshSize and CellSize must still describe the old pattern during the call and move on only
    // afterwards; that lets a second Resample continue from the new size.
    p.editor.TargetMesh = static_cast<int16_t>(m);
    ResampleGrid(p, 1);
    p.editor.MeshSize = static_cast<int16_t>(m);
    p.editor.CellSize = 256.0f / static_cast<float>(m);
    EXPECT_EQ(NonZeroWeights(p.editor), 0);
  }
};

TEST_F(GridFixture, SameSizeLeavesThePatternUnchanged) {
  // At equal sizes each centre meets its own, with weight 1. Since 1 * 100 / 100 is exact, even
  // thickness 0 keeps the set cells, also at mesh 7, where the cell size is not a whole number.
  for (int n : {1, 7, 16, 24, 32, 48, 64}) {
    for (float t : {0.0f, 50.0f, 100.0f}) {
      Start(n, n, t);
      RandomPattern(1, n, static_cast<unsigned>(n));
      const Rows before = Grid(1);
      Resample(n);
      EXPECT_EQ(Grid(1), before) << "mesh " << n << " thickness " << t;
    }
  }
}

TEST_F(GridFixture, SixteenToThirtyTwoAndBackAtEveryThicknessFrom2) {
  for (int t = 2; t <= 100; t += 2) {
    Start(16, 32, static_cast<float>(t));
    RandomPattern(1, 16, static_cast<unsigned>(t));
    const Rows before = Grid(1);
    // Each new centre lies 4 dots each way from its old one, so all set cells get the same weight,
    // 1 / sqrt(32), and the thickness has nothing to tell apart.
    Resample(32);
    for (int r = 0; r < 32; ++r)
      for (int c = 0; c < 32; ++c)
        ASSERT_EQ(Grid(1)[static_cast<size_t>(r)][static_cast<size_t>(c)],
                  before[static_cast<size_t>(r / 2)][static_cast<size_t>(c / 2)])
            << "thickness " << t << " at " << r + 1 << "," << c + 1;
    Resample(16);
    EXPECT_EQ(Block(Grid(1), 16, 16), Block(before, 16, 16)) << "thickness " << t;
  }
}

TEST_F(GridFixture, ThirtyTwoToSixteenAtHundredSetsWhereAnyOfFourWasSet) {
  Start(32, 16, 100);
  // At 10 percent about a third of the 2x2 blocks hold a set cell, so both outcomes are tested; at
  // 40 percent few would be empty.
  RandomPattern(1, 32, 5, 10);
  const Rows before = Grid(1);
  Resample(16);
  for (int r = 0; r < 16; ++r) {
    for (int c = 0; c < 16; ++c) {
      bool any = false;
      // k / 2 and k % 2 walk the block: for r = 3, c = 5 they read rows 6 and 7, columns 10 and
      // 11, counted from 0.
      for (int k = 0; k < 4; ++k) any |= before[static_cast<size_t>(2 * r + k / 2)][static_cast<size_t>(2 * c + k % 2)] == '#';
      EXPECT_EQ(Grid(1)[static_cast<size_t>(r)][static_cast<size_t>(c)], any ? '#' : '-') << r + 1 << "," << c + 1;
    }
  }
}

TEST_F(GridFixture, ThirtyTwoToSixteenAtZeroKeepsOnlyTheLargestSums) {
  Start(32, 16, 0);
  // A full block, rows 4 and 5 by columns 6 and 7 from 0, which becomes target cell [2][3] with
  // the largest sum, 4 / sqrt(32).
  for (int k = 0; k < 4; ++k) Grid(1)[static_cast<size_t>(4 + k / 2)][static_cast<size_t>(6 + k % 2)] = '#';
  Grid(1)[0][0] = '#';
  // Three of four cells reach only three quarters of the largest sum, so this block is dropped, as
  // is the single cell above.
  Grid(1)[20][21] = Grid(1)[21][21] = Grid(1)[21][20] = '#';
  Resample(16);
  Rows expected = BlankRows();
  expected[2][3] = '#';
  EXPECT_EQ(Block(Grid(1), 16, 16), Block(expected, 16, 16));
}

TEST_F(GridFixture, ThicknessZeroThresholdAboveTheLargestSumSetsNothing) {
  // 64 -> 16: cell (1, 1) lies 6 dots each way from its new centre; its
  // weight 1/sqrt(72) is below (w * 100) / 100 in single precision.
  Start(64, 16, 0);
  Grid(1)[0][0] = '#';
  Resample(16);
  EXPECT_EQ(Block(Grid(1), 16, 16), Block(BlankRows(), 16, 16));
  // Cell (2, 2) lies 2 dots each way: 1/sqrt(8) passes.
  Start(64, 16, 0);
  Grid(1)[1][1] = '#';
  Resample(16);
  EXPECT_EQ(Grid(1)[0][0], '#');
  Start(64, 16, 2);
  Grid(1)[0][0] = '#';
  Resample(16);
  EXPECT_EQ(Grid(1)[0][0], '#');
}

TEST_F(GridFixture, ShrinkingLeavesRowsAndColumnsBeyondTheNewSize) {
  Start(64, 16, 100);
  RandomPattern(1, 64, 9);
  const Rows before = Grid(1);
  Resample(16);
  for (int r = 0; r < 64; ++r) {
    const size_t row = static_cast<size_t>(r);
    // Old symbols remain outside the new square, so code reading a grid must stop at the mesh
    // size.
    if (r >= 16) EXPECT_EQ(Grid(1)[row], before[row]);
    else EXPECT_EQ(Grid(1)[row].substr(16), before[row].substr(16));
  }
}

TEST_F(GridFixture, AnySizeFromOneToSixtyFour) {
  Start(1, 64, 100);
  Grid(1)[0][0] = '#';
  Resample(64);
  EXPECT_EQ(Block(Grid(1), 64, 64), std::vector<std::string>(64, std::string(64, '#')));
  // Goes on from the full 64 x 64 square just checked, not from a new Start.
  Resample(1);
  EXPECT_EQ(Grid(1)[0][0], '#');
  Start(7, 13, 100);
  // 3.5 / 7 equals 6.5 / 13, so the two middle centres coincide.
  Grid(1)[3][3] = '#';  // the middle cell stays the middle
  Resample(13);
  EXPECT_EQ(Grid(1)[6][6], '#');
  EXPECT_EQ(Grid(1)[0][0], '-');
  EXPECT_EQ(Grid(1)[12][12], '-');
}

TEST_F(GridFixture, ScratchRowsSurviveForTheLoader) {
  // The loader holds the file's lines in ScratchRows while it resamples.
  Start(16, 48, 60);
  RandomPattern(1, 16, 11);
  for (size_t k = 0; k < kRows; ++k) p.editor.ScratchRows[k] = "line " + std::to_string(k);
  const Rows lines = p.editor.ScratchRows;
  Resample(48);
  EXPECT_EQ(p.editor.ScratchRows, lines);
}

TEST_F(GridFixture, TheOtherGridIsNotTouched) {
  Start(32, 16, 100);
  // Filled to all 64 rows and columns, beyond the mesh of 32, so that a stray write anywhere in
  // grid 2 shows.
  RandomPattern(2, 64, 3);
  const Rows other = Grid(2);
  RandomPattern(1, 32, 4);
  Resample(16);
  EXPECT_EQ(Grid(2), other);
}

// A pattern not at the mesh size (a glyph, a file converted) is resampled as
// the mesh change would resample it at its own size, with its own cell size:
// the editor's mesh size, cell size and chosen mesh stay.
TEST_F(GridFixture, ResamplingBetweenSizesUsesTheirCellSizeAndLeavesTheEditors) {
  struct Case {
    int from, to;
  } cases[] = {{32, 24}, {16, 48}, {64, 7}};
  for (const Case& c : cases) {
    Start(c.from, c.to, 60);
    RandomPattern(1, c.from, static_cast<unsigned>(c.from * c.to));
    const Rows pattern = Grid(1);
    Resample(c.to);
    const Rows atItsSize = Grid(1);
    // Mesh 64 with target 48 is no case's pair of sizes, so a call that took its sizes from the
    // editor would give another pattern.
    Start(64, 48, 60);
    Grid(1) = pattern;
    ResampleGridBetween(p, 1, c.from, c.to);
    EXPECT_EQ(Grid(1), atItsSize) << c.from << " to " << c.to;
    EXPECT_EQ(p.editor.MeshSize, 64);
    EXPECT_EQ(p.editor.CellSize, 4.0f);
    EXPECT_EQ(p.editor.TargetMesh, 48);
  }
}

}  // namespace
