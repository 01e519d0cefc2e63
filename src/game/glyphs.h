#pragma once
#include "shell/program.h"

void CaptureGlyphs(Program& p);
void DrawGlyph(Program& p, int row, int column, int glyph);
