/*
 * Converts between a grid and pattern text: cuts the grid's rows to the mesh size, and finds a
 * text's size from its first line and line count.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "editor/pattern_store.h"
#include "files/pattern_files.h"

std::vector<std::string> PatternTextLines(const EditorState& e, int grid) {
  std::vector<std::string> lines;
  const int n = e.MeshSize;
  for (int r = 1; r <= n; ++r) lines.push_back(GridRow(e, grid, r).substr(0, static_cast<size_t>(n)));
  return lines;
}

int PatternTextSize(const std::vector<std::string>& lines) {
  if (lines.empty()) return 0;
  const size_t size = lines[0].size();
  const size_t read = std::min(lines.size(), static_cast<size_t>(kRows));
  if (size != read || size > static_cast<size_t>(kRows)) return 0;
  return static_cast<int>(size);
}
