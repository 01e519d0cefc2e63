// Access to the pattern store and the geometry that maps dots to cells.
#pragma once
#include <string>

#include "editor/program.h"
#include "editor/screen_geometry.h"

// Row r (1..64) of grid g (1 or 2).
std::string& GridRow(EditorState& e, int grid, int row);
const std::string& GridRow(const EditorState& e, int grid, int row);
// Symbol at (row, column), both 1..64.
char& GridCell(EditorState& e, int grid, int row, int column);
char GridCell(const EditorState& e, int grid, int row, int column);
void BlankGrid(EditorState& e, int grid);
// True when one of the first n symbols of the row is "#", a set cell.
bool RowHasSetCell(const std::string& row, int n);

struct CellIndex {
  int row = 0, column = 0;
};

// The dots per cell of a mesh size: kGridSpan / meshSize in single precision.
float CellSizeOf(int meshSize);
// CellSize for the present MeshSize. The full redraw calls it; so does a
// program without a screen (the converter) when it changes the mesh size.
void UpdateCellSize(EditorState& e);

CellIndex CellAt(const EditorState& e, int grid, int x, int y);
Dot CellCentre(const EditorState& e, int grid, int row, int column);
// The offset of grid line i (1..N+1) from the grid's top or left edge.
int GridLine(const EditorState& e, int i);
bool InGrid(int grid, int x, int y);  // inside the kGridSpan x kGridSpan dots of the grid
// The grid holding the dot, 0 on neither.
int GridAt(int x, int y);
// The grid a paste or a dropped file at the dot goes into: the one under it,
// grid 1 when it is on neither.
int TargetGrid(int x, int y);
