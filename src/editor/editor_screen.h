// The editor screen: grids, shift marks, panel, mesh selector and readouts.
#pragma once
#include <string_view>

#include "editor/program.h"
#include "editor/screen_geometry.h"

void DrawEditorScreen(Program& p);
void DrawGrid(Program& p, int grid);
// The game's frame round the right-hand grid area, which it clears.
void DrawRightAreaFrame(Program& p);
void RedrawCells(Program& p, int grid, bool onlySet);
void DrawPanel(Program& p);
void DrawButton(Program& p, int row, int column, std::string_view label, Colour colour);
void MarkMesh(Program& p);
void ShowStatus(Program& p);
// Fills a button's inside from its marking dot, bounded by the frame colour.
void MarkButton(Program& p, int x, int y, Colour colour, Colour border = Colour::Cyan);

// Reads the pointer into the editor's pointer state.
void ReadPointerState(Program& p);
// Polls the pointer until both buttons are up, so that the click which ends
// an operation is not taken up again by the editor loop as a click of its own.
void AwaitRelease(Program& p);

// The box DrawButton draws round a label of the given text cells at a text
// row and column: from 4 dots left of the first cell to 3 dots right of the
// last, from the row's first dot line to the next row's.
constexpr Rect ButtonBox(int row, int column, int cells) {
  return {8 * column - 12, 16 * row - 16, 8 * (column + cells) - 6, 16 * row};
}
// The dots a click on a button's box takes: the box without its right and
// bottom edges, and without leftInset dots at its left.
constexpr Rect ButtonClickArea(const Rect& box, int leftInset = 0) {
  return {box.x1 + leftInset, box.y1, box.x2 - 1, box.y2 - 1};
}
// The dots of text cells at a text row and column.
constexpr Rect TextArea(int row, int column, int cells) {
  return {8 * (column - 1), 16 * (row - 1), 8 * (column - 1 + cells) - 1, 16 * row - 1};
}

// The panel's buttons: where DrawPanel draws each and where the click tables
// answer it. The labels are ASCII, a text cell per character. "Mesh" and
// "IMAGES" come first: the panel draws the mesh selector between them.
enum class PanelButton {
  Mesh, Images, File1, File2, Clear1, Clear2, Rotate1, Rotate2,
  Shrink, Mirror, Copy, Quit, SprImp, UpDown, Revers, Thickness, Help,
};
struct PanelButtonPlace {
  PanelButton button;
  int row, column;
  std::string_view label;
  Colour colour;   // cyan answers the left mouse button, red the right one
  int clickInset;  // dots at the box's left that do not answer
};
// The "FILE" buttons answer from two dots inside their boxes.
inline constexpr PanelButtonPlace kPanelButtons[] = {
    {PanelButton::Mesh, 3, 39, "Mesh", Colour::Red, 0},
    {PanelButton::Images, 12, 38, "IMAGES", Colour::Red, 0},
    {PanelButton::File1, 20, 6, "FILE", Colour::Cyan, 2},
    {PanelButton::File2, 20, 72, "FILE", Colour::Cyan, 2},
    {PanelButton::Clear1, 20, 29, "CLEAR", Colour::Red, 0},
    {PanelButton::Clear2, 20, 48, "CLEAR", Colour::Red, 0},
    {PanelButton::Rotate1, 20, 12, "ROTATE", Colour::Cyan, 0},
    {PanelButton::Rotate2, 20, 64, "ROTATE", Colour::Cyan, 0},
    {PanelButton::Shrink, 22, 6, "Shrink", Colour::Cyan, 0},
    {PanelButton::Mirror, 22, 16, "Mirror", Colour::Cyan, 0},
    {PanelButton::Copy, 22, 26, " Copy ", Colour::Cyan, 0},
    {PanelButton::Quit, 22, 38, " QUIT ", Colour::Red, 0},
    {PanelButton::SprImp, 22, 50, "SprImp", Colour::Cyan, 0},
    {PanelButton::UpDown, 22, 60, "UpDown", Colour::Cyan, 0},
    {PanelButton::Revers, 22, 70, "Revers", Colour::Cyan, 0},
    {PanelButton::Thickness, 22, 34, "%", Colour::Cyan, 0},
    {PanelButton::Help, 22, 47, "?", Colour::Cyan, 0},
};
constexpr const PanelButtonPlace& PanelPlace(PanelButton button) {
  for (const PanelButtonPlace& b : kPanelButtons)
    if (b.button == button) return b;
  return kPanelButtons[0];
}
constexpr Rect PanelBox(PanelButton button) {
  const PanelButtonPlace& b = PanelPlace(button);
  return ButtonBox(b.row, b.column, static_cast<int>(b.label.size()));
}
constexpr Rect PanelClickArea(PanelButton button) {
  return ButtonClickArea(PanelBox(button), PanelPlace(button).clickInset);
}

// The buttons the editor screen shows while a font is open, on the title's
// row where the screen is otherwise black: "Save" saves grid 1 into the font
// as the picked character (Ctrl+S), "Characters" shows the font's page
// (Ctrl+O). Both answer the left button. Without a font they are not drawn
// and a click there does nothing.
enum class FontButton { Save, Characters };
struct FontButtonPlace {
  FontButton button;
  int row, column;
  std::string_view label;
};
inline constexpr FontButtonPlace kFontButtons[] = {
    {FontButton::Save, 24, 6, " Save "},
    {FontButton::Characters, 24, 66, "Characters"},
};
constexpr Rect FontButtonClickArea(FontButton button) {
  for (const FontButtonPlace& b : kFontButtons)
    if (b.button == button) return ButtonClickArea(ButtonBox(b.row, b.column, static_cast<int>(b.label.size())));
  return {};
}
// Draws the font's buttons on the draw page when a font is open.
void DrawFontButtons(Program& p);

// The title and the date on the panel: their text row and column, and the
// cells of their texts, where the clicks of the hidden gesture fall.
struct PanelText {
  int row, column, cells;
};
constexpr PanelText kTitlePlace{24, 20, 8};
constexpr PanelText kDatePlace{24, 54, 8};
constexpr Rect PanelTextArea(const PanelText& t) { return TextArea(t.row, t.column, t.cells); }

// The mesh sizes the selector offers, top to bottom: the label in text
// column 39 from row 5 on, and the circle at (kMeshSelectorX, y).
struct MeshChoice {
  int size;
  const char* label;
  int y;
};
constexpr int kMeshSelectorX = 298;
extern const MeshChoice kMeshChoices[5];

// The red triangles round each grid that shift its pattern a cell their way
// (a right click): what DrawEditorScreen draws and where the click table
// answers each, in the order the table tests them.
struct ShiftMark {
  int grid, dx, dy;
  int v[3][2];    // vertices, drawn first to second, second to third, third to first
  int fill[2];    // the dot the inside is filled from
  Rect hit;       // the dots a click on the mark takes: its outer part
};
inline constexpr ShiftMark kShiftMarks[16] = {
    {1, -1, -1, {{12, 12}, {12, 25}, {25, 12}}, {13, 13}, {12, 12, 17, 17}},
    {1, -1, 0, {{12, 148}, {18, 158}, {18, 138}}, {13, 148}, {12, 138, 17, 157}},
    {1, -1, 1, {{12, 284}, {12, 271}, {25, 284}}, {13, 283}, {12, 278, 17, 283}},
    {1, 0, -1, {{148, 12}, {158, 18}, {138, 18}}, {148, 13}, {138, 12, 157, 17}},
    {1, 0, 1, {{138, 278}, {158, 278}, {148, 284}}, {148, 279}, {138, 278, 157, 283}},
    {1, 1, -1, {{271, 12}, {284, 12}, {284, 25}}, {283, 13}, {278, 12, 283, 17}},
    {1, 1, 0, {{278, 138}, {278, 158}, {284, 148}}, {279, 148}, {278, 138, 283, 157}},
    {1, 1, 1, {{284, 284}, {284, 271}, {271, 284}}, {283, 283}, {278, 278, 283, 283}},
    {2, -1, -1, {{355, 12}, {355, 25}, {368, 12}}, {356, 13}, {355, 12, 360, 17}},
    {2, -1, 0, {{355, 148}, {361, 158}, {361, 138}}, {356, 148}, {355, 138, 360, 157}},
    {2, -1, 1, {{355, 284}, {355, 271}, {368, 284}}, {356, 283}, {355, 278, 360, 283}},
    {2, 0, -1, {{491, 12}, {501, 18}, {481, 18}}, {491, 13}, {481, 12, 500, 17}},
    {2, 0, 1, {{481, 278}, {501, 278}, {491, 284}}, {491, 279}, {481, 278, 500, 283}},
    {2, 1, -1, {{614, 12}, {627, 12}, {627, 25}}, {626, 13}, {621, 12, 626, 17}},
    {2, 1, 0, {{621, 138}, {621, 158}, {627, 148}}, {622, 148}, {621, 138, 626, 157}},
    {2, 1, 1, {{627, 284}, {627, 271}, {614, 284}}, {626, 283}, {621, 278, 626, 283}},
};
