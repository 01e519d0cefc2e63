#include "ops/glyph_cells.h"

#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "input/services.h"
#include "ops/mesh_change.h"

bool GlyphCells(char32_t code, std::array<std::string, 16>& rows) {
  const FontGlyph glyph = GlyphOf(code);
  const int rowBytes = glyph.width / 8;
  const int left = (16 - glyph.width) / 2;
  std::array<std::string, 16> cells;
  bool any = false;
  for (int r = 0; r < 16; ++r) {
    std::string& row = cells[static_cast<size_t>(r)];
    row.assign(16, '-');
    for (int c = 0; c < glyph.width; ++c) {
      const unsigned char bits = glyph.bits[r * rowBytes + c / 8];
      if ((bits & (0x80 >> (c % 8))) == 0) continue;
      row[static_cast<size_t>(left + c)] = '#';
      any = true;
    }
  }
  if (!any) return false;
  rows = cells;
  return true;
}

bool LoadGlyph(Program& p, int grid, char32_t code) {
  std::array<std::string, 16> glyph;
  if (!GlyphCells(code, glyph)) return false;
  EditorState& e = p.editor;
  BlankGrid(e, grid);
  for (int r = 1; r <= 16; ++r) GridRow(e, grid, r).replace(0, 16, glyph[static_cast<size_t>(r - 1)]);
  if (e.MeshSize != 16) {
    const int mesh = e.MeshSize;
    ResampleGridBetween(p, grid, 16, mesh);
    // Below 16 the glyph's cells beyond the mesh are not part of the pattern.
    for (int r = 1; r <= kRows; ++r)
      for (int c = mesh + 1; c <= kRows; ++c) GridCell(e, grid, r, c) = '-';
    for (int r = mesh + 1; r <= kRows; ++r) GridRow(e, grid, r) = std::string(kRows, '-');
  }
  HidePointer(PointerOf(p));
  DrawGrid(p, grid);
  RedrawCells(p, grid, true);
  ShowPointer(PointerOf(p));
  return true;
}
