#include "ops/glyph_cells.h"

#include "editor/editor_screen.h"
#include "editor/history.h"
#include "editor/pattern_store.h"
#include "input/services.h"
#include "ops/mesh_change.h"

bool GlyphCells(char32_t code, std::array<std::string, 16>& rows, const GlyphTable* later) {
  const FontGlyph glyph = GlyphOf(code, later);
  if (glyph.waiting) return false;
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

namespace {

// A font is open at the mesh's size (a new font is written at the mesh).
bool FontAtMesh(const Program& p) {
  const OpenFont& f = p.font;
  return f.open && (f.isNew || f.font.size == p.editor.MeshSize);
}

// The rows below the baseline a glyph put into a grid stands on: the open
// font's where it is at the mesh's size, else an eighth of the mesh, where
// this editor's own fonts put it.
int GlyphDescent(const Program& p) {
  const int mesh = p.editor.MeshSize;
  return FontAtMesh(p) ? FontDescent(mesh, p.font.font.descent) : mesh / 8;
}

// Moves the grid's mesh x mesh picture up by rows (down where rows is
// below zero), unless a set cell would leave the square: then nothing moves.
void RaiseGlyph(EditorState& e, int grid, int mesh, int rows) {
  const int leaving = rows > 0 ? 1 : mesh + rows + 1, last = rows > 0 ? rows : mesh;
  for (int r = leaving; r <= last; ++r)
    if (GridRow(e, grid, r).find_first_not_of('-') < static_cast<size_t>(mesh)) return;
  const std::string blank(kRows, '-');
  if (rows > 0)
    for (int r = 1; r <= mesh; ++r) GridRow(e, grid, r) = r + rows <= mesh ? GridRow(e, grid, r + rows) : blank;
  else
    for (int r = mesh; r >= 1; --r) GridRow(e, grid, r) = r + rows >= 1 ? GridRow(e, grid, r + rows) : blank;
}

// The built-in font's glyph, resampled from 16 x 16 to the mesh (its
// baseline, 2 rows above the bottom at 16, then about an eighth of the mesh
// up), and raised or lowered onto the open font's baseline where no set dot
// leaves the square for it; one kept out of the program waits for the host
// to fetch its part.
bool PutBuiltInGlyph(Program& p, int grid, char32_t code) {
  Machine& m = p.machine;
  if (GlyphOf(code, m.display.laterGlyphs).waiting && m.host.fetchGlyphs) m.host.fetchGlyphs();
  std::array<std::string, 16> glyph;
  if (!GlyphCells(code, glyph, m.display.laterGlyphs)) return false;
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
  const int mesh = e.MeshSize;
  if (const int rows = GlyphDescent(p) - (mesh + 4) / 8; FontAtMesh(p) && rows != 0) RaiseGlyph(e, grid, mesh, rows);
  return true;
}

// The installed font's glyph at the mesh size on the open font's baseline,
// dot for cell.
bool PutInstalledGlyph(Program& p, int grid, char32_t code, int choice, std::string& font) {
  const ReferenceFonts& service = p.services.reference;
  const int mesh = p.editor.MeshSize;
  ReferenceGlyph glyph;
  if (!service.draw || !service.draw(code, mesh, GlyphDescent(p), choice, glyph)) return false;
  if (glyph.dots.width != mesh || glyph.dots.height != mesh) return false;
  EditorState& e = p.editor;
  BlankGrid(e, grid);
  for (int r = 1; r <= mesh; ++r)
    for (int c = 1; c <= mesh; ++c)
      if (glyph.dots.dots[static_cast<size_t>((r - 1) * mesh + c - 1)]) GridCell(e, grid, r, c) = '#';
  font = glyph.font;
  return true;
}

// Puts the glyph from the font `choice` and draws it, remembering the paste.
bool PutGlyph(Program& p, int grid, char32_t code, int choice) {
  std::string font = kBuiltInFontName;
  if (choice == kBuiltInFont ? !PutBuiltInGlyph(p, grid, code) : !PutInstalledGlyph(p, grid, code, choice, font))
    return false;
  HidePointer(PointerOf(p));
  DrawGrid(p, grid);
  RedrawCells(p, grid, true);
  ShowPointer(PointerOf(p));
  std::deque<ReferencePaste>& pastes = p.references;
  if (pastes.size() >= kReferencePastes) pastes.pop_front();
  pastes.push_back({grid, code, choice, font, TakeSnapshot(p.editor)});
  return true;
}

}  // namespace

bool LoadGlyph(Program& p, int grid, char32_t code) {
  if (p.editor.MeshSize <= 16) return PutGlyph(p, grid, code, kBuiltInFont) || PutGlyph(p, grid, code, 0);
  return PutGlyph(p, grid, code, 0) || PutGlyph(p, grid, code, kBuiltInFont);
}

const ReferencePaste* CurrentGlyphPaste(const Program& p) {
  for (auto paste = p.references.rbegin(); paste != p.references.rend(); ++paste)
    if (StateMatches(p.editor, paste->after)) return &*paste;
  return nullptr;
}

bool NextGlyphFont(Program& p) {
  const ReferencePaste* current = CurrentGlyphPaste(p);
  if (!current) return false;
  const ReferencePaste from = *current;
  // After an installed font: the next one, else the built-in one, else the
  // first again; after the built-in one: the first installed one.
  const int after = from.choice + 1;
  for (int choice : {after, kBuiltInFont, 0}) {
    if (choice == from.choice) return false;
    if (PutGlyph(p, from.grid, from.code, choice)) return true;
  }
  return false;
}
