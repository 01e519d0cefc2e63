#include "app/editor_help.h"

#include <iterator>

#include "editor/dialogs.h"
#include "editor/editor_screen.h"

namespace {

// Rows 1 to 24 of the help page.
const char* const kHelpLines[] = {
    "         TESSERKA.EXE        gaiji dot-pattern editor, C++20 edition",
    "",
    "  SET bit, CYAN boxes : Left Click  <->  RESET bit, RED boxes : Right Click",
    "  region is set by marking diagonal corners by left push and release (drag)",
    "  Mesh           : to change size of the mesh; need to specify desired size",
    "  IMAGES         : to make 32x32 images out of the pattern set",
    "  FILE           : File handling",
    "    Save Pattern : to save the pattern with `#' and `-'",
    "    Save Xbitmap : to save in the Xbitmap (text) format",
    "    4 sprite.sty : to save with `B' and `.' for sprite.sty",
    "    Load Data    : to load either pattern or Xbitmap (text) data",
    "    Merge Data   : to superimpose either pattern or Xbitmap (text) data",
    "  ROTATE         : to rotate the pattern counter-clockwise by 90 degrees",
    "  Red marks      : to shift the bitmap into the specified direction",
    "  Shrink         : to copy the specified region into another specified region",
    "  Mirror         : to make the mirror image of the specified region",
    "  Copy           : to copy the specified region into another place",
    "  SprImp         : to superimpose the specified region into another place",
    "  UpDown         : to make the specified pattern upside down",
    "  Revers         : to make the reversed image of the specified region",
    "  CLEAR          : to reset the entire pattern",
    "  QUIT           : to quit this junk program for more important job",
    "  %              : to change thickness at resizing and reduced copying",
    "  ?              : to see this message",
};

// Rows 1 to 24 of the second page: every key of the editor screen and the
// window's, and the clicks of the strip of similar characters. Each name
// ends before column 21, where " : " stands; a line that goes on starts
// after it.
const char* const kKeyLines[] = {
    "         TESSERKA.EXE        keys of the editor screen",
    "",
    "  Ctrl+Z             : to undo the last change (a stroke, a load, a paste...)",
    "  Ctrl+Y             : to redo it; Ctrl+Shift+Z as well in the browser",
    "  p                  : the pen, a cell at a time (the tool at the start)",
    "  l  r  R            : line, rectangle, filled rectangle: drag on a grid",
    "  c  C               : ellipse, filled ellipse inside the dragged rectangle",
    "  g                  : to fill the area of the clicked cell's state",
    "  Escape             : while dragging a shape, to cancel it",
    "  Ctrl+C             : to copy the grid under the pointer as `#'/`-' text",
    "  Ctrl+V             : to paste a pattern or Xbitmap text, or the glyph of",
    "                       one character (say A) from an installed font",
    "  f                  : right after that paste, the glyph from the next font",
    "  Ctrl+S, Save       : to save grid 1 into the open font as its character",
    "  Ctrl+O, Characters : to see the Characters page of the open font (More)",
    "  u                  : the 8 standard characters most like grid 1's glyph",
    "    Left Click       : to record the one clicked as the character's Same as",
    "    Right Click      : to put its glyph into grid 2",
    "    Back, Escape     : back to the editor",
    "  F11, Alt+Enter     : full screen on and off (the window)",
};

// Rows 1 to 24 of the third page: the Characters page's clicks, keys and
// entries, laid out as the second page.
const char* const kCharactersLines[] = {
    "         TESSERKA.EXE        the Characters page of the open font",
    "",
    "  Left Click         : on a character: to edit it in grid 1",
    "  Right Click        : on a character: to put it into grid 2",
    "  Code :, Enter      : to pick the code point or character typed; empty,",
    "                       the first free code point",
    "  Backspace, Ctrl+U  : in an entry: to erase a character / all of it",
    "  Reading :          : a click, then typing: the readings the character is",
    "                       typed by (hiragana, katakana or ASCII, a blank apart)",
    "  Same as :          : the standard character it stands for (U+546D, 546D,",
    "                       the character, or a sequence U+9089 U+E0103)",
    "  About :            : a description, free text (Aozora Bunko's, say)",
    "  Enter              : after Reading, Same as or About: back to Code :",
    "  Input method       : its composition shows in cyan until committed",
    "  Ctrl+S             : to save the picked character, its dots and record",
    "  Delete             : to remove the picked character from the font",
    "  Similar            : the 8 standard characters most like grid 1's, as u",
    "  Left, Right        : arrow keys or buttons: previous / next 128 codes",
    "  Back, Escape       : back to the editor",
};

// A help page: its rows from row 1, and the button at kOtherPageRow and
// kOtherPageColumn that shows the next page (the last page's, the first).
struct HelpPage {
  const char* const* lines;
  size_t count;
  const char* otherPageLabel;
};
const HelpPage kHelpPages[] = {
    {kHelpLines, std::size(kHelpLines), " Keys "},
    {kKeyLines, std::size(kKeyLines), " More "},
    {kCharactersLines, std::size(kCharactersLines), " Back "},
};

// Draws the page and waits for its OK (true) or its button to the next
// page (false).
bool ShowHelpPage(Program& p, const HelpPage& page) {
  Display& d = Screen(p);
  DrawButton(p, 23, 76, "OK", Colour::Cyan);
  DrawButton(p, kOtherPageRow, kOtherPageColumn, page.otherPageLabel, Colour::Cyan);
  SetTextColour(d, Colour::White);
  MoveTextCursor(d, 1, 1);
  for (size_t i = 0; i < page.count; ++i) Print(d, page.lines[i], i + 1 < page.count);
  ShowPointer(PointerOf(p));
  return WaitForClick(p, {kOkRegion, kOtherPageRegion}) == 0;
}

}  // namespace

void ShowEditorHelp(Program& p) {
  EnterSecondPage(p, ClearMode::ViewportAndText);
  for (size_t page = 0; !ShowHelpPage(p, kHelpPages[page]); page = (page + 1) % std::size(kHelpPages)) {
    // The press on the button lies where the other page has its own button.
    HidePointer(PointerOf(p));
    AwaitRelease(p);
    ClearScreen(Screen(p), ClearMode::ViewportAndText);
  }
  LeaveSecondPage(p, ClearMode::ViewportAndText);
}
