#include "ops/fill.h"

#include <array>

std::vector<CellIndex> FillCells(EditorState& e, int grid, CellIndex start) {
  const int n = e.MeshSize;
  auto isSet = [&](int r, int c) { return GridCell(e, grid, r, c) == '#'; };
  const bool state = isSet(start.row, start.column);
  std::array<std::array<bool, kRows + 1>, kRows + 1> taken{};
  std::vector<CellIndex> cells, seeds{start};
  // Scan lines: each seed grows into the whole run of its row, and the rows
  // above and below seed every run that touches it.
  while (!seeds.empty()) {
    const CellIndex s = seeds.back();
    seeds.pop_back();
    if (taken[s.row][s.column]) continue;
    int left = s.column, right = s.column;
    while (left > 1 && !taken[s.row][left - 1] && isSet(s.row, left - 1) == state) --left;
    while (right < n && !taken[s.row][right + 1] && isSet(s.row, right + 1) == state) ++right;
    for (int c = left; c <= right; ++c) {
      taken[s.row][c] = true;
      cells.push_back({s.row, c});
    }
    for (int r : {s.row - 1, s.row + 1}) {
      if (r < 1 || r > n) continue;
      for (int c = left; c <= right; ++c)
        if (!taken[r][c] && isSet(r, c) == state && (c == left || taken[r][c - 1] || isSet(r, c - 1) != state))
          seeds.push_back({r, c});
    }
  }
  return cells;
}
