// The thickness ("%") dialog and the resampling weights it sets.
#pragma once
#include "editor/program.h"

// The dialog on page 1 that sets Thickness with its arrows, until "OK".
void ThicknessDialog(Program& p);
// The resampling threshold's weights for the current Thickness (0..100).
void SetThicknessWeights(EditorState& e);
