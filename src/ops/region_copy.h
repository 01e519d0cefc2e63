// Copy, SprImp and Shrink: a dragged region put into another place.
#pragma once
#include "editor/program.h"

enum class CopyKind { Copy, SprImp, Shrink };

// Copies a dragged region into another place of either grid: Copy replaces,
// SprImp superimposes, Shrink resamples it into a second dragged region.
void RegionCopy(Program& p, CopyKind kind);
