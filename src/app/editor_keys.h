// The keys of the editor screen: undo and redo, the clipboard, saving the
// font's character and showing the characters, the next font of a pasted
// glyph, and the letters that choose the drawing tool. Any other key is dropped.
#pragma once
#include "editor/dialogs.h"
#include "editor/program.h"

extern const KeyAction kKeyTable[8];

// Takes one waiting key, if any, and acts on it; false when none waited.
bool HandleKeys(Program& p);
// The grid's pattern as pattern text, each line ended by LF, onto the
// clipboard.
void CopyGrid(Program& p);
// The clipboard's text loaded into the grid as a file is, as one undo step;
// text that is no pattern beeps and changes nothing.
void PasteGrid(Program& p);
// The glyph pasted last, while nothing changed since, from the next font that
// has its character, as one undo step; beeps and changes nothing when there
// is no such paste or no other font.
void NextFontOfPaste(Program& p);
