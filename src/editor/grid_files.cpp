/*
 * Tells whether a grid changed by comparing its cells and the mesh size, but no thickness, with a
 * snapshot of the whole editor.
 */
#include "editor/grid_files.h"

#include "editor/history.h"

void NoteGridFile(Program& p, int grid, const std::string& name) {
  const size_t k = static_cast<size_t>(grid - 1);
  p.gridFiles.names[k] = name;
  p.gridFiles.saved[k] = TakeSnapshot(p.editor);
}

bool GridChanged(Program& p, int grid) {
  const Snapshot& saved = p.gridFiles.saved[static_cast<size_t>(grid - 1)];
  return saved.meshSize != p.editor.MeshSize || !GridMatches(p.editor, saved, grid);
}
