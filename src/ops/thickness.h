#pragma once
#include "editor/program.h"

void ThicknessDialog(Program& p);
// The resampling threshold's weights for the current Thickness (0..100).
void SetThicknessWeights(EditorState& e);
