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
// Ctrl+S: saves grid 1 into the font as the picked character; the message
// line tells the exports still running (ShowSaveMessage), a failure is
// shown on the file dialog's page with its reason. Beeps when no font is
// open.
void SaveCharacterKey(Program& p);
// The exports still running on the host's worker after a save, as the
// message line tells them: "writing gaiji.ttf and .woff2 ..."; "" when
// none runs.
std::string ExportsMessage(const Program& p);
// Shows what a save did on the message line ("U+E002 saved into gaiji.bdf";
// "" for nothing), followed by the exports still running (", writing
// gaiji.ttf ..."), which ShowExportsState takes off once they have finished.
void ShowSaveMessage(Program& p, const std::string& saved);
// An export that failed after its save returned (on the host's worker):
// shown on the message line in red ("gaiji.bdf: saved, but gaiji.woff2
// cannot be written!"). False when none waits.
bool ShowExportFailure(Program& p);
// The editor loop's look at the exports: once those the message line tells
// of have finished, the line shows what it showed before them. True when
// the screen changed.
bool ShowExportsState(Program& p);
