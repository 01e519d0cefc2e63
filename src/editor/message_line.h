// The editor screen's message line: one row of text under the panel that
// tells what an action did ("U+E002 saved into gaiji.bdf") or what it is
// doing, until the next action clears it.
#pragma once
#include <string>

#include "editor/program.h"

constexpr int kMessageRow = 23;

// Shows the text on the message line (ended at a word where the row is too
// short), replacing what it showed; drawn on the text layer, so it shows
// over whichever graphics page.
void ShowMessage(Program& p, std::string text, Colour colour = Colour::White);
// Blanks the message line when it shows something.
void ClearMessage(Program& p);
