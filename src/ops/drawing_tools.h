// The drawing tools of the two grids: the pen, the shapes dragged from one
// corner cell to the other, and the flood fill.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "editor/pattern_store.h"
#include "editor/tool_table.h"

// The action of a button pressed on a grid, with the tool in use.
void UseTool(Program& p, int grid, EditMode mode);
// Drags a shape from the cell under the pointer until the button that began
// it is released: on the grid the shape is applied; off it, or on Escape,
// nothing changes.
void DragShape(Program& p, int grid, EditMode mode);
void FloodFill(Program& p, int grid, EditMode mode);
