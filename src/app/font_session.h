// The open font in the editor: the font document's operations on the
// program's records, the question before a changed character is left,
// Ctrl+S, and what the message line tells of a save's exports.
#pragma once
#include <ostream>
#include <string>

#include "editor/program.h"

// The font document's operations on grid 1, the mesh size, the open font,
// the host's services and the exports (see fonts/font_document.h). A save
// or a delete first looks whether another program has changed the font's
// file since it was read or written here; if so it asks "gaiji.bdf was
// changed by another program!" over whatever page is shown, with "Reload"
// (the file read again, grid 1 kept, then the write goes into it), "Overwrite"
// (the write goes into the file as read here, over the other program's
// change) and "Cancel"; for a file removed meanwhile "gaiji.bdf was removed
// by another program!" with "Write anew" (the font as read here written
// again) and "Cancel". Cancel gives false with an empty reason, nothing
// written.
bool CharacterChanged(const Program& p);
bool SaveCharacter(Program& p, std::string& error, std::string* note = nullptr);
bool DeleteCharacter(Program& p, char32_t code, std::string& error);

// Puts code's glyph (blank for a free code point) into the grid at the
// font's size, changing the mesh as a load does; in grid 1 it becomes the
// picked character. Grid 2 is then a reference of no file.
void PickCharacter(Program& p, char32_t code, int grid);
// The one way a picked character is left (a pick, another font, QUIT, the
// window's close): when grid 1's picked character is changed, asks
// "Character U+E001 is changed!" with "Save", "Discard" and "Cancel" (either
// mouse button) over whatever page is shown, and puts the page back. True
// when there is nothing to lose, or the character was saved or discarded;
// false on Cancel (also Cancel in the question about another program's
// change that Save may ask). A save that fails shows its reason with the
// three buttons again.
bool MayLeaveCharacter(Program& p);
// The program ends with nobody to ask (a signal): a changed character is
// saved into its font; a save that fails is told on errors. A file another
// program changed is read again first and the character saved into it, a
// file removed meanwhile written anew; each is told on errors.
void LeaveCharacterUnasked(Program& p, std::ostream& errors);
// Ctrl+S and the "Save" button: saves grid 1 into the font as the picked
// character and says so on the message line ("U+E002 saved into gaiji.bdf",
// with the exports still running: ShowSaveMessage); a failure is shown on
// the file dialog's page with its reason, Cancel in the question about
// another program's change on the message line ("U+E002 not saved:
// gaiji.bdf left as it is"). Beeps when no font is open.
void SaveCharacterKey(Program& p);
// The exports still running on the host's worker after a save, as the
// message line tells them: "writing gaiji.ttf and .woff2 ..."; "" when
// none runs.
std::string ExportsMessage(const Program& p);
// Shows what a save did on the message line ("U+E002 saved into gaiji.bdf";
// "" for nothing), followed by the exports still running (", writing
// gaiji.ttf ..."), which ShowExportsState takes off once they have finished.
void ShowSaveMessage(Program& p, const std::string& saved);
// Takes the exports that have finished on the host's worker (wait waits
// for every one), keeping their failures for ShowExportFailure: the editor
// loop does at each pass, the program's end with wait.
void FinishExports(Program& p, bool wait);
// An export that failed after its save returned (on the host's worker):
// shown on the message line in red ("gaiji.bdf: saved, but gaiji.woff2
// cannot be written!"). False when none waits.
bool ShowExportFailure(Program& p);
// The editor loop's look at the exports: once those the message line tells
// of have finished, the line shows what it showed before them. True when
// the screen changed.
bool ShowExportsState(Program& p);
