// The drawing tools: each shape's cells against geometric definitions, the
// shapes dragged through the headless runner, the preview, Escape, the flood
// fill against a reachability search and the pen's continuous stroke.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <queue>
#include <set>

#include "ops/drawing_tools.h"
#include "ops/fill.h"
#include "ops/shapes.h"
#include "ops_support.h"

namespace {

using ops_test::CellDot;
using Cells = std::set<std::pair<int, int>>;

Cells AsSet(const std::vector<CellIndex>& cells) {
  Cells out;
  for (CellIndex c : cells) out.insert({c.row, c.column});
  return out;
}

struct Box {
  int top, bottom, left, right;
};
Box BoxOf(CellIndex a, CellIndex b) {
  return {std::min(a.row, b.row), std::max(a.row, b.row), std::min(a.column, b.column), std::max(a.column, b.column)};
}

// The rectangles by their definition: every cell of the box, or those on its
// border.
Cells RectangleOracle(CellIndex a, CellIndex b, bool filled) {
  const Box x = BoxOf(a, b);
  Cells out;
  for (int r = x.top; r <= x.bottom; ++r)
    for (int c = x.left; c <= x.right; ++c)
      if (filled || r == x.top || r == x.bottom || c == x.left || c == x.right) out.insert({r, c});
  return out;
}

// A Bresenham line: one cell per step along the longer axis, from a to b,
// each cell within half a cell of the exact line across it.
std::string LineCheck(CellIndex a, CellIndex b, const Cells& cells) {
  const int dr = b.row - a.row, dc = b.column - a.column;
  const int steps = std::max(std::abs(dr), std::abs(dc));
  if (cells.size() != static_cast<size_t>(steps + 1)) return "holds " + std::to_string(cells.size()) + " cells";
  if (!cells.count({a.row, a.column}) || !cells.count({b.row, b.column})) return "misses an end";
  const bool alongColumns = std::abs(dc) >= std::abs(dr);
  for (auto [r, c] : cells) {
    const double t = steps == 0 ? 0.0 : (alongColumns ? (c - a.column) / double(dc) : (r - a.row) / double(dr));
    if (t < 0 || t > 1) return "cell beyond the ends";
    const double ideal = alongColumns ? a.row + t * dr : a.column + t * dc;
    if (std::abs((alongColumns ? r : c) - ideal) > 0.5 + 1e-9) return "cell too far from the line";
  }
  return "";
}

// An ellipse inscribed in the box: inside it, touching all four sides,
// mirrored about both middle lines, each cell's 3 x 3 neighbourhood crossed
// by the exact ellipse, and every row and column of the box reached.
std::string EllipseCheck(CellIndex a, CellIndex b, const Cells& cells) {
  const Box x = BoxOf(a, b);
  const double cr = (x.top + x.bottom) / 2.0, cc = (x.left + x.right) / 2.0;
  const double ar = std::max((x.bottom - x.top) / 2.0, 0.5), ac = std::max((x.right - x.left) / 2.0, 0.5);
  auto f = [&](double r, double c) { return (r - cr) * (r - cr) / (ar * ar) + (c - cc) * (c - cc) / (ac * ac); };
  std::set<int> rows, columns;
  for (auto [r, c] : cells) {
    if (r < x.top || r > x.bottom || c < x.left || c > x.right) return "cell outside the box";
    if (!cells.count({x.top + x.bottom - r, c}) || !cells.count({r, x.left + x.right - c})) return "not mirrored";
    const double nr = std::clamp(cr, r - 1.0, r + 1.0), nc = std::clamp(cc, c - 1.0, c + 1.0);
    double far = 0;
    for (int sr : {-1, 1})
      for (int sc : {-1, 1}) far = std::max(far, f(r + sr, c + sc));
    if (f(nr, nc) > 1.0 + 1e-9 || far < 1.0 - 1e-9) return "cell away from the ellipse";
    rows.insert(r);
    columns.insert(c);
  }
  if (rows.size() != static_cast<size_t>(x.bottom - x.top + 1) ||
      columns.size() != static_cast<size_t>(x.right - x.left + 1))
    return "a row or column of the box is not reached";
  return "";
}

std::string ShapeCheck(Tool tool, CellIndex a, CellIndex b, const Cells& cells) {
  switch (tool) {
    case Tool::Line: return LineCheck(a, b, cells);
    case Tool::Rectangle: return cells == RectangleOracle(a, b, false) ? "" : "not the box's border";
    case Tool::FilledRectangle: return cells == RectangleOracle(a, b, true) ? "" : "not the whole box";
    case Tool::Ellipse: return EllipseCheck(a, b, cells);
    case Tool::FilledEllipse: {
      // Each row one span whose ends (and the cells under and over nothing)
      // lie on an inscribed ellipse; the outline's cells are inside or, at
      // a tip of an even side, one cell beyond the span's end.
      std::map<int, std::pair<int, int>> spans;  // per row: first and last column
      std::map<int, int> counts;
      for (auto [r, c] : cells) {
        spans.try_emplace(r, c, c).first->second.second = c;
        ++counts[r];
      }
      for (auto [r, span] : spans)
        if (span.second - span.first + 1 != counts[r]) return "a row is not one span";
      Cells border;
      for (auto [r, c] : cells)
        if (!cells.count({r - 1, c}) || !cells.count({r + 1, c}) || !cells.count({r, c - 1}) || !cells.count({r, c + 1}))
          border.insert({r, c});
      if (std::string why = EllipseCheck(a, b, border); !why.empty()) return "its border: " + why;
      for (auto [r, c] : AsSet(EllipseCells(a, b)))
        if (!cells.count({r, c}) && !cells.count({r, c - 1}) && !cells.count({r, c + 1})) return "the outline lies beyond it";
      return "";
    }
    default: return "no shape";
  }
}

const Tool kShapeTools[] = {Tool::Line, Tool::Rectangle, Tool::FilledRectangle, Tool::Ellipse, Tool::FilledEllipse};

TEST(ShapeCells, EveryPairOfCellsOfASmallSquareMeetsItsDefinition) {
  for (Tool tool : kShapeTools)
    for (int r1 = 1; r1 <= 9; ++r1)
      for (int c1 = 1; c1 <= 9; ++c1)
        for (int r2 = 1; r2 <= 9; ++r2)
          for (int c2 = 1; c2 <= 9; ++c2) {
            const CellIndex a{r1, c1}, b{r2, c2};
            const std::vector<CellIndex> cells = ShapeCells(tool, a, b);
            ASSERT_EQ(AsSet(cells).size(), cells.size()) << "a cell twice";
            ASSERT_EQ(ShapeCheck(tool, a, b, AsSet(cells)), "")
                << ToolName(tool) << " (" << r1 << "," << c1 << ")-(" << r2 << "," << c2 << ")";
            // The same cells whichever corner the drag starts from.
            if (tool != Tool::Line) {
              ASSERT_EQ(AsSet(ShapeCells(tool, b, a)), AsSet(cells));
            }
          }
}

TEST(ShapeCells, LargeShapesMeetTheirDefinition) {
  const std::pair<CellIndex, CellIndex> cases[] = {
      {{1, 1}, {64, 64}}, {{64, 1}, {1, 64}}, {{1, 1}, {64, 2}}, {{3, 1}, {4, 64}}, {{10, 7}, {51, 40}}, {{2, 60}, {33, 5}}};
  for (Tool tool : kShapeTools)
    for (auto [a, b] : cases) EXPECT_EQ(ShapeCheck(tool, a, b, AsSet(ShapeCells(tool, a, b))), "") << ToolName(tool);
}

// The top-left cells of the 2 x 2 blocks of set cells.
std::vector<std::pair<int, int>> SquareBlocks(const Cells& cells) {
  std::vector<std::pair<int, int>> blocks;
  for (auto [r, c] : cells)
    if (cells.count({r, c + 1}) && cells.count({r + 1, c}) && cells.count({r + 1, c + 1})) blocks.emplace_back(r, c);
  return blocks;
}

// How many cells are reached from start within the box and a ring of cells
// round it: over the outline's cells through their 8 neighbours, or over the
// other cells through their 4; whether the target is among them.
struct Reached {
  size_t count = 0;
  bool target = false;
};
Reached Reach(const Cells& outline, std::pair<int, int> start, bool onOutline, int height, int width,
              std::pair<int, int> target) {
  const int stride = width + 2;
  std::vector<char> on((height + 2) * stride, 0), seen(on.size(), 0);
  for (auto [r, c] : outline) on[r * stride + c] = 1;
  std::vector<int> todo{start.first * stride + start.second};
  seen[todo.back()] = 1;
  Reached out;
  while (!todo.empty()) {
    const int at = todo.back();
    todo.pop_back();
    ++out.count;
    out.target |= at == target.first * stride + target.second;
    const int r = at / stride, c = at % stride;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) {
        const int nr = r + dr, nc = c + dc, next = nr * stride + nc;
        if ((!onOutline && dr != 0 && dc != 0) || nr < 0 || nr > height + 1 || nc < 0 || nc > width + 1 ||
            on[next] != onOutline || seen[next])
          continue;
        seen[next] = 1;
        todo.push_back(next);
      }
  }
  return out;
}

// An outline is one cell thin at every size up to the whole grid: no 2 x 2
// block of set cells, while it meets the definition above (inscribed,
// mirrored, every row and column reached) and stays one closed curve: one
// 8-connected piece with cells inside it that the outside cannot reach by
// steps across sides, the middle among them. A box one or two cells wide or
// high holds only flat ellipses, whose two mirrored halves lie side by side.
TEST(ShapeCells, EllipseOutlinesAreOneCellThinAndClosedAtEverySize) {
  for (int height = 1; height <= 64; ++height)
    for (int width = 1; width <= 64; ++width) {
      const CellIndex a{1, 1}, b{height, width};
      const Cells cells = AsSet(EllipseCells(a, b));
      const std::string box = std::to_string(width) + " x " + std::to_string(height);
      ASSERT_EQ(EllipseCheck(a, b, cells), "") << box;
      if (width <= 2 || height <= 2) continue;
      EXPECT_EQ(SquareBlocks(cells), (std::vector<std::pair<int, int>>{})) << box;
      EXPECT_EQ(Reach(cells, *cells.begin(), true, height, width, {0, 0}).count, cells.size()) << box << ": not one piece";
      // The middle cell is inside the outline, off it, and the outside is all
      // the rest.
      const std::pair<int, int> middle{(1 + height) / 2, (1 + width) / 2};
      EXPECT_FALSE(cells.count(middle)) << box;
      const Reached outside = Reach(cells, {0, 0}, false, height, width, middle);
      EXPECT_FALSE(outside.target) << box << ": the middle is outside";
      EXPECT_LT(outside.count + cells.size(), static_cast<size_t>((height + 2) * (width + 2))) << box;
    }
}

// A drag on grid 1 with the tool's key typed first.
std::string Drag(const std::string& key, int n, int grid, CellIndex a, CellIndex b, const std::string& button = "left") {
  return "type " + key + "\nmove " + CellDot(n, grid, a.row, a.column) + "\npress " + button + "\nmove " +
         CellDot(n, grid, b.row, b.column) + "\nrelease " + button + "\nwait 1\n";
}

std::string MeshTo(int n) {
  const int y = n == 16 ? 72 : n == 24 ? 88 : n == 32 ? 104 : n == 48 ? 120 : 136;
  return n == 16 ? "" : "click right 318 40\nclick left 298 " + std::to_string(y) + "\n";
}

Cells SetCells(Program& p, int grid) {
  Cells out;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kRows; ++c)
      if (GridCell(p.editor, grid, r, c) == '#') out.insert({r, c});
  return out;
}

struct DragCase {
  const char* key;
  Tool tool;
};
const DragCase kDragTools[] = {{"l", Tool::Line},    {"r", Tool::Rectangle},    {"R", Tool::FilledRectangle},
                               {"c", Tool::Ellipse}, {"C", Tool::FilledEllipse}};

TEST(DrawingTools, DraggedShapesSetTheirCellsAtEverySizeAndDirection) {
  struct Corners {
    const char* what;
    CellIndex a, b;
  };
  const Corners corners[] = {{"down right", {2, 3}, {11, 14}}, {"reversed", {11, 14}, {2, 3}},
                             {"up right", {12, 2}, {4, 9}},    {"one cell", {5, 5}, {5, 5}},
                             {"thin box", {3, 2}, {4, 15}},    {"one column", {1, 7}, {16, 7}}};
  for (int n : {16, 24, 64})
    for (const DragCase& t : kDragTools)
      for (const Corners& k : corners) {
        for (int grid : {1, 2}) {
          auto s = Session(MeshTo(n) + Drag(t.key, n, grid, k.a, k.b));
          EXPECT_EQ(RunScript(*s), 0);
          const std::string what = std::string(t.key) + " " + k.what + " at " + std::to_string(n);
          EXPECT_EQ(ShapeCheck(t.tool, k.a, k.b, SetCells(s->program, grid)), "") << what;
          EXPECT_TRUE(SetCells(s->program, 3 - grid).empty()) << what;
          EXPECT_EQ(ops_test::ScreenShowsStore(s->program, grid), "") << what;
          EXPECT_EQ(s->program.tools.tool, t.tool);
          EXPECT_EQ(s->program.history.undo.size(), n == 16 ? 1u : 2u) << what << ": the mesh change and the shape";
        }
      }
}

TEST(DrawingTools, RightButtonResetsTheShapesCells) {
  // A fill with the left button sets the whole grid first.
  auto s = Session("type g\nclick left 100 100\n" + Drag("R", 16, 1, {3, 4}, {6, 9}, "right"));
  EXPECT_EQ(RunScript(*s), 0);
  Cells expected = RectangleOracle({1, 1}, {16, 16}, true);
  for (auto cell : RectangleOracle({3, 4}, {6, 9}, true)) expected.erase(cell);
  EXPECT_EQ(SetCells(s->program, 1), expected);
  EXPECT_EQ(ops_test::ScreenShowsStore(s->program, 1), "");
}

// The colour shown at the middle of each cell of the grid at mesh 16.
int ShownAt(const Program& p, int grid, int row, int column) {
  const Dot c = CellCentre(p.editor, grid, row, column);
  return ColourNumber(DotAt(p.machine.display, 0, c.x, c.y));
}

TEST(DrawingTools, TheDraggedShapeIsShownInYellowAndTheGridRestoredWhenItMoves) {
  const std::string start = "click left " + CellDot(16, 1, 8, 8) + "\ntype r\nmove " + CellDot(16, 1, 2, 2) +
                            "\npress left\nmove " + CellDot(16, 1, 10, 12) + "\n";
  {
    auto s = Session(start);
    RunScript(*s);  // the script ends while the button is held
    const Cells shape = RectangleOracle({2, 2}, {10, 12}, false);
    for (int r = 1; r <= 16; ++r)
      for (int c = 1; c <= 16; ++c)
        EXPECT_EQ(ShownAt(s->program, 1, r, c), shape.count({r, c}) ? 6 : (r == 8 && c == 8 ? 7 : 0)) << r << "," << c;
    EXPECT_EQ(SetCells(s->program, 1), (Cells{{8, 8}})) << "nothing applied while dragging";
  }
  {
    auto s = Session(start + "move " + CellDot(16, 1, 4, 5) + "\n");
    RunScript(*s);
    const Cells shape = RectangleOracle({2, 2}, {4, 5}, false);
    for (int r = 1; r <= 16; ++r)
      for (int c = 1; c <= 16; ++c)
        EXPECT_EQ(ShownAt(s->program, 1, r, c), shape.count({r, c}) ? 6 : (r == 8 && c == 8 ? 7 : 0)) << r << "," << c;
  }
}

TEST(DrawingTools, EscapeOrAReleaseOffTheGridCancels) {
  const std::string start = "click left " + CellDot(16, 1, 3, 3) + "\ntype C\nmove " + CellDot(16, 1, 2, 2) +
                            "\npress left\nmove " + CellDot(16, 1, 10, 12) + "\n";
  const std::string endings[] = {"key escape\nwait 2\nrelease left\n", "move 300 100\nrelease left\n",
                                 "move 400 100\nrelease left\n"};
  for (const std::string& end : endings) {
    auto s = Session(start + end + "wait 2\n");
    EXPECT_EQ(RunScript(*s), 0);
    EXPECT_EQ(SetCells(s->program, 1), (Cells{{3, 3}})) << end;
    EXPECT_TRUE(SetCells(s->program, 2).empty()) << end;
    EXPECT_EQ(ops_test::ScreenShowsStore(s->program, 1), "") << end;
    EXPECT_EQ(ops_test::ScreenShowsStore(s->program, 2), "") << end;
    EXPECT_EQ(s->program.history.undo.size(), 1u) << end << ": only the click is a step";
  }
}

// The cells reached from the start through 4-neighbours of its state.
Cells Reachable(EditorState& e, int grid, int n, CellIndex start) {
  auto isSet = [&](int r, int c) { return GridCell(e, grid, r, c) == '#'; };
  const bool state = isSet(start.row, start.column);
  Cells seen{{start.row, start.column}};
  std::queue<std::pair<int, int>> todo;
  todo.push({start.row, start.column});
  while (!todo.empty()) {
    auto [r, c] = todo.front();
    todo.pop();
    const std::pair<int, int> next[] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
    for (auto [nr, nc] : next)
      if (nr >= 1 && nr <= n && nc >= 1 && nc <= n && isSet(nr, nc) == state && seen.insert({nr, nc}).second)
        todo.push({nr, nc});
  }
  return seen;
}

TEST(DrawingTools, FloodFillTakesTheReachableAreaOfTheClickedState) {
  int filled = 0;
  for (unsigned seed = 1; seed <= 12; ++seed)
    for (int n : {16, 64})
      for (const char* button : {"left", "right"}) {
        const CellIndex start{1 + static_cast<int>(seed * 7) % n, 1 + static_cast<int>(seed * 13) % n};
        auto s = StartedSession("type g\nclick " + std::string(button) + " " + CellDot(n, 1, start.row, start.column) +
                                "\nwait 1\n");
        EditorState& e = s->program.editor;
        e.MeshSize = static_cast<int16_t>(n);
        DrawEditorScreen(s->program);
        ops_test::RandomBackground(e, seed);
        GridCell(e, 1, 2, 2) = '.';  // any symbol but "#" is a reset cell
        RedrawCells(s->program, 1, false);
        const PatternStore before = e.Store;
        const Cells area = Reachable(e, 1, n, start);
        RunUntilEnd([&] { RunEditor(s->program); });
        const char symbol = std::string(button) == "left" ? '#' : '-';
        for (int r = 1; r <= kRows; ++r)
          for (int c = 1; c <= kRows; ++c) {
            const char expected = area.count({r, c}) ? symbol : before.grids[0][r - 1][c - 1];
            ASSERT_EQ(GridCell(e, 1, r, c), expected) << "seed " << seed << " mesh " << n << " " << button << " (" << r
                                                     << "," << c << ")";
          }
        EXPECT_EQ(e.Store.grids[1], before.grids[1]);
        // A fill with the state the area has already changes nothing and makes no step.
        const bool changes = std::any_of(area.begin(), area.end(), [&](auto cell) {
          return before.grids[0][cell.first - 1][cell.second - 1] != symbol;
        });
        EXPECT_EQ(s->program.history.undo.size(), changes ? 1u : 0u);
        filled += changes;
      }
  EXPECT_GT(filled, 10) << "too few fills changed anything";
}

// The fill acts once per click: a button held and moved across a wall, onto
// it and into the region beyond, fills only the region it was pressed in.
TEST(DrawingTools, AHeldFillButtonMovedAcrossAWallFillsOnlyWhereItWasPressed) {
  for (const char* button : {"left", "right"}) {
    const bool left = std::string(button) == "left";
    std::string script = "type g\nmove " + CellDot(16, 1, 8, 3) + "\npress " + button + "\n";
    for (int column : {4, 8, 9, 10, 14}) script += "wait 2\nmove " + CellDot(16, 1, 8, column) + "\n";
    script += "wait 2\nrelease " + std::string(button) + "\nwait 1\n";
    auto s = StartedSession(script);
    EditorState& e = s->program.editor;
    // Column 9 is the wall, in the state the fill gives.
    for (int r = 1; r <= 16; ++r)
      for (int c = 1; c <= 16; ++c) GridCell(e, 1, r, c) = (c == 9) == left ? '#' : '-';
    RedrawCells(s->program, 1, false);
    RunUntilEnd([&] { RunEditor(s->program); });
    for (int r = 1; r <= 16; ++r)
      for (int c = 1; c <= 16; ++c)
        ASSERT_EQ(GridCell(e, 1, r, c), c <= 9 ? (left ? '#' : '-') : (left ? '-' : '#')) << button << " (" << r << "," << c << ")";
    EXPECT_EQ(s->program.history.undo.size(), 1u) << button;
  }
}

TEST(DrawingTools, AFastPenStrokeHasNoGapsAndStartsAgainWhereItComesBack) {
  // At mesh 64 one pass moves the pointer many cells.
  auto s = Session(MeshTo(64) + "move " + CellDot(64, 1, 5, 3) + "\npress left\nmove " + CellDot(64, 1, 20, 40) +
                   "\nmove " + CellDot(64, 1, 20, 60) + "\nmove 300 100\nmove " + CellDot(64, 1, 50, 62) + "\nmove " +
                   CellDot(64, 1, 50, 58) + "\nrelease left\nwait 1\n");
  EXPECT_EQ(RunScript(*s), 0);
  Cells expected = AsSet(LineCells({5, 3}, {20, 40}));
  for (auto cell : AsSet(LineCells({20, 40}, {20, 60}))) expected.insert(cell);
  for (auto cell : AsSet(LineCells({50, 62}, {50, 58}))) expected.insert(cell);
  EXPECT_EQ(SetCells(s->program, 1), expected);
  EXPECT_EQ(ops_test::ScreenShowsStore(s->program, 1), "");
  EXPECT_EQ(s->program.history.undo.size(), 2u) << "the mesh change and the stroke";
}

TEST(DrawingTools, ToolKeysChooseTheToolUntilAnotherIsChosen) {
  const std::pair<const char*, const char*> keys[] = {{"l", "line"}, {"r", "rectangle"}, {"R", "filled-rectangle"},
                                                      {"c", "ellipse"}, {"C", "filled-ellipse"}, {"g", "fill"},
                                                      {"p", "pen"}};
  for (auto [key, name] : keys) {
    auto s = Session(std::string("type ") + key + "\ntype x\nclick left 300 300\ndump state.dump\n");
    ScratchDir dir;
    EXPECT_EQ(RunScript(*s), 0);
    const std::string dump = FileBytes("state.dump");
    const size_t tool = dump.rfind("tool ");
    EXPECT_EQ(dump.substr(tool, dump.find('\n', tool) + 1 - tool), "tool " + std::string(name) + "\n");
  }
}

}  // namespace
