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

}  // namespace

void ShowEditorHelp(Program& p) {
  Display& d = Screen(p);
  EnterSecondPage(p, ClearMode::ViewportAndText);
  DrawButton(p, 23, 76, "OK", Colour::Cyan);
  SetTextColour(d, Colour::White);
  MoveTextCursor(d, 1, 1);
  const size_t count = std::size(kHelpLines);
  for (size_t i = 0; i < count; ++i) Print(d, kHelpLines[i], i + 1 < count);
  ShowPointer(PointerOf(p));
  WaitForClick(p, {kOkRegion});
  LeaveSecondPage(p, ClearMode::ViewportAndText);
}
