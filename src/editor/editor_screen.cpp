/*
 * Draws the editor's page and turns pointer readings into editor state. DrawEditorScreen sets the
 * sequence: cell size first, then grids, shift marks, panel and the mark in the mesh selector.
 * Much of it fills a shape from an inner dot up to a border colour, so an outline must be drawn
 * before its fill. Each grid is drawn inside a viewport of its own, and kEditorViewport is set
 * again afterwards for the rest.
 */
#include "editor/editor_screen.h"

#include <cstdio>
#include <span>
#include <string>

#include "editor/pattern_store.h"

// Each y is the middle of the label's text row: row 5 covers dots 64 to 79, so 16x16 has its
// circle at 72.
const MeshChoice kMeshChoices[5] = {
    {16, "16x16", 72}, {24, "24x24", 88}, {32, "32x32", 104}, {48, "48x48", 120}, {64, "64x64", 136},
};

void ReadPointerState(Program& p) {
  PointerReading r = ReadPointer(PointerOf(p));
  p.editor.PointerX = r.x;
  p.editor.PointerY = r.y;
  // A pressed button reads as -1.
  p.editor.LeftButton = r.left == -1;
  p.editor.RightButton = r.right == -1;
}

// Tests the state last read, so with no button down in it the pointer is not polled at all.
void AwaitRelease(Program& p) {
  while (p.editor.LeftButton || p.editor.RightButton) ReadPointerState(p);
}

void MarkButton(Program& p, int x, int y, Colour colour, Colour border) { PaintArea(Screen(p), x, y, colour, border); }

void DrawEditorScreen(Program& p) {
  UpdateCellSize(p.editor);
  ClearScreen(Screen(p), ClearMode::ViewportAndText);
  DrawGrid(p, 1);
  DrawGrid(p, 2);
  for (const ShiftMark& m : kShiftMarks) {
    for (int k = 0; k < 3; ++k) {
      const int* a = m.v[k];
      // The modulus closes the triangle: vertex 2 joins vertex 0.
      const int* b = m.v[(k + 1) % 3];
      DrawLine(Screen(p), a[0], a[1], b[0], b[1], Colour::Red);
    }
    PaintArea(Screen(p), m.fill[0], m.fill[1], Colour::Red, Colour::Red);
  }
  DrawPanel(p);
  MarkMesh(p);
}

void DrawGrid(Program& p, int grid) {
  Display& d = Screen(p);
  const EditorState& e = p.editor;
  const Rect frame = GridFrame(grid);
  SetViewport(d, frame);
  ClearScreen(d, ClearMode::Viewport);
  // A mesh of 16 cells needs 17 lines to close its last row and column.
  for (int i = 1; i <= e.MeshSize + 1; ++i) {
    const int x = frame.x1 + GridLine(e, i);
    DrawLine(d, x, frame.y1, x, frame.y2, Colour::Cyan);
    const int y = frame.y1 + GridLine(e, i);
    DrawLine(d, frame.x1, y, frame.x2, y, Colour::Cyan);
  }
  SetViewport(d, kEditorViewport);
}

void DrawRightAreaFrame(Program& p) {
  Display& d = Screen(p);
  const Rect frame = GridFrame(2);
  SetViewport(d, frame);
  ClearScreen(d, ClearMode::Viewport);
  DrawBox(d, frame.x1, frame.y1, frame.x2, frame.y2, Colour::Cyan);
  SetViewport(d, kEditorViewport);
}

// Each cell is filled from its centre up to the cyan grid lines. With onlySet, cells that are not
// set are not painted, so they must already look empty.
void RedrawCells(Program& p, int grid, bool onlySet) {
  EditorState& e = p.editor;
  HidePointer(PointerOf(p));
  const int n = e.MeshSize;
  for (int i = 1; i <= n; ++i) {
    const std::string& row = GridRow(e, grid, i);
    if (onlySet) {
      if (!RowHasSetCell(row, n)) continue;
      // A row string may be longer than the mesh, so the search stops at column n; j counts from
      // 0, CellCentre from 1.
      for (size_t j = row.find('#'); j != std::string::npos && static_cast<int>(j) < n; j = row.find('#', j + 1)) {
        const Dot c = CellCentre(e, grid, i, static_cast<int>(j) + 1);
        PaintArea(Screen(p), c.x, c.y, e.CellColours[ModeIndex(EditMode::Set)], Colour::Cyan);
      }
    } else {
      for (int j = 1; j <= n; ++j) {
        Dot c = CellCentre(e, grid, i, j);
        const EditMode shown = row[static_cast<size_t>(j - 1)] == '-' ? EditMode::Reset : EditMode::Set;
        PaintArea(Screen(p), c.x, c.y, e.CellColours[ModeIndex(shown)], Colour::Cyan);
      }
    }
  }
  ShowPointer(PointerOf(p));
}

void DrawButton(Program& p, int row, int column, std::string_view label, Colour colour) {
  Display& d = Screen(p);
  PrintAt(d, row, column, label);
  // The box spans the label's text cells: a full-width character takes two.
  const Rect box = ButtonBox(row, column, TextCells(label));
  DrawBox(d, box.x1, box.y1, box.x2, box.y2, colour);
}

void DrawPanel(Program& p) {
  Display& d = Screen(p);
  auto draw = [&](const PanelButtonPlace& b) { DrawButton(p, b.row, b.column, b.label, b.colour); };
  draw(PanelPlace(PanelButton::Mesh));
  DrawBox(d, 290, 30, 348, 148, Colour::Cyan);
  int row = 5;
  for (const MeshChoice& m : kMeshChoices) PrintAt(d, row++, 39, m.label);
  for (const MeshChoice& m : kMeshChoices) DrawCircle(d, kMeshSelectorX, m.y, 4, Colour::Cyan);
  draw(PanelPlace(PanelButton::Images));
  PrintAt(d, kTitlePlace.row, kTitlePlace.column, p.editor.TitleText);
  PrintAt(d, kDatePlace.row, kDatePlace.column, p.editor.DateText);
  for (const PanelButtonPlace& b : std::span(kPanelButtons).subspan(2)) draw(b);  // after Mesh and IMAGES
  DrawFontButtons(p);
}

void DrawFontButtons(Program& p) {
  if (!p.font.open) return;
  for (const FontButtonPlace& b : kFontButtons) DrawButton(p, b.row, b.column, b.label, Colour::Cyan);
}

// Needs the circles that DrawPanel draws, and clears no mark made before.
void MarkMesh(Program& p) {
  HidePointer(PointerOf(p));
  // A size loaded from a file that the selector does not offer marks 64x64.
  int y = kMeshChoices[4].y;
  for (const MeshChoice& m : kMeshChoices)
    if (m.size == p.editor.MeshSize) y = m.y;
  PaintArea(Screen(p), kMeshSelectorX, y, Colour::Yellow, Colour::Cyan);
  ShowPointer(PointerOf(p));
}

void ShowStatus(Program& p) {
  Display& d = Screen(p);
  EditorState& e = p.editor;
  char text[32];
  // The padding keeps both readouts nine characters long for values of up to three digits, so a
  // new one covers the old; the nine blanks below do the same outside the grids.
  std::snprintf(text, sizeof text, "(%3d,%3d)", e.PointerX, e.PointerY);
  PrintAt(d, 24, 37, text);
  MoveTextCursor(d, 20, 37);
  SetTextColour(d, Colour::ReverseCyan);
  int x = e.PointerX, y = e.PointerY;
  int grid = GridAt(x, y);
  if (grid) {
    CellIndex c = CellAt(e, grid, x, y);
    std::snprintf(text, sizeof text, "[%3d,%3d]", c.row, c.column);
    Print(d, text);
  } else {
    SetTextColour(d, Colour::White);
    Print(d, "         ");
  }
  SetTextColour(d, Colour::White);
}
