// The strip of similar standard characters: the eight closest to grid 1's
// glyph as miniatures with their codes, scores and fonts, closest first. A
// left click records the one clicked as the picked character's "Same as"; a
// right click (or any click with no font open) puts its glyph into grid 2
// as a paste of the character does. Escape or "Back" returns to the editor.
#pragma once
#include "editor/program.h"

// The `u` key and the Characters page's "Similar": shows the strip when the
// index is ready; while it is built the message line shows its progress and
// the editor goes on.
void SimilarKey(Program& p);
