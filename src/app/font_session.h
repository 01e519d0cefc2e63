// The open font in the editor: the question before a changed character is
// left, opening a font from any path (command line, drop, file dialog),
// Ctrl+S and Ctrl+O.
#pragma once
#include <string>

#include "editor/program.h"

// When grid 1's picked character is changed, asks "Character U+E001 is
// changed!" with "Save", "Discard" and "Cancel" over whatever page is shown,
// and puts the page back. True when there is nothing to lose, or the
// character was saved or discarded; false on Cancel or a failed save (whose
// reason the question shows until the next click).
bool MayLeaveCharacter(Program& p);
// Opens the font as the document once the picked character may be left, and
// shows the Characters page. False with the reason when the font is refused
// (nothing changed), and with an empty reason when the user kept the old one.
bool OpenFontDocument(Program& p, const std::string& path, std::string& error);
// The font the file dialog read is opened as OpenFontDocument does.
void OpenFontFromDialog(Program& p);
// Ctrl+S: saves grid 1 into the font as the picked character; a failure is
// shown on the file dialog's page with its reason. Beeps when no font is open.
void SaveCharacterKey(Program& p);
// Ctrl+O: the Characters page again; beeps when no font is open.
void CharactersKey(Program& p);
