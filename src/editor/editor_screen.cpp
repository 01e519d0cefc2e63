#include "editor/editor_screen.h"

#include <cstdio>
#include <string>

#include "editor/pattern_store.h"

const ShiftMark kShiftMarks[16] = {
    {1, -1, -1, {{12, 12}, {12, 25}, {25, 12}}, {13, 13}},
    {1, -1, 0, {{12, 148}, {18, 158}, {18, 138}}, {13, 148}},
    {1, -1, 1, {{12, 284}, {12, 271}, {25, 284}}, {13, 283}},
    {1, 0, -1, {{148, 12}, {158, 18}, {138, 18}}, {148, 13}},
    {1, 0, 1, {{138, 278}, {158, 278}, {148, 284}}, {148, 279}},
    {1, 1, 0, {{278, 138}, {278, 158}, {284, 148}}, {279, 148}},
    {1, 1, -1, {{271, 12}, {284, 12}, {284, 25}}, {283, 13}},
    {1, 1, 1, {{284, 284}, {284, 271}, {271, 284}}, {283, 283}},
    {2, -1, -1, {{355, 12}, {355, 25}, {368, 12}}, {356, 13}},
    {2, -1, 0, {{355, 148}, {361, 158}, {361, 138}}, {356, 148}},
    {2, -1, 1, {{355, 284}, {355, 271}, {368, 284}}, {356, 283}},
    {2, 0, -1, {{491, 12}, {501, 18}, {481, 18}}, {491, 13}},
    {2, 0, 1, {{481, 278}, {501, 278}, {491, 284}}, {491, 279}},
    {2, 1, 0, {{621, 138}, {621, 158}, {627, 148}}, {622, 148}},
    {2, 1, -1, {{614, 12}, {627, 12}, {627, 25}}, {626, 13}},
    {2, 1, 1, {{627, 284}, {627, 271}, {614, 284}}, {626, 283}},
};

namespace {

struct PanelButton {
  int row, column;
  const char* label;
  int colour;
};

const PanelButton kPanelButtonsBeforeSelector[] = {{3, 39, "Mesh", 4}};
const PanelButton kPanelButtons[] = {
    {20, 6, "FILE", 3},     {20, 72, "FILE", 3},    {20, 29, "CLEAR", 4},   {20, 48, "CLEAR", 4},
    {20, 12, "ROTATE", 3},  {20, 64, "ROTATE", 3},  {22, 6, "Shrink", 3},   {22, 16, "Mirror", 3},
    {22, 26, " Copy ", 3},  {22, 38, " QUIT ", 4},  {22, 50, "SprImp", 3},  {22, 60, "UpDown", 3},
    {22, 70, "Revers", 3},  {22, 34, "%", 3},       {22, 47, "?", 3},
};

}  // namespace

const MeshChoice kMeshChoices[5] = {
    {16, "16x16", 72}, {24, "24x24", 88}, {32, "32x32", 104}, {48, "48x48", 120}, {64, "64x64", 136},
};

void ReadPointerState(Program& p) {
  PointerReading r = ReadPointer(PointerOf(p));
  p.editor.PointerX = r.x;
  p.editor.PointerY = r.y;
  p.editor.LeftButton = r.left;
  p.editor.RightButton = r.right;
}

void AwaitRelease(Program& p) {
  while (p.editor.LeftButton == -1 || p.editor.RightButton == -1) ReadPointerState(p);
}

void MarkButton(Program& p, int x, int y, int colour, int border) { PaintArea(Screen(p), x, y, colour, border); }

void DrawEditorScreen(Program& p) {
  EditorState& e = p.editor;
  e.CellSize = 256.0f / static_cast<float>(e.MeshSize);
  ClearScreen(Screen(p), ClearMode::ViewportAndText);
  DrawGrid(p, 1);
  DrawGrid(p, 2);
  for (const ShiftMark& m : kShiftMarks) {
    for (int k = 0; k < 3; ++k) {
      const int* a = m.v[k];
      const int* b = m.v[(k + 1) % 3];
      DrawLine(Screen(p), a[0], a[1], b[0], b[1], 4);
    }
    PaintArea(Screen(p), m.fill[0], m.fill[1], 4, 4);
  }
  DrawPanel(p);
  MarkMesh(p);
}

void DrawGrid(Program& p, int grid) {
  Display& d = Screen(p);
  const EditorState& e = p.editor;
  const int x0 = GridOrigin(grid), x1 = x0 + 256;
  SetViewport(d, x0, 20, x1, 276);
  ClearScreen(d, ClearMode::Viewport);
  for (int i = 1; i <= e.MeshSize + 1; ++i) {
    const int x = x0 + GridLine(e, i);
    DrawLine(d, x, 20, x, 276, 3);
    const int y = 20 + GridLine(e, i);
    DrawLine(d, x0, y, x1, y, 3);
  }
  SetViewport(d, 10, 10, 629, 389);
}

void DrawRightAreaFrame(Program& p) {
  Display& d = Screen(p);
  SetViewport(d, 363, 20, 619, 276);
  ClearScreen(d, ClearMode::Viewport);
  DrawBox(d, 363, 20, 619, 276, 3);
  SetViewport(d, 10, 10, 629, 389);
}

void RedrawCells(Program& p, int grid, bool onlySet) {
  EditorState& e = p.editor;
  HidePointer(PointerOf(p));
  const int n = e.MeshSize;
  for (int i = 1; i <= n; ++i) {
    const std::string& row = GridRow(e, grid, i);
    if (onlySet) {
      if (!RowHasHash(row, n)) continue;
      for (size_t j = row.find('#'); j != std::string::npos && static_cast<int>(j) < n; j = row.find('#', j + 1)) {
        const Dot c = CellCentre(e, grid, i, static_cast<int>(j) + 1);
        PaintArea(Screen(p), c.x, c.y, e.CellColours[0], 3);
      }
    } else {
      for (int j = 1; j <= n; ++j) {
        Dot c = CellCentre(e, grid, i, j);
        int colour = row[static_cast<size_t>(j - 1)] == '-' ? e.CellColours[1] : e.CellColours[0];
        PaintArea(Screen(p), c.x, c.y, colour, 3);
      }
    }
  }
  ShowPointer(PointerOf(p));
}

void DrawButton(Program& p, int row, int column, std::string_view label, int colour) {
  Display& d = Screen(p);
  PrintAt(d, row, column, label);
  // The box spans the label's text cells: a full-width character takes two.
  DrawBox(d, 8 * column - 12, 16 * row - 16, 8 * (column + TextCells(label)) - 6, 16 * row, colour);
}

void DrawPanel(Program& p) {
  Display& d = Screen(p);
  for (const PanelButton& b : kPanelButtonsBeforeSelector) DrawButton(p, b.row, b.column, b.label, b.colour);
  DrawBox(d, 290, 30, 348, 148, 3);
  int row = 5;
  for (const MeshChoice& m : kMeshChoices) PrintAt(d, row++, 39, m.label);
  for (const MeshChoice& m : kMeshChoices) DrawCircle(d, kMeshSelectorX, m.y, 4, 3);
  DrawButton(p, 12, 38, "IMAGES", 4);
  PrintAt(d, 24, 20, p.editor.TitleText);
  PrintAt(d, 24, 54, p.editor.DateText);
  for (const PanelButton& b : kPanelButtons) DrawButton(p, b.row, b.column, b.label, b.colour);
}

void MarkMesh(Program& p) {
  HidePointer(PointerOf(p));
  // A size loaded from a file that the selector does not offer marks 64x64.
  int y = kMeshChoices[4].y;
  for (const MeshChoice& m : kMeshChoices)
    if (m.size == p.editor.MeshSize) y = m.y;
  PaintArea(Screen(p), kMeshSelectorX, y, 6, 3);
  ShowPointer(PointerOf(p));
}

void ShowStatus(Program& p) {
  Display& d = Screen(p);
  EditorState& e = p.editor;
  char text[32];
  std::snprintf(text, sizeof text, "(%3d,%3d)", e.PointerX, e.PointerY);
  PrintAt(d, 24, 37, text);
  MoveTextCursor(d, 20, 37);
  SetTextColour(d, 11);
  int x = e.PointerX, y = e.PointerY;
  int grid = GridAt(x, y);
  if (grid) {
    CellIndex c = CellAt(e, grid, x, y);
    std::snprintf(text, sizeof text, "[%3d,%3d]", c.row, c.column);
    Print(d, text);
  } else {
    SetTextColour(d, 7);
    Print(d, "         ");
  }
  SetTextColour(d, 7);
}
