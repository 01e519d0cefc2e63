/*
 * Maps between screen dots and the cells of the two grids, and reads and writes the stored rows.
 * Grids, rows and columns count from 1 for callers, and the accessors subtract 1 without checking
 * the range. The conversions use the cached CellSize, so UpdateCellSize must follow a change of
 * MeshSize before they are called.
 */
#include "editor/pattern_store.h"

#include <cmath>
#include <string_view>

std::string& GridRow(EditorState& e, int grid, int row) {
  return e.Store.grids[static_cast<size_t>(grid - 1)][static_cast<size_t>(row - 1)];
}

const std::string& GridRow(const EditorState& e, int grid, int row) {
  return e.Store.grids[static_cast<size_t>(grid - 1)][static_cast<size_t>(row - 1)];
}

char& GridCell(EditorState& e, int grid, int row, int column) {
  return GridRow(e, grid, row)[static_cast<size_t>(column - 1)];
}

char GridCell(const EditorState& e, int grid, int row, int column) {
  return GridRow(e, grid, row)[static_cast<size_t>(column - 1)];
}

void BlankGrid(EditorState& e, int grid) {
  // All 64 rows and columns are blanked, including those beyond the present mesh size.
  for (int r = 1; r <= kRows; ++r) GridRow(e, grid, r) = std::string(kRows, '-');
}

bool RowHasSetCell(const std::string& row, int n) {
  return std::string_view(row).substr(0, static_cast<size_t>(n)).find('#') != std::string_view::npos;
}

float CellSizeOf(int meshSize) { return static_cast<float>(kGridSpan) / static_cast<float>(meshSize); }

void UpdateCellSize(EditorState& e) { e.CellSize = CellSizeOf(e.MeshSize); }

// The result is not clamped to the grid. With 8-dot cells, 20 dots from the left edge gives
// floor(2.5) + 1 = column 3; one dot left of the edge gives floor(-0.125) + 1 = 0, where plain
// truncation would give column 1.
CellIndex CellAt(const EditorState& e, int grid, int x, int y) {
  float dy = static_cast<float>(y - kGridTop) / e.CellSize;
  float dx = static_cast<float>(x - GridOrigin(grid)) / e.CellSize;
  return {static_cast<int>(std::floor(dy)) + 1, static_cast<int>(std::floor(dx)) + 1};
}

// With 8-dot cells, column 3 has its centre at 4 + 2 * 8 = 20 dots from the edge.
Dot CellCentre(const EditorState& e, int grid, int row, int column) {
  float half = e.CellSize / 2.0f;
  float ox = half + static_cast<float>(column - 1) * e.CellSize;
  float oy = half + static_cast<float>(row - 1) * e.CellSize;
  return {static_cast<int16_t>(GridOrigin(grid) + static_cast<int>(std::floor(ox))),
          static_cast<int16_t>(kGridTop + static_cast<int>(std::floor(oy)))};
}

// Worked out at the grid's screen position, where the lines are drawn: the
// offset alone can fall a hair short of a whole dot (the last line of a
// 55 x 55 pattern at 255.99997), the sum with the edge does not.
int GridLine(const EditorState& e, int i) {
  return static_cast<int>(std::floor(static_cast<float>(kGridTop) + static_cast<float>(i - 1) * e.CellSize)) - kGridTop;
}

bool InGrid(int grid, int x, int y) { return Inside(GridArea(grid), x, y); }

int GridAt(int x, int y) { return InGrid(1, x, y) ? 1 : InGrid(2, x, y) ? 2 : 0; }

int TargetGrid(int x, int y) { return GridAt(x, y) == 2 ? 2 : 1; }
