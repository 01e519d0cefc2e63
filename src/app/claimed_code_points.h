// Code points an installed font already draws, as the Characters page
// shows them: the font that claims one (the user's own gaiji fonts, which
// TESSERKA installs, left out), and the first code point free of every font.
#pragma once
#include <optional>
#include <string>

#include "editor/program.h"

// The installed font that has the code point; "" for none or where the host
// cannot tell.
std::string ClaimingFont(const Program& p, char32_t code);
// The first code point from U+E000 up (the Private Use Area, then planes 15
// and 16) that neither the open font nor an installed font has; nothing when
// every one is taken.
std::optional<char32_t> FirstFreeCode(const Program& p);
