/*
 * Shows the game's rules as a fixed table of lines on the second page and holds the caller until
 * the click on "OK", then goes back to the board and its label on row 24.
 */
#include "game/game_help.h"

#include "editor/dialogs.h"
#include "editor/editor_screen.h"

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

}  // namespace

// Runs inside GamePoll's dispatch, so the timer readout stands still meanwhile, but elapsed time
// comes from the time of day: help opened at 10 seconds and read for 30 resumes at 40. The 20
// lines from row 2 end on row 21, clear of the button on row 23; a longer table would run into it.
// PlayMineSweeper prints the label just once, before its loop, so it is printed again here.
void ShowGameHelp(Program& p) {
  Display& d = Screen(p);
  EnterSecondPage(p, ClearMode::ViewportAndText);
  DrawButton(p, 23, 76, "OK", Colour::Cyan);
  MoveTextCursor(d, 2, 1);
  for (const char* line : kGameHelpLines) Print(d, line, true);
  ShowPointer(PointerOf(p));
  WaitForClick(p, {kOkRegion});
  LeaveSecondPage(p, ClearMode::ViewportAndText);
  PrintAt(d, 24, 18, "MineSweeper");
}
