#include "game/game_loop.h"

#include <cstdio>
#include <string>

#include "editor/dialogs.h"
#include "editor/editor_screen.h"
#include "game/game_help.h"
#include "game/mine_field.h"
#include "game/scores.h"

namespace {

// The time of day in seconds.
float ClockSecond(Program& p) {
  const LocalTime t = ClockNow(p.machine);
  return static_cast<float>(t.hour * 3600 + t.second) + static_cast<float>(t.minute) * 60.0f;
}

// What the elapsed time counts from: the first left click of the game, or,
// before it, the moment the board was drawn (so a game ended by right clicks
// alone reports its own length).
float ReferenceSecond(const GameState& g) { return g.TimerStarted ? g.StartSecond : g.BoardDrawnSecond; }

void AskQuit(Program& p) {
  if (ConfirmDialog(p, true)) Quit(p);
}

// " QUIT " and "?" of the panel, and "Click here..." of the wait for the next game.
constexpr Rect kQuitRegion = PanelClickArea(PanelButton::Quit);
constexpr Rect kHelpRegion = PanelClickArea(PanelButton::Help);
constexpr Rect kNextGameRegion{428, 240, 537, 255};

// The board is grid 1 at mesh 16: 16 dots a cell.
constexpr int kBoardCellDots = kGridSpan / 16;

void BoardClick(Program& p) {
  EditorState& e = p.editor;
  GameState& g = p.game;
  const int column = (e.PointerX - GridOrigin(1)) / kBoardCellDots + 1;
  const int row = (e.PointerY - kGridTop) / kBoardCellDots + 1;
  if (e.RightButton) RightClickCell(p, row, column);
  if (e.LeftButton) {
    if (!g.TimerStarted) {
      g.TimerStarted = true;
      g.StartSecond = g.NowSecond;
    }
    LeftClickCell(p, row, column);
  }
}

// The game's hit regions, tested in order; the first that holds the pointer
// decides, and each action looks at the buttons itself.
const HitRegion kGameRegions[] = {
    {GridArea(1), BoardClick, true},
    {kHelpRegion, [](Program& p) { if (p.editor.LeftButton) ShowGameHelp(p); }},
    {kQuitRegion, [](Program& p) { if (p.editor.RightButton) AskQuit(p); }},
};

void StartGame(Program& p) {
  GameState& g = p.game;
  g.MinesLeft = 0;
  PlaceMines(p, kMineThreshold, kMinimumMines);
  HidePointer(PointerOf(p));
  DrawGrid(p, 1);
  DrawRightAreaFrame(p);
  ShowScores(p);
  ShowPointer(PointerOf(p));
  g.TimerStarted = false;
  g.GameOutcome = Outcome::Playing;
  g.BoardDrawnSecond = ClockSecond(p);
}

void GamePoll(Program& p) {
  Display& d = Screen(p);
  EditorState& e = p.editor;
  GameState& g = p.game;
  ReadPointerState(p);
  char readout[32];
  std::snprintf(readout, sizeof readout, "(%3d,%3d)", e.PointerX, e.PointerY);
  PrintAt(d, 24, 37, readout);
  g.NowSecond = ClockSecond(p);
  if (g.NowSecond < ReferenceSecond(g)) g.NowSecond += 86400.0f;  // the day has changed
  p.machine.clockShown = g.TimerStarted;
  if (g.TimerStarted) {
    const std::string timer = "0000" + NumberText(g.NowSecond - g.StartSecond).substr(1);
    PrintAt(d, 20, 39, timer.substr(timer.size() - 4));
  }
  Dispatch(p, kGameRegions);
  HandleCloseRequest(p);
}

void ShowOutcome(Program& p) {
  Display& d = Screen(p);
  GameState& g = p.game;
  const float t = g.ElapsedSeconds;
  if (g.GameOutcome != Outcome::Playing) {
    RevealBoard(p);
    if (g.GameOutcome == Outcome::SteppedOnMine) {
      PrintAt(d, 5, 55, "You are DEAD!");
      --g.MinesLeft;  // the mine stepped on counts as found
    } else {
      PrintAt(d, 5, 53, "You LOST the game!");
    }
    PrintAt(d, 6, 55, "in" + NumberText(t) + " second" + (t > 1.0f ? "s" : "") + ".");
    PrintAt(d, 8, 50, NumberText(g.MinesLeft) + " mine" + (g.MinesLeft > 1 ? "s" : "") + " are left...");
    RecordLoss(p, t);
  } else {
    PrintAt(d, 5, 55, "You've DONE it!");
    PrintAt(d, 6, 55, "in" + NumberText(t) + " seconds.");
    RecordWin(p, t);
  }
}

void WaitForNextGame(Program& p) {
  const EditorState& e = p.editor;
  HidePointer(PointerOf(p));
  DrawButton(p, 16, 55, "Click here...", Colour::Cyan);
  ShowPointer(PointerOf(p));
  for (;;) {
    ReadPointerState(p);
    if (e.LeftButton && Inside(kNextGameRegion, e.PointerX, e.PointerY)) break;
    if (e.RightButton && Inside(kQuitRegion, e.PointerX, e.PointerY)) AskQuit(p);
    HandleCloseRequest(p);
  }
}

void EndGame(Program& p) {
  Display& d = Screen(p);
  GameState& g = p.game;
  PrintAt(d, 20, 39, "    ");
  p.machine.clockShown = false;
  g.ElapsedSeconds = g.NowSecond - ReferenceSecond(g);
  ShowOutcome(p);
  ShowScores(p);
  ClearBoard(p);
  WaitForNextGame(p);
  PrintAt(d, 5, 53, std::string(20, ' '));
  PrintAt(d, 6, 55, std::string(21, ' '));
  PrintAt(d, 8, 50, std::string(25, ' '));
  PrintAt(d, 16, 55, std::string(21, ' '));
}

}  // namespace

void PlayMineSweeper(Program& p) {
  GameState& g = p.game;
  PrintAt(Screen(p), 24, 18, "MineSweeper");
  SeedFromClock(p);
  g.StartSecond = 0.0f;
  for (;;) {
    StartGame(p);
    while (g.GameOutcome == Outcome::Playing && g.MinesLeft != 0) GamePoll(p);
    EndGame(p);
  }
}
