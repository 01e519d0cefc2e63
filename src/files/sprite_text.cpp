/*
 * Writes a grid as the text of a TeX \sprite: header lines with the size, one line per row, and
 * the closing \endsprite.
 */
#include <string>
#include <vector>

#include "editor/pattern_store.h"
#include "files/pattern_files.h"

std::vector<std::string> SpriteTextLines(const EditorState& e, int grid) {
  const int n = e.MeshSize;
  const std::string size = std::to_string(n);
  std::vector<std::string> lines = {
      "% Usage: KANJI{\\GAIJI}KANJI ..... ",
      "\\def\\GAIJI{\\kern.03ex\\raisebox{-.18ex}{\\Gaiji}}",
      "\\sprite{\\Gaiji}(" + size + "," + size + ")[.85zw,.85zw]",
  };
  for (int r = 1; r <= n; ++r) {
    std::string line = ":";
    // Only '#' becomes 'B', so the row "#-#-" is written as ":B.B. |".
    for (int c = 1; c <= n; ++c) line += GridCell(e, grid, r, c) == '#' ? 'B' : '.';
    lines.push_back(line + " |");
  }
  lines.push_back("\\endsprite");
  return lines;
}
