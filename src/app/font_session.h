// The open font in the editor: the question before a changed character is
// left, and Ctrl+S.
#pragma once
#include <ostream>
#include <string>

#include "editor/program.h"

// The one way a picked character is left (a pick, another font, QUIT, the
// window's close): when grid 1's picked character is changed, asks
// "Character U+E001 is changed!" with "Save", "Discard" and "Cancel" (either
// mouse button) over whatever page is shown, and puts the page back. True
// when there is nothing to lose, or the character was saved or discarded;
// false on Cancel. A save that fails shows its reason with the three buttons
// again.
bool MayLeaveCharacter(Program& p);
// The program ends with nobody to ask (a signal): a changed character is
// saved into its font; a save that fails is told on errors.
void LeaveCharacterUnasked(Program& p, std::ostream& errors);
// Ctrl+S and the "Save" button: saves grid 1 into the font as the picked
// character and says so on the message line ("U+E002 saved into
// gaiji.bdf"); a failure is shown on the file dialog's page with its reason.
// Beeps when no font is open.
void SaveCharacterKey(Program& p);
// An export that failed after its save returned (a WOFF2 made in the
// background): shown on the file dialog's page like a failed save. False
// when none waits.
bool ShowExportFailure(Program& p);
