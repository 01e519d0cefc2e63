#include "game/game_help.h"

#include "shell/editor_screen.h"

namespace {

// Rows 2..21, each printed from column 1 with a line break.
const char* const kGameHelpLines[] = {
    "                        Mine Sweeper (an imitation)",
    "",
    "          25 mines or more are located in the 16x16 grid on your left.",
    "",
    "           The first left-click within the left frame starts the game.",
    "       Exhausted time is shown in seconds at the center of the lower line.",
    "",
    "        [ left click ]",
    "          * within the left frame",
    "               if it DOES hit the mine    ------->  You LOSE the game!",
    "               otherwise",
    "                  {blank} indicates safe area",
    "                  {number} shows the number of nearby mine(s)",
    "          * at <?>     to see this message",
    "",
    "        [ right click ]",
    "          * within the left frame",
    "               if it does NOT hit the mine  ----->  You LOSE the game!",
    "               otherwise it marks the position of the mine",
    "          * at <QUIT>  to quit the game",
};

// The OK click region reaches 10 dots above its box.
bool OnOk(const EditorState& e) {
  return e.PointerX >= 596 && e.PointerX <= 617 && e.PointerY >= 342 && e.PointerY <= 367;
}

}  // namespace

void ShowGameHelp(Program& p) {
  Display& d = Screen(p);
  EditorState& e = p.editor;
  HidePointer(PointerOf(p));
  SetPointerRange(PointerOf(p), 0, 629, 0, 389);
  SetDisplayPages(d, 1, 1);
  ClearScreen(d, ClearMode::ViewportAndText);
  DrawButton(p, 23, 76, "OK", 3);
  MoveTextCursor(d, 2, 1);
  for (const char* line : kGameHelpLines) Print(d, line, true);
  ShowPointer(PointerOf(p));
  do {
    ReadPointerState(p);
  } while (!(e.LeftButton == -1 && OnOk(e)));
  HidePointer(PointerOf(p));
  ClearScreen(d, ClearMode::ViewportAndText);
  DrawPanel(p);
  PrintAt(d, 24, 18, "MineSweeper");
  SetDisplayPages(d, 0, 0);
  SetPointerRange(PointerOf(p), 10, 629, 10, 389);
  ShowPointer(PointerOf(p));
}
