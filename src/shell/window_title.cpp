#include "shell/window_title.h"

#include <algorithm>

#include "ops/drawing_tools.h"
#include "shell/history.h"

namespace {

const char* const kNoFile = "untitled";
const char* const kDash = " \xE2\x80\x94 ";  // an em dash between blanks

}  // namespace

void NoteGridFile(Program& p, int grid, const std::string& name) {
  const size_t k = static_cast<size_t>(grid - 1);
  p.gridFiles.names[k] = name;
  p.gridFiles.saved[k] = TakeSnapshot(p.editor);
}

bool GridChanged(Program& p, int grid) {
  const size_t k = static_cast<size_t>(grid - 1);
  const Snapshot& saved = p.gridFiles.saved[k];
  if (saved.meshSize != p.editor.MeshSize) return true;
  auto cell = saved.cells.begin() + static_cast<std::ptrdiff_t>(k * kRows * kRows);
  for (const std::string& row : p.editor.Store.grids[k]) {
    if (!std::equal(row.begin(), row.begin() + kRows, cell)) return true;
    cell += kRows;
  }
  return false;
}

std::string WindowTitle(Program& p) {
  std::string title = "TESSERKA";
  for (int grid = 1; grid <= 2; ++grid) {
    const std::string& name = p.gridFiles.names[static_cast<size_t>(grid - 1)];
    title += grid == 1 ? kDash : " | ";
    title += name.empty() ? kNoFile : name;
    if (GridChanged(p, grid)) title += "*";
  }
  return title + kDash + std::string(ToolName(p.tools.tool));
}

void UpdateWindowTitle(Program& p) { SetTitle(p.machine, WindowTitle(p)); }
