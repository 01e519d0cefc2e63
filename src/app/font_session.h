// The open font in the editor: the question before a changed character is
// left, and Ctrl+S.
#pragma once
#include <string>

#include "editor/program.h"

// When grid 1's picked character is changed, asks "Character U+E001 is
// changed!" with "Save", "Discard" and "Cancel" over whatever page is shown,
// and puts the page back. True when there is nothing to lose, or the
// character was saved or discarded; false on Cancel or a failed save (whose
// reason the question shows until the next click).
bool MayLeaveCharacter(Program& p);
// Ctrl+S: saves grid 1 into the font as the picked character; a failure is
// shown on the file dialog's page with its reason. Beeps when no font is open.
void SaveCharacterKey(Program& p);
