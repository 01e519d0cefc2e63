// Mirror, UpDown and Revers: a dragged region changed in place.
#pragma once
#include "editor/program.h"

enum class TransformKind { Mirror, UpDown, Revers };

// Mirrors, turns upside down or inverts a dragged region in place.
void RegionTransform(Program& p, TransformKind kind);
