// The game's twelve 15 x 15 glyphs (an opened cell, the digits, the mine,
// the flag ...): drawn once and kept as images, put into grid 1's cells.
#pragma once
#include "editor/program.h"

// Draws each glyph in the screen's top left corner and keeps it as an image
// in GameState::GlyphImages.
void CaptureGlyphs(Program& p);
// Puts glyph 1 .. 12 into the cell of grid 1 at the row and column.
void DrawGlyph(Program& p, int row, int column, int glyph);
