// The window's title: the files of the two grids, whether each changed since,
// and the tool in use, as "TESSERKA — glyph.pat* | untitled — line"; with a
// font open, grid 1 is its character: "TESSERKA — gaiji.bdf U+E001* | ...";
// while a pasted glyph is unchanged, its character and the font it came from
// follow: "TESSERKA — gaiji.bdf U+E001* | untitled — pen — 字 from IPAGothic".
// A font numbered in another code set than Unicode names it: "TESSERKA —
// k14.bdf (JIS X 0208) U+4E9C | untitled — pen".
#pragma once
#include <string>

#include "editor/program.h"

std::string WindowTitle(Program& p);
// Hands the title to the host's title service (which passes it on only
// when it changed).
void UpdateWindowTitle(Program& p);
