/*
 * Builds the window title by comparing each grid with a snapshot. NoteGridFile stores the name and
 * the snapshot, so it must run after a load or save, once the editor holds what the file holds.
 * WindowTitle asks GridChanged about both grids, and UpdateWindowTitle hands the text on.
 */
#include "shell/window_title.h"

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
  const Snapshot& saved = p.gridFiles.saved[static_cast<size_t>(grid - 1)];
  // A new mesh size, say 24 after 16, marks the grid changed whatever its cells hold.
  return saved.meshSize != p.editor.MeshSize || !GridMatches(p.editor, saved, grid);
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
