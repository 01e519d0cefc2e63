// The editor's polling loop and its click dispatch, and the two small
// operations only the dispatch calls: clearing a grid and the previews.
#pragma once
#include "editor/dialogs.h"
#include "editor/program.h"

void RunEditor(Program& p);
void ClearGrid(Program& p, int grid);
void ShowPreviews(Program& p);

extern const HitRegion kLeftButtonTable[17];
extern const HitRegion kRightButtonTable[24];
