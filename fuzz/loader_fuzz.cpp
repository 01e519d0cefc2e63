// The loader on any bytes: read as a file's lines, then loaded into grid 1
// and merged into grid 2 of an editor at each of the five mesh sizes, as the
// file dialog does (the loaded grid's set cells painted afterwards).
#include <array>
#include <string>
#include <vector>

#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "fuzz_targets.h"
#include "ops/mesh_change.h"

namespace {

constexpr int kMeshSizes[] = {16, 24, 32, 48, 64};

using Grid = std::array<std::string, kRows>;

const Grid& GridOf(const Program& p, int grid) { return p.editor.Store.grids[static_cast<size_t>(grid - 1)]; }

std::string Where(int grid, int row, int column) {
  return "grid " + std::to_string(grid) + " cell (" + std::to_string(row) + ", " + std::to_string(column) + ")";
}

// Everything a refused file must leave as it was.
bool SameEditor(const Program& a, const Program& b) {
  const EditorState &x = a.editor, &y = b.editor;
  const Display &d = a.machine.display, &e = b.machine.display;
  return x.Store.grids == y.Store.grids && x.MeshSize == y.MeshSize && x.CellSize == y.CellSize &&
         d.pages == e.pages && d.drawPage == e.drawPage && d.shownPage == e.shownPage;
}

// Each shown cell of the grid as its symbol says: "#" white, "-" black at the
// cell's painting point (other symbols may show either way).
std::string CheckShown(Program& p, int grid) {
  EditorState& e = p.editor;
  for (int r = 1; r <= e.MeshSize; ++r)
    for (int c = 1; c <= e.MeshSize; ++c) {
      const char symbol = GridCell(e, grid, r, c);
      if (symbol != '#' && symbol != '-') continue;
      const Dot at = CellCentre(e, grid, r, c);
      const Colour shown = DotAt(Screen(p), 0, at.x, at.y);
      if (shown != (symbol == '#' ? Colour::White : Colour::Black))
        return Where(grid, r, c) + " holds " + symbol + " but shows colour " + std::to_string(ColourNumber(shown));
    }
  return "";
}

// The grid as it is before the rows are applied: resampled to the file's
// size when the mesh changes (the other grid always, the merged one too).
Grid Resampled(const Program& before, int grid, int size) {
  Program& copy = WorkProgram(1);
  copy.editor = before.editor;
  copy.editor.TargetMesh = static_cast<int16_t>(size);
  ResampleGrid(copy, grid);
  return GridOf(copy, grid);
}

// A pattern text loads (or merges) row by row as its lines stand.
std::string CheckPatternRows(const Program& after, const Grid& start, int grid, LoadMode mode,
                             const std::vector<std::string>& lines) {
  const int n = after.editor.MeshSize;
  const Grid& rows = GridOf(after, grid);
  for (int r = 1; r <= kRows; ++r) {
    const std::string& was = start[static_cast<size_t>(r - 1)];
    std::string want = was;
    if (r <= n) {
      const std::string& line = lines[static_cast<size_t>(r - 1)];
      if (mode == LoadMode::Load) {
        want = (line + std::string(kRows, '-')).substr(0, kRows);
      } else {
        for (size_t c = 0; c < static_cast<size_t>(n) && c < line.size(); ++c)
          if (want[c] != '#') want[c] = line[c];
      }
    }
    if (rows[static_cast<size_t>(r - 1)] != want) return "grid " + std::to_string(grid) + " row " + std::to_string(r) + " is not the file's";
  }
  return "";
}

// X BitMap data give only "#" and "-" in the square, the padding bits of a
// row never reach the cells beyond it, and the rows below are untouched.
std::string CheckBitmapRows(const Program& after, const Grid& start, int grid, LoadMode mode) {
  const int n = after.editor.MeshSize;
  const Grid& rows = GridOf(after, grid);
  for (int r = 1; r <= kRows; ++r) {
    const std::string& row = rows[static_cast<size_t>(r - 1)];
    const std::string& was = start[static_cast<size_t>(r - 1)];
    for (int c = 1; c <= kRows; ++c) {
      const char now = row[static_cast<size_t>(c - 1)], old = was[static_cast<size_t>(c - 1)];
      const bool inSquare = r <= n && c <= n;
      if (inSquare && now != '#' && now != '-') return Where(grid, r, c) + " holds " + now;
      if (inSquare && mode == LoadMode::Merge && old == '#' && now != '#') return Where(grid, r, c) + " lost its set cell";
      if (!inSquare && r <= n && mode == LoadMode::Load && now != '-') return Where(grid, r, c) + " beyond the square is set";
      if (!inSquare && (r > n || mode == LoadMode::Merge) && now != old) return Where(grid, r, c) + " outside the square changed";
    }
  }
  return "";
}

// What was loaded saves and loads back to the same square, in both formats.
// (A pattern text whose first row holds "#define" reads as X BitMap: the
// formats are told apart that way, so that one is not tried.)
std::string CheckRoundTrip(const Program& loaded, int grid) {
  Program& p = WorkProgram(2);
  p = loaded;
  EditorState& e = p.editor;
  const int n = e.MeshSize, other = 3 - grid;
  auto throughFile = [](const std::vector<std::string>& lines) { return SplitTextLines(JoinTextLines(lines), kRows); };
  const std::vector<std::string> text = PatternTextLines(e, grid);
  if (text[0].find("#define") == std::string::npos) {
    if (!LoadPattern(p, other, LoadMode::Load, throughFile(text))) return "its own pattern text was refused";
    for (int r = 1; r <= n; ++r)
      if (GridRow(e, other, r).substr(0, static_cast<size_t>(n)) != GridRow(e, grid, r).substr(0, static_cast<size_t>(n)))
        return "pattern text round trip differs in row " + std::to_string(r);
  }
  if (!LoadPattern(p, other, LoadMode::Load, throughFile(XBitMapLines(e, grid, "fuzz")))) return "its own X BitMap was refused";
  for (int r = 1; r <= n; ++r)
    for (int c = 1; c <= n; ++c) {
      const char s = GridCell(e, grid, r, c);
      const bool set = s != '-' && s != '.' && s != ' ';
      if (GridCell(e, other, r, c) != (set ? '#' : '-')) return "X BitMap round trip differs at " + Where(grid, r, c);
    }
  return "";
}

std::string LoadOnce(const std::vector<std::string>& lines, int mesh, int grid, LoadMode mode, bool roundTrip) {
  Program& p = FreshEditor(mesh);
  const Program& before = StartedEditor(mesh);
  const std::string where = " (mesh " + std::to_string(mesh) + (mode == LoadMode::Load ? ", load" : ", merge") + " into grid " +
                            std::to_string(grid) + ")";
  const bool accepted = LoadPattern(p, grid, mode, lines);
  std::string broken = CheckStore(p);
  if (!broken.empty()) return broken + where;
  if (!accepted) return SameEditor(p, before) ? "" : "a refused file changed the editor" + where;
  RedrawCells(p, grid, true);

  const int size = p.editor.MeshSize, other = 3 - grid;
  const bool xBitMap = lines[0].find("#define") != std::string::npos;
  if (!xBitMap && (static_cast<size_t>(size) != lines.size() || lines[0].size() != lines.size()))
    return "a pattern text of " + std::to_string(lines.size()) + " lines gave mesh " + std::to_string(size) + where;
  const bool changed = size != mesh;
  const Grid otherWant = changed ? Resampled(before, other, size) : GridOf(before, other);
  if (GridOf(p, other) != otherWant) return "the other grid is not as it was or as resampled" + where;
  const Grid start = changed && mode == LoadMode::Merge ? Resampled(before, grid, size) : GridOf(before, grid);
  broken = xBitMap ? CheckBitmapRows(p, start, grid, mode) : CheckPatternRows(p, start, grid, mode, lines);
  if (broken.empty()) broken = CheckShown(p, grid);
  if (broken.empty()) broken = CheckShown(p, other);
  if (broken.empty() && roundTrip) broken = CheckRoundTrip(p, grid);
  return broken.empty() ? "" : broken + where;
}

}  // namespace

std::string LoaderFuzz(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines =
      SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size), kRows);
  bool first = true;
  for (int mesh : kMeshSizes) {
    for (int grid = 1; grid <= 2; ++grid) {
      const std::string broken = LoadOnce(lines, mesh, grid, grid == 1 ? LoadMode::Load : LoadMode::Merge, first);
      if (!broken.empty()) return broken;
    }
    first = false;
  }
  return "";
}
