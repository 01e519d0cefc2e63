// The one way a font becomes the document, and the Characters page it
// shows: a font named at start, dropped, loaded by the file dialog, opened
// again or new all come through OpenFontDocument.
#pragma once
#include <ostream>
#include <string>

#include "editor/program.h"

// Opens the font as the document and shows its Characters page. The same
// font opened again with nothing changed only shows the page. Otherwise a
// changed picked character is asked about first (MayLeaveCharacter), and the
// file is read after the answer, so a character the question saved is in
// it; the opening is counted (an undo step of another opening brings back
// its grids but not its pick) and nothing is picked. False with the reason
// when the font is refused (nothing changed), and with an empty reason when
// the user kept the old one. read, when given, is the file as just read from
// path (the file dialog's check): with nothing asked it is opened without
// reading the file again. The same font whose file another program has
// changed is read again. What reading the font let pass (its warnings) is
// shown on the page's message line, the first one and how many more
// ("(and 2 more)"), and each one is written to warnings when given
// ("tesserka: k14.bdf: line 9: ...", the start-up's standard error).
bool OpenFontDocument(Program& p, const std::string& path, std::string& error, OpenFont* read = nullptr,
                      std::ostream* warnings = nullptr);
// The font the file dialog or a drop left in FileState::FontToOpen, if any,
// is opened as OpenFontDocument does (with the dialog's reading of it,
// FileState::FontRead), as one undo step; a refusal is shown on the file
// dialog's page.
void OpenWaitingFont(Program& p);
// Ctrl+O and the "Characters" button: the Characters page again; beeps when
// no font is open.
void CharactersKey(Program& p);
