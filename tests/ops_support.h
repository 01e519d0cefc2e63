// Helpers of the pattern-operation tests: dots of cells for scripts, an
// editor run on a prepared pattern, and checks that the screen shows the store.
#pragma once
#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "app/editor_loop.h"
#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "ops/region_select.h"
#include "test_support.h"

namespace ops_test {

// The middle dot of cell (row, column) of a grid at mesh n, as "X Y".
inline std::string CellDot(int n, int grid, int row, int column) {
  const float size = 256.0f / static_cast<float>(n);
  const int x = GridOrigin(grid) + static_cast<int>(std::floor((static_cast<float>(column) - 0.5f) * size));
  const int y = 20 + static_cast<int>(std::floor((static_cast<float>(row) - 0.5f) * size));
  return std::to_string(x) + " " + std::to_string(y);
}

inline std::string Click(const std::string& dot) { return "click left " + dot + "\n"; }
inline std::string Drag(const std::string& from, const std::string& to) { return "drag " + from + " " + to + "\n"; }

// Left-click dots of the panel buttons.
inline const std::string kShrinkButton = "50 344", kMirrorButton = "140 344", kCopyButton = "220 344",
                         kSprImpButton = "410 344", kUpDownButton = "490 344", kReversButton = "570 344";

inline int NonZeroWeights(const EditorState& e) {
  int count = 0;
  for (const auto& row : e.WeightTable)
    for (float w : row) count += w != 0.0f;
  return count;
}

// Fills every one of the 64 x 64 cells of both grids at random.
inline void RandomBackground(EditorState& e, unsigned seed) {
  std::mt19937 random(seed);
  for (int g = 1; g <= 2; ++g)
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kRows; ++c) GridCell(e, g, r, c) = random() % 3 == 0 ? '#' : '-';
}

// Writes lines into a grid from (row, column) on.
inline void Put(EditorState& e, int grid, int row, int column, const std::vector<std::string>& lines) {
  for (size_t k = 0; k < lines.size(); ++k)
    GridRow(e, grid, row + static_cast<int>(k)).replace(static_cast<size_t>(column - 1), lines[k].size(), lines[k]);
}

// An empty string when every dot of the grid's area on page 0 shows the
// store at its mesh: grid lines in cyan, set cells white, reset cells black;
// else the first dot that differs.
inline std::string ScreenShowsStore(const Program& p, int grid) {
  const EditorState& e = p.editor;
  const int n = e.MeshSize, x0 = GridOrigin(grid);
  // The cell size the mesh gives, not the program's own CellSize, so a
  // CellSize left behind by a change shows as a wrong screen.
  const float cellSize = 256.0f / static_cast<float>(n);
  std::vector<bool> lineX(257, false), lineY(257, false);
  for (int i = 1; i <= n + 1; ++i) {
    const float offset = static_cast<float>(i - 1) * cellSize;
    lineX[static_cast<size_t>(static_cast<int>(std::floor(static_cast<float>(x0) + offset)) - x0)] = true;
    lineY[static_cast<size_t>(static_cast<int>(std::floor(offset + 20.0f)) - 20)] = true;
  }
  int row = 0;
  for (int dy = 0; dy <= 256; ++dy) {
    if (lineY[static_cast<size_t>(dy)]) ++row;
    int column = 0;
    for (int dx = 0; dx <= 256; ++dx) {
      if (lineX[static_cast<size_t>(dx)]) ++column;
      int expected = 3;
      if (!lineX[static_cast<size_t>(dx)] && !lineY[static_cast<size_t>(dy)]) {
        const char symbol = e.Store.grids[static_cast<size_t>(grid - 1)][static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
        expected = symbol == '#' ? 7 : 0;
      }
      const int shown = ColourNumber(DotAt(p.machine.display, 0, x0 + dx, 20 + dy));
      if (shown != expected) {
        std::ostringstream out;
        out << "grid " << grid << " dot (" << x0 + dx << "," << 20 + dy << ") shows " << shown << ", expected "
            << expected;
        return out.str();
      }
    }
  }
  return "";
}

// A started editor at mesh n whose pattern the setup prepares (drawn before
// the loop runs); the editor loop then runs the script to its end.
inline std::unique_ptr<HeadlessSession> RunEditorOn(const std::string& script,
                                                    const std::function<void(EditorState&)>& setup, int n = 16) {
  auto s = StartedSession(script);
  Program& p = s->program;
  if (n != 16) {
    p.editor.MeshSize = static_cast<int16_t>(n);
    DrawEditorScreen(p);
  }
  setup(p.editor);
  RedrawCells(p, 1, false);
  RedrawCells(p, 2, false);
  EXPECT_EQ(RunUntilEnd([&] { RunEditor(p); }), 0);
  return s;
}

}  // namespace ops_test
