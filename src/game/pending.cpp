// Operations of a subsystem still being built; this file goes when they land.
#include "game/game_loop.h"
#include "game/glyphs.h"
#include "game/scores.h"

void PlayMineSweeper(Program&) { throw ProgramEnd{0}; }
void CaptureGlyphs(Program&) {}
void DrawGlyph(Program&, int, int, int) {}
void ReadScores(Program&) {}
void WriteScores(Program&) {}
void RecordWin(Program&, float) {}
void RecordLoss(Program&, float) {}
void ShowScores(Program&) {}
