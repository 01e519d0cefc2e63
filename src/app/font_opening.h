// Opening a font as the document from the editor (a drop, the file dialog)
// and showing its Characters page, as Ctrl+O does.
#pragma once
#include <string>

#include "editor/program.h"

// Opens the font as the document once the picked character may be left, and
// shows the Characters page. False with the reason when the font is refused
// (nothing changed), and with an empty reason when the user kept the old one.
bool OpenFontDocument(Program& p, const std::string& path, std::string& error);
// The font the file dialog or a drop left in FileState::FontToOpen, if any,
// is opened as OpenFontDocument does, as one undo step.
void OpenWaitingFont(Program& p);
// Ctrl+O: the Characters page again; beeps when no font is open.
void CharactersKey(Program& p);
