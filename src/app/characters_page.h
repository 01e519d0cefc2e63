// The Characters page: the open font's code points, 128 to a page, each
// shown as a miniature of its glyph. A left click on a cell (or a code point
// typed into "Code :" and Enter) picks the character into grid 1, a right
// click puts it into grid 2; the arrows step through the pages; Delete
// removes the picked character from the font; "Back" or Escape returns to
// the editor without picking. Drawn on graphics page 1 like the help page.
// Whoever shows the page takes what it changes as one step of the history.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/dialogs.h"
#include "editor/program.h"

// message, when given, is shown on the page's message line as it opens
// (what reading the font let pass).
void ShowCharactersPage(Program& p, std::string message = "");

// The first code points of the pages, in the order the arrows step through
// them: the Private Use Area's 50 pages (E000, E080, ... F880), then each page
// that holds one of the font's other code points, in code order.
std::vector<char32_t> CharacterPageStarts(const OpenFont& font);
// Draws the whole page for the table starting at p.charactersPage.first on
// the draw page, the text layer included.
void DrawCharactersPage(Program& p);

// The code point an entry names: a single character is itself; otherwise
// hexadecimal digits, "U+" before them allowed. Nothing for text that names
// no code point (a surrogate, above 10FFFF, not hexadecimal).
std::optional<char32_t> CodeOfEntry(std::string_view entry);

// A glyph as its cell shows it: fonts of 32 or fewer dots a side at their own
// size; larger ones reduced to 32 x 32, a dot set where any of the source
// dots that fall into it is set, so that no stroke vanishes.
constexpr int kMiniatureSide = 32;
struct Miniature {
  int side = 0;
  std::vector<uint8_t> dots;  // side x side, row by row, 1 set
};
Miniature MiniatureOf(const PatternGlyph& glyph);

// The page's click tables: the left button on the table picks into grid 1,
// on "Back" leaves, on "Similar" shows the similar standard characters, on an entry types into it ("Code :", "Reading :",
// "Same as :", "About :"); the right button on the table puts into grid 2.
extern const HitRegion kCharactersLeftTable[7];
extern const HitRegion kCharactersRightTable[1];
