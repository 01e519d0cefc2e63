// The editor screen: grids, shift marks, panel, mesh selector and readouts.
#pragma once
#include <string_view>

#include "editor/program.h"

void DrawEditorScreen(Program& p);
void DrawGrid(Program& p, int grid);
// The game's frame round the right-hand grid area, which it clears.
void DrawRightAreaFrame(Program& p);
void RedrawCells(Program& p, int grid, bool onlySet);
void DrawPanel(Program& p);
void DrawButton(Program& p, int row, int column, std::string_view label, int colour);
void MarkMesh(Program& p);
void ShowStatus(Program& p);
// Fills a button's inside from its marking dot, bounded by the frame colour.
void MarkButton(Program& p, int x, int y, int colour, int border = 3);

// Reads the pointer into the editor's pointer state.
void ReadPointerState(Program& p);
// Polls the pointer until both buttons are up, so that the click which ends
// an operation is not taken up again by the editor loop as a click of its own.
void AwaitRelease(Program& p);

// The mesh sizes the selector offers, top to bottom: the label in text
// column 39 from row 5 on, and the circle at (kMeshSelectorX, y).
struct MeshChoice {
  int size;
  const char* label;
  int y;
};
constexpr int kMeshSelectorX = 298;
extern const MeshChoice kMeshChoices[5];

struct ShiftMark {
  int grid, dx, dy;
  int v[3][2];    // vertices, drawn first to second, second to third, third to first
  int fill[2];
};
extern const ShiftMark kShiftMarks[16];
