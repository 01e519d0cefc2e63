// Where the editor's screen puts its grids, and the area it draws in and the
// pointer moves in while it runs.
#pragma once
#include "platform/display.h"

// Both grids start at y kGridTop and span kGridSpan x kGridSpan dots whatever
// the mesh size; grid 1's left edge is at x kGridLeft1, grid 2's at kGridLeft2.
constexpr int kGridTop = 20;
constexpr int kGridSpan = 256;
constexpr int kGridLeft1 = 20;
constexpr int kGridLeft2 = 363;

constexpr int GridOrigin(int grid) { return grid == 1 ? kGridLeft1 : kGridLeft2; }
// The dots of a grid's cells, which the hit tests take: its outer lines at
// the right and the bottom lie outside.
constexpr Rect GridArea(int grid) {
  return {GridOrigin(grid), kGridTop, GridOrigin(grid) + kGridSpan - 1, kGridTop + kGridSpan - 1};
}
// The grid with its outer lines.
constexpr Rect GridFrame(int grid) {
  return {GridOrigin(grid), kGridTop, GridOrigin(grid) + kGridSpan, kGridTop + kGridSpan};
}

// The viewport while the editor runs and the range the pointer moves in.
constexpr Rect kEditorViewport{10, 10, 629, 389};
constexpr Rect kEditorPointerRange = kEditorViewport;
// On the second page the pointer also reaches the frame at the left and the top.
constexpr Rect kSecondPagePointerRange{0, 0, kEditorViewport.x2, kEditorViewport.y2};
