// A few resampling figures once more end to end: the headless program run on
// a script, the state read back from its dump.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ops_support.h"

namespace {

using namespace ops_test;

// The layout is fixed at 1 + 1 + 128 + 1 + 1 + 1 = 133 lines, and the tests index into it
// directly. Status stays -1 until the program has run.
struct Dump {
  int status = -1;
  std::vector<std::string> lines;  // "mesh N", "thickness T", 64 + 64 rows, "nonzero-weights K", "tool T", "font none"
  // Grid and row count from 1: Row(1, 1) is lines[2], and Row(2, 64) is lines[129], just ahead of
  // the weights in lines[130].
  const std::string& Row(int grid, int row) const { return lines[static_cast<size_t>(1 + (grid - 1) * 64 + row)]; }
};

// The dump command is added after the script, so the state read back is the one left by its last
// step. A test gives only the input and reads the result from the returned lines.
Dump RunHeadlessProgram(const std::string& script) {
  ScratchDir dir;
  {
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the program starts.
    std::ofstream("script.txt") << script << "dump state.txt\n";
  }
  Dump d;
  d.status = std::system((std::string(TESSERKA_HEADLESS) + " script.txt > /dev/null 2>&1").c_str());
  std::ifstream in("state.txt");
  for (std::string line; std::getline(in, line);) d.lines.push_back(line);
  EXPECT_EQ(d.lines.size(), 133u) << "no dump written";
  // The failed expectation above does not end the test, so the list is brought to full length to
  // keep later indexing in range.
  if (d.lines.size() != 133u) d.lines.resize(133);
  return d;
}

std::string SetCells(int n, int grid, const std::vector<std::pair<int, int>>& cells) {
  std::string s;
  for (auto [r, c] : cells) s += Click(CellDot(n, grid, r, c));
  return s;
}

// Holds the thickness dialog's decrease arrow for the polls that bring 100
// down to t: a step at the first poll, then one a poll from the 20th on.
std::string ThicknessTo(int t) {
  // Each step takes off 2, so t must be even and below 100. For 50 there are 25 steps and 25 + 18
  // = 43 polls: one step at poll 1 and 24 more at polls 20 to 43. The press itself is the first
  // poll, so the script waits for 42.
  const int steps = (100 - t) / 2;
  const int polls = steps <= 1 ? steps : steps + 18;
  return "click left 266 344\nmove 170 245\npress left\n" + (polls > 1 ? "wait " + std::to_string(polls - 1) + "\n" : "") +
         "release left\nclick left 440 248\n";
}

std::string MeshTo(int y) { return "click right 318 40\nclick left 298 " + std::to_string(y) + "\n"; }

TEST(HeadlessProgram, ThirteenCellsShrunkIntoSixSetTargetCellThree) {
  const std::pair<int, int> meshes[] = {{16, 72}, {48, 120}, {64, 136}};
  for (auto [n, markY] : meshes) {
    // The program starts at mesh 16, so only the other sizes need the menu. Cell 7 is the middle
    // one of 13: scaled to six cells it covers 2.77 to 3.23, as much of cell 3 as of cell 4, yet
    // only cell 3 may be set.
    const std::string script = (n == 16 ? "" : MeshTo(markY)) + SetCells(n, 1, {{1, 7}}) + Click(kShrinkButton) +
                               Drag(CellDot(n, 1, 1, 1), CellDot(n, 1, 1, 13)) +
                               Drag(CellDot(n, 2, 3, 1), CellDot(n, 2, 3, 6));
    const Dump d = RunHeadlessProgram(script);
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(d.lines[0], "mesh " + std::to_string(n));
    EXPECT_EQ(d.Row(2, 3).substr(0, 8), "--#-----") << "mesh " << n;
    EXPECT_EQ(d.lines[130], "nonzero-weights 0");
  }
}

TEST(HeadlessProgram, PlusSignAtThicknessFifty) {
  const std::string plus = SetCells(16, 1, {{1, 2}, {2, 1}, {2, 2}, {2, 3}, {3, 2}});
  const std::string source = Click(kShrinkButton) + Drag(CellDot(16, 1, 1, 1), CellDot(16, 1, 3, 3));
  const Dump five = RunHeadlessProgram(ThicknessTo(50) + plus + source +
                                       Drag(CellDot(16, 1, 6, 6), CellDot(16, 1, 10, 10)));
  EXPECT_EQ(five.lines[1], "thickness 50");
  // At thickness 50 the five source cells come out as five separate cells. The region tests
  // enlarge the same plus sign without lowering the thickness and get solid bars.
  const std::vector<std::string> expected = {"--#--", "-----", "#-#-#", "-----", "--#--"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(five.Row(1, 6 + k).substr(5, 5), expected[static_cast<size_t>(k)]);
  EXPECT_EQ(five.lines[130], "nonzero-weights 0");
  const Dump two = RunHeadlessProgram(ThicknessTo(50) + plus + source +
                                      Drag(CellDot(16, 2, 1, 1), CellDot(16, 2, 2, 2)));
  // Shrunk to 2 x 2 at the same thickness, the plus sign keeps only its bottom-right cell.
  EXPECT_EQ(two.Row(2, 1).substr(0, 2), "--");
  EXPECT_EQ(two.Row(2, 2).substr(0, 2), "-#");
}

TEST(HeadlessProgram, TwoByTwoIntoOneCellAtThicknessTwo) {
  const Dump d = RunHeadlessProgram(ThicknessTo(2) + SetCells(16, 2, {{5, 5}, {5, 6}, {6, 5}, {6, 6}}) +
                                    Click(kShrinkButton) + Drag(CellDot(16, 2, 5, 5), CellDot(16, 2, 6, 6)) +
                                    Drag(CellDot(16, 1, 16, 16), CellDot(16, 1, 16, 16)));
  EXPECT_EQ(d.lines[1], "thickness 2");
  // Offset 14 is column 15, so this also checks that the neighbour of the target cell stays empty.
  EXPECT_EQ(d.Row(1, 16).substr(14, 2), "-#");
  EXPECT_EQ(d.lines[130], "nonzero-weights 0");
}

TEST(HeadlessProgram, OneCellEnlargedAtThicknessZeroSetsOnlyTheMiddle) {
  const Dump d = RunHeadlessProgram(ThicknessTo(0) + SetCells(16, 1, {{1, 1}}) + Click(kShrinkButton) +
                                    Drag(CellDot(16, 1, 1, 1), CellDot(16, 1, 1, 1)) +
                                    Drag(CellDot(16, 1, 5, 5), CellDot(16, 1, 7, 7)));
  EXPECT_EQ(d.Row(1, 5).substr(4, 3), "---");
  // One source cell covers the whole 3 x 3 target, but at thickness 0 just the centre is set.
  EXPECT_EQ(d.Row(1, 6).substr(4, 3), "-#-");
  EXPECT_EQ(d.Row(1, 7).substr(4, 3), "---");
}

TEST(HeadlessProgram, MeshThereAndBackKeepsThePattern) {
  // Cell (16, 16) is the last corner of the starting mesh, and grid 2 has a cell of its own, so
  // losing an edge or one grid on the way would show.
  const Dump d = RunHeadlessProgram(SetCells(16, 1, {{3, 4}, {16, 16}}) + SetCells(16, 2, {{1, 1}}) + MeshTo(104) +
                                    MeshTo(72));
  EXPECT_EQ(d.lines[0], "mesh 16");
  EXPECT_EQ(d.Row(1, 3).substr(0, 16), "---#------------");
  EXPECT_EQ(d.Row(1, 16).substr(0, 16), "---------------#");
  EXPECT_EQ(d.Row(2, 1).substr(0, 16), "#---------------");
  EXPECT_EQ(d.lines[130], "nonzero-weights 0");
}


}  // namespace
