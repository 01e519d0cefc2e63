#pragma once
#include "editor/program.h"

void CaptureGlyphs(Program& p);
void DrawGlyph(Program& p, int row, int column, int glyph);
