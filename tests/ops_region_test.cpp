// Region operations driven through the editor loop by scripts: the cells they
// change, the cells they leave, and a screen that shows the store afterwards.
#include <gtest/gtest.h>

#include "ops/region_copy.h"
#include "ops/region_transform.h"
#include "ops_support.h"

namespace {

using namespace ops_test;

// The first character of the first line goes to (row, column), counting from 1; further characters
// run to the right and further lines downwards.
struct Patch {
  int grid, row, column;
  std::vector<std::string> lines;
};

// An empty after list means that the script must leave the store exactly as it was. The before
// patches lie on a random background, so a case has to set the cells that its result depends on.
struct RegionCase {
  const char* name;
  int mesh;
  std::vector<Patch> before, after;  // after: the cells expected to differ from before
  std::string script;
};

// Good for mesh 16 only, as the dot of a cell depends on the cell size; cases at another mesh call
// CellDot themselves.
std::string D(int grid, int row, int column) { return CellDot(16, grid, row, column); }

// Several cases turn on order or limits. A copy one cell to the right overlaps its source, so the
// source must be read in full before anything is written: "##-#" pasted one column on gives
// "###-#", not a run of repeated cells. Shrinking a region onto itself needs the same. A copy of
// three rows placed at row 15 would end at row 17, beyond N = 16, and is dropped whole rather than
// cut off at the edge.
std::vector<RegionCase> Cases() {
  // No row here reads the same in both directions, so a mirror that did nothing would be noticed.
  // With a width of 5, column 3 is its own mirror image, as the table below shows.
  const std::vector<std::string> odd = {"#-#--", "##---", "-#-##"};
  const std::vector<std::string> oddMirrored = {"--#-#", "---##", "##-#-"};
  return {
      {"Mirror of one cell", 16, {{1, 4, 4, {"#"}}}, {}, Click(kMirrorButton) + Drag(D(1, 4, 4), D(1, 4, 4))},
      {"UpDown of one cell", 16, {{1, 4, 4, {"#"}}}, {}, Click(kUpDownButton) + Drag(D(1, 4, 4), D(1, 4, 4))},
      {"Revers of one cell", 16, {{1, 4, 4, {"#"}}}, {{1, 4, 4, {"-"}}},
       Click(kReversButton) + Drag("78 78", "82 82")},
      {"Mirror of odd width keeps the middle column", 16, {{1, 2, 3, odd}}, {{1, 2, 3, oddMirrored}},
       Click(kMirrorButton) + Drag(D(1, 2, 3), D(1, 4, 7))},
      {"Mirror dragged from bottom-right to top-left", 16, {{1, 2, 3, odd}}, {{1, 2, 3, oddMirrored}},
       Click(kMirrorButton) + Drag(D(1, 4, 7), D(1, 2, 3))},
      {"Mirror twice restores", 16, {{1, 2, 3, odd}}, {},
       Click(kMirrorButton) + Drag(D(1, 2, 3), D(1, 4, 7)) + Click(kMirrorButton) + Drag(D(1, 4, 7), D(1, 2, 3))},
      {"UpDown of three rows", 16, {{1, 5, 1, {"#--", "-#-", "--#"}}}, {{1, 5, 1, {"--#", "-#-", "#--"}}},
       Click(kUpDownButton) + Drag(D(1, 7, 3), D(1, 5, 1))},
      {"UpDown of an even height in grid 2", 16, {{2, 15, 14, {"##-", "#--"}}}, {{2, 15, 14, {"#--", "##-"}}},
       Click(kUpDownButton) + Drag(D(2, 15, 14), D(2, 16, 16))},
      {"Revers in grid 2", 16, {{2, 1, 1, {"#-", "--"}}}, {{2, 1, 1, {"-#", "##"}}},
       Click(kReversButton) + Drag(D(2, 2, 2), D(2, 1, 1))},
      {"Mirror in grid 2 at mesh 48", 48, {{2, 40, 44, {"##-#"}}}, {{2, 40, 44, {"#-##"}}},
       Click(kMirrorButton) + Drag(CellDot(48, 2, 40, 44), CellDot(48, 2, 40, 47))},
      // The button held down from "Mirror" into the grid: the press at y 344
      // becomes the bottom edge, so rows 6..16 and columns 6..8 are mirrored.
      {"Press outside the grid is clamped into it", 16, {{1, 6, 6, std::vector<std::string>(11, "#--")}},
       {{1, 6, 6, std::vector<std::string>(11, "--#")}}, "move 140 344\npress left\nmove 100 100\nrelease left\n"},
      // Shrink's target drag released on the dot row where the source drag
      // was released goes on; the next press and release gives the far corner.
      {"Release on the previous release's row keeps dragging", 16, {{1, 1, 1, {"#", "-", "#"}}},
       {{1, 1, 6, {"##", "##", "--", "##", "##"}}},
       Click(kShrinkButton) + "drag 28 28 28 60\ndrag 100 28 100 60\nmove 130 90\npress left\nrelease left\n"},
      {"Copy onto its own top-left cell", 16, {{1, 3, 3, odd}}, {},
       Click(kCopyButton) + Drag(D(1, 3, 3), D(1, 5, 7)) + Click(D(1, 3, 3))},
      {"Copy one cell right is moved, not smeared", 16, {{1, 3, 3, {"##-#-", "#-##-"}}},
       {{1, 3, 3, {"###-#", "##-##"}}}, Click(kCopyButton) + Drag(D(1, 3, 3), D(1, 4, 6)) + Click(D(1, 3, 4))},
      {"Copy down and left overlapping the source", 16, {{1, 3, 3, {"#--", "-#-", "--#"}}},
       {{1, 4, 2, {"#--", "-#-", "--#"}}},
       Click(kCopyButton) + Drag(D(1, 3, 3), D(1, 5, 5)) + Click(D(1, 4, 2))},
      {"Copy that reaches beyond row N writes nothing", 16, {{1, 1, 1, {"###", "###", "###"}}}, {},
       Click(kCopyButton) + Drag(D(1, 1, 1), D(1, 3, 3)) + Click(D(1, 15, 1))},
      {"Copy that reaches beyond column N writes nothing", 16, {{1, 1, 1, {"###"}}}, {},
       Click(kCopyButton) + Drag(D(1, 1, 1), D(1, 1, 3)) + Click(D(2, 1, 15))},
      {"Copy placed outside both grids writes nothing", 16, {{1, 1, 1, {"###"}}}, {},
       Click(kCopyButton) + Drag(D(1, 1, 1), D(1, 1, 3)) + Click("320 100")},
      {"Copy from grid 1 into grid 2", 16, {{1, 2, 2, {"#-", "-#"}}, {2, 9, 9, {"--", "##"}}},
       {{2, 9, 9, {"#-", "-#"}}}, Click(kCopyButton) + Drag(D(1, 2, 2), D(1, 3, 3)) + Click(D(2, 9, 9))},
      {"Copy from grid 2 into grid 1 at mesh 24", 24, {{2, 20, 20, {"-#", "#-"}}, {1, 1, 1, {"##", "##"}}},
       {{1, 1, 1, {"-#", "#-"}}},
       Click(kCopyButton) + Drag(CellDot(24, 2, 20, 20), CellDot(24, 2, 21, 21)) + Click(CellDot(24, 1, 1, 1))},
      {"SprImp adds set cells and never resets one", 16, {{1, 1, 1, {"#-", "--"}}, {2, 5, 5, {"-#", "##"}}},
       {{2, 5, 5, {"##", "##"}}}, Click(kSprImpButton) + Drag(D(1, 1, 1), D(1, 2, 2)) + Click(D(2, 5, 5))},
      {"SprImp of an empty region changes nothing", 16, {{1, 1, 1, {"---", "---"}}, {1, 6, 6, {"#-#", "-#-"}}}, {},
       Click(kSprImpButton) + Drag(D(1, 1, 1), D(1, 2, 3)) + Click(D(1, 6, 6))},
      {"Shrink into the same size reproduces the source", 16, {{1, 2, 2, odd}}, {{2, 10, 10, odd}},
       Click(kShrinkButton) + Drag(D(1, 2, 2), D(1, 4, 6)) + Drag(D(2, 10, 10), D(2, 12, 14))},
      {"Shrink of an empty region resets the target", 16, {{1, 1, 1, {"--", "--"}}, {1, 8, 8, {"###", "###"}}},
       {{1, 8, 8, {"---", "---"}}}, Click(kShrinkButton) + Drag(D(1, 1, 1), D(1, 2, 2)) + Drag(D(1, 8, 8), D(1, 9, 10))},
      {"Shrink of a 2x2 block into one cell", 16, {{2, 1, 1, {"##", "##"}}, {2, 16, 16, {"-"}}},
       {{2, 16, 16, {"#"}}}, Click(kShrinkButton) + Drag(D(2, 1, 1), D(2, 2, 2)) + Drag(D(2, 16, 16), D(2, 16, 16))},
      {"Shrink of the plus sign into 5x5", 16, {{1, 1, 1, {"-#-", "###", "-#-"}}},
       {{1, 10, 10, {"--#--", "--#--", "#####", "--#--", "--#--"}}},
       Click(kShrinkButton) + Drag(D(1, 1, 1), D(1, 3, 3)) + Drag(D(1, 10, 10), D(1, 14, 14))},
      {"Shrink onto itself enlarged", 16, {{1, 1, 1, {"#-", "--"}}},
       {{1, 1, 1, {"##--", "##--", "----", "----"}}},
       Click(kShrinkButton) + Drag(D(1, 1, 1), D(1, 2, 2)) + Drag(D(1, 1, 1), D(1, 4, 4))},
  };
}

TEST(RegionOperations, ChangeExactlyTheCellsTheyName) {
  // A fixed starting seed, raised by one for each case, gives varied backgrounds that are the same
  // on each run, so a failure can be repeated.
  unsigned seed = 1;
  for (const RegionCase& c : Cases()) {
    // Filled in by the setup function below, which gets the editor state to prepare, and compared
    // after the script has run.
    EditorState expected;
    auto s = RunEditorOn(
        c.script,
        [&](EditorState& e) {
          RandomBackground(e, seed);
          for (const Patch& patch : c.before) Put(e, patch.grid, patch.row, patch.column, patch.lines);
          // Copied once the background and the before patches are in place. Cells that no after
          // patch names must therefore keep their random contents, which is how a stray write
          // anywhere in the store is caught.
          expected.Store = e.Store;
          for (const Patch& patch : c.after) Put(expected, patch.grid, patch.row, patch.column, patch.lines);
        },
        c.mesh);
    const Program& p = s->program;
    // The comparison takes in both grids and the full stored rows, including the cells outside the
    // mesh that the screen does not show.
    for (int g = 1; g <= 2; ++g)
      for (int r = 1; r <= kRows; ++r)
        EXPECT_EQ(p.editor.Store.grids[g - 1][r - 1], expected.Store.grids[g - 1][r - 1])
            << c.name << ": grid " << g << " row " << r;
    // An empty string means that the grid on screen agrees with the store, so an operation that
    // changed cells without redrawing them fails here.
    EXPECT_EQ(ScreenShowsStore(p, 1), "") << c.name;
    EXPECT_EQ(ScreenShowsStore(p, 2), "") << c.name;
    // The weights used while resampling must be back at zero, whichever operation ran.
    EXPECT_EQ(NonZeroWeights(p.editor), 0) << c.name;
    ++seed;
  }
}

TEST(RegionOperations, ReversOfTheWholeGridInvertsOnlyTheVisibleSquare) {
  // Neither size divides the grid's 256 dots evenly: the cells are 10.67 and 12.8 dots wide, so
  // rounding at the edges matters.
  for (int n : {24, 20}) {
    EditorState before;
    // The drag runs from the last dot of grid 1 to its first, backwards, so the corners have to be
    // put in order before the region is used.
    auto s = RunEditorOn(Click(kReversButton) + Drag("275 275", "20 20"),
                         [&](EditorState& e) {
                           RandomBackground(e, static_cast<unsigned>(n));
                           // Taken after the background is drawn, since the expected value of each
                           // cell is worked out from what it held before.
                           before.Store = e.Store;
                         },
                         n);
    EditorState& e = s->program.editor;
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kRows; ++c) {
        const char old = GridCell(before, 1, r, c);
        const char inverted = old == '#' ? '-' : '#';
        // A cell is inverted only if both its row and its column are within the mesh. At mesh 20,
        // cell (20, 20) changes while (20, 21) and (21, 20) keep their old symbol. ASSERT ends the
        // test at the first wrong cell instead of reporting thousands.
        ASSERT_EQ(GridCell(e, 1, r, c), r <= n && c <= n ? inverted : old) << "mesh " << n << " " << r << "," << c;
      }
    }
    // Index 1 is grid 2, which the drag never touched.
    EXPECT_EQ(e.Store.grids[1], before.Store.grids[1]);
    EXPECT_EQ(ScreenShowsStore(s->program, 1), "");
  }
}

// The button's inside while each phase waits for input, and after.
struct MarkingCase {
  // A script may stop halfway through an operation, which leaves the button as it looks while the
  // editor waits for more input. The point (x, y) lies inside the button and colour is the number
  // expected there.
  const char* name;
  std::string script;
  int x, y, colour;
};

TEST(RegionOperations, ButtonsAreMarkedWhileTheyRun) {
  // Operations with a single region go from 6 while choosing to 0 when done. Those with a source
  // and a target show 6 for the source, then 1 for the target, then 0. The scripts for one button
  // differ only in how many of these steps they carry out.
  const MarkingCase cases[] = {
      {"Mirror choosing its region", Click(kMirrorButton), 120, 340, 6},
      {"UpDown choosing its region", Click(kUpDownButton), 470, 340, 6},
      {"Revers choosing its region", Click(kReversButton), 550, 340, 6},
      {"Revers done", Click(kReversButton) + Drag(D(1, 1, 1), D(1, 1, 1)), 550, 340, 0},
      {"Copy choosing its source", Click(kCopyButton), 200, 340, 6},
      {"Copy choosing its target", Click(kCopyButton) + Drag(D(1, 1, 1), D(1, 1, 1)), 200, 340, 1},
      {"Copy done", Click(kCopyButton) + Drag(D(1, 1, 1), D(1, 1, 1)) + Click(D(1, 5, 5)), 200, 340, 0},
      {"SprImp choosing its target", Click(kSprImpButton) + Drag(D(1, 1, 1), D(1, 1, 1)), 400, 340, 1},
      {"Shrink choosing its source", Click(kShrinkButton), 40, 340, 6},
      {"Shrink choosing its target", Click(kShrinkButton) + Drag(D(1, 1, 1), D(1, 1, 1)), 40, 340, 1},
      {"Shrink done", Click(kShrinkButton) + Drag(D(1, 1, 1), D(1, 1, 1)) + Drag(D(1, 5, 5), D(1, 6, 6)), 40, 340,
       0},
  };
  for (const MarkingCase& c : cases) {
    // The setup function is empty because the marking does not depend on the pattern.
    auto s = RunEditorOn(c.script, [](EditorState&) {});
    EXPECT_EQ(ColourNumber(DotAt(s->program.machine.display, 0, c.x, c.y)), c.colour) << c.name;
  }
}

TEST(RegionOperations, CopyOutlineIsErasedAsItFollowsThePointer) {
  // The script ends while the target is chosen, the pointer at (100, 100):
  // the outline of the 2 x 2 block (16 dots each way between the corner
  // dots) was drawn there and erased in black, dashing the grid line y 116.
  auto s = RunEditorOn(Click(kCopyButton) + Drag(D(1, 1, 1), D(1, 2, 2)) + "move 100 100\n",
                       [](EditorState& e) { Put(e, 1, 1, 1, {"##", "##"}); });
  const EditorState& e = s->program.editor;
  // The two cells are one apart at 16 dots a cell. With the pointer at (100, 100) the outline's
  // far corner is therefore at (116, 116).
  EXPECT_EQ(e.DragEnd.x - e.DragStart.x, 16);
  const Display& d = s->program.machine.display;
  // Counts black dots along the outline's bottom edge, 17 dots from x 100 to 116. This edge falls
  // on a grid line, as 20 + 6 * 16 = 116, so erasing in black leaves gaps in the cyan.
  int erased = 0;
  for (int x = 100; x <= 116; ++x) erased += DotAt(d, 0, x, 116) == Colour::Black;
  // At least one gap shows that the outline was drawn and erased here; fewer than 17 shows that it
  // was dashed and not solid.
  EXPECT_GT(erased, 0);
  EXPECT_LT(erased, 17);  // dashed
  // The dots just left and right of the edge are still cyan, so the outline was no wider than the
  // copied block.
  EXPECT_EQ(DotAt(d, 0, 99, 116), Colour::Cyan);
  EXPECT_EQ(DotAt(d, 0, 117, 116), Colour::Cyan);
}

TEST(RegionOperations, TheTargetClickIsNotTakenAsAnEditClick) {
  // The button stays down for a few polls after the target click: the block's
  // reset top-left cell must stay reset.
  auto s = RunEditorOn(Click(kCopyButton) + Drag(D(1, 1, 1), D(1, 1, 2)) + "move " + D(2, 4, 4) +
                           "\npress left\nwait 4\nrelease left\n",
                       [](EditorState& e) { Put(e, 1, 1, 1, {"-#"}); });
  // Offset 3 is column 4, the target cell, which receives the block's '-'. Had the held button
  // also counted as an edit click, that cell would read '#' and the pair "##".
  EXPECT_EQ(GridRow(s->program.editor, 2, 4).substr(3, 2), "-#");
}

}  // namespace
