// The keys of the editor screen: undo and redo, the clipboard, and the
// letters that choose the drawing tool. Any other key is dropped.
#pragma once
#include "editor/dialogs.h"
#include "editor/program.h"

extern const KeyAction kKeyTable[6];

// Takes one waiting key, if any, and acts on it; false when none waited.
bool HandleKeys(Program& p);
// The grid's pattern as pattern text, each line ended by LF, onto the
// clipboard.
void CopyGrid(Program& p);
// The clipboard's text loaded into the grid as a file is, as one undo step;
// text that is no pattern beeps and changes nothing.
void PasteGrid(Program& p);
