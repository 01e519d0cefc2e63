/*
 * Reads pattern files and puts them into a grid in two stages. DecodePattern checks the lines and
 * leaves the rows in ScratchRows; ApplyRows then copies or merges those rows into the grid.
 * LoadPattern joins the two and changes the mesh between them when the sizes differ, while
 * ReadLoadableFile uses the decoding as a test.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "ops/mesh_change.h"

namespace {

// The other grid keeps its drawing at the file's size; a merge resamples the
// grid it merges into as well.
void ChangeMesh(Program& p, int grid, LoadMode loadMode, int fileSize) {
  EditorState& e = p.editor;
  // The grids are numbered 1 and 2, so 3 - grid is the other one.
  const int other = 3 - grid;
  // TargetMesh is set before resampling and MeshSize after it, so both sizes are at hand while the
  // grids are converted. The screen is drawn once MeshSize holds the new size.
  e.TargetMesh = static_cast<int16_t>(fileSize);
  ResampleGrid(p, other);
  if (loadMode == LoadMode::Merge) ResampleGrid(p, grid);
  e.MeshSize = static_cast<int16_t>(fileSize);
  DrawEditorScreen(p);
  RedrawCells(p, other, true);
}

}  // namespace

// Needs MeshSize to equal the size DecodePattern returned, since that many scratch rows are
// filled.
void ApplyRows(EditorState& e, int grid, LoadMode loadMode) {
  const int n = e.MeshSize;
  for (int i = 1; i <= n; ++i) {
    const std::string& line = e.ScratchRows[static_cast<size_t>(i - 1)];
    std::string& row = GridRow(e, grid, i);
    if (loadMode == LoadMode::Load) {
      // Short or empty rows are filled up with "-", so a grid row has kRows symbols after a load.
      row = (line + std::string(kRows, '-')).substr(0, kRows);
      continue;
    }
    for (int c = 1; c <= n && static_cast<size_t>(c) <= line.size(); ++c) {
      char& cell = row[static_cast<size_t>(c - 1)];
      // A "#" in the grid stays; any other cell takes the file's symbol, even a "-". Grid "#-."
      // merged with "-#-" gives "##-".
      if (cell != '#') cell = line[static_cast<size_t>(c - 1)];
    }
  }
}

int DecodePattern(Program& p, const std::vector<std::string>& lines) {
  EditorState& e = p.editor;
  const bool xBitMap = IsXBitMap(lines);
  const int fileSize = xBitMap ? XBitMapSize(lines) : PatternTextSize(lines);
  if (fileSize == 0) return 0;
  // Decoding comes before the copy, so bad X BitMap data leaves ScratchRows as they were.
  if (xBitMap && !DecodeXBitMap(p, lines, fileSize)) return 0;
  for (int i = 1; i <= fileSize; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    e.ScratchRows[k] = xBitMap ? p.files.XBitMapRows[k] : lines[k];
  }
  return fileSize;
}

std::string ReadLoadableFile(Program& p, const std::string& name, std::vector<std::string>& lines) {
  const FileInfo file = InspectFile(name);
  if (file.kind == FileKind::Directory || file.kind == FileKind::Unreachable) return " cannot be read!";
  if (file.kind != FileKind::Regular || file.length == 0) return " is not existing!";
  std::string refusal;
  if (!ReadPatternFile(p, name, lines, refusal)) return " cannot be read!";
  // The trial decoding fills ScratchRows but no grid. The detailed refusal is replaced by the
  // dialog's general message.
  if (!refusal.empty() || DecodePattern(p, lines) == 0) return " is not a pattern!";
  return "";
}

bool IsXBitMap(const std::vector<std::string>& lines) {
  return !lines.empty() && lines[0].find("#define") != std::string::npos;
}

bool ReadsOnPastRow64(const std::vector<std::string>& lines) {
  // Fewer than 64 lines means the file has already ended. A file of exactly 64 lines also gives
  // true, as the count cannot tell the two cases apart.
  return IsXBitMap(lines) && lines.size() >= static_cast<size_t>(kRows);
}

bool LoadPattern(Program& p, int grid, LoadMode loadMode, const std::vector<std::string>& lines) {
  EditorState& e = p.editor;
  // The format and size; the rows are decoded before anything changes, so a
  // file that cannot be decoded changes nothing.
  const int fileSize = DecodePattern(p, lines);
  if (fileSize == 0) return false;
  if (fileSize == e.MeshSize) {
    DrawGrid(p, grid);
  } else {
    ChangeMesh(p, grid, loadMode, fileSize);
  }
  // Either branch above leaves MeshSize equal to fileSize, as ApplyRows needs. The rows are stored
  // after the drawing calls, so the new cells are not drawn here.
  ApplyRows(e, grid, loadMode);
  return true;
}
