#include <filesystem>

#include "app/editor_loop.h"
#include "editor/editor_screen.h"
#include "game/game_loop.h"
#include "game_test_support.h"

namespace {

const LocalTime kEntry{1996, 4, 29, 12, 0, 0};
const std::string kQuit = "click right 300 340\n";
const std::string kDoIt = "click right 300 260\n";
const std::string kCancel = "click right 300 280\n";
const std::string kNextGame = "click left 430 245\n";

// The game entered at kEntry, played by a script in a scratch directory; the
// boards it lays are known beforehand.
struct GameRun : ::testing::Test {
  ScratchDir dir;
  std::vector<Board> boards = BoardsOfVisit(kEntry, 2);
  std::vector<CellRef> mines = Mines(boards[0]);
  CellRef numbered = NumberedCells(boards[0]).front();
  CellRef safe = NumberedCells(boards[0])[1];  // not opened by a click on numbered

  std::unique_ptr<HeadlessSession> Run(const std::string& script) {
    auto s = Session(kGesture + script, HeadlessOptions{DriverKind::Standard, kEntry});
    EXPECT_EQ(RunScript(*s), 0);
    return s;
  }
  // Right clicks on the first n mines of the first board.
  std::string Mark(size_t n) const {
    std::string script;
    for (size_t k = 0; k < n; ++k) script += ClickCell("right", mines[k]);
    return script;
  }
};

std::string Row(const std::string& file, int row, int column, int length) {
  return TextFileRow(file, row).substr(static_cast<size_t>(column - 1), static_cast<size_t>(length));
}

}  // namespace

TEST_F(GameRun, TimerWinAndNextGame) {
  const std::vector<CellRef> mines2 = Mines(boards[1]);
  std::string script = "clock 12:00:00\n" + ClickCell("left", numbered) + "clock 12:00:37\nmove 100 100\ntext timer.txt\n" +
                       Mark(mines.size()) + "move 10 10\ntext won.txt\n";
  // The next game, ended by marks alone 1 second after its board was drawn.
  script += "clock 12:01:00\n" + kNextGame + "text next.txt\nclock 12:01:01\n";
  for (CellRef m : mines2) script += ClickCell("right", m);
  auto s = Run(script);
  const Program& p = s->program;

  EXPECT_EQ(Row("timer.txt", 20, 39, 4), "0037");
  EXPECT_EQ(Row("timer.txt", 24, 18, 11), "MineSweeper");
  EXPECT_EQ(Row("timer.txt", 24, 37, 9), "(100,100)");
  EXPECT_EQ(Row("won.txt", 5, 55, 15), "You've DONE it!");
  EXPECT_EQ(Row("won.txt", 6, 55, 16), "in 37 seconds.  ");
  EXPECT_EQ(Row("won.txt", 8, 50, 25), std::string(25, ' '));
  EXPECT_EQ(Row("won.txt", 16, 55, 13), "Click here...");
  EXPECT_EQ(Row("won.txt", 20, 39, 4), "    ");
  EXPECT_EQ(Row("won.txt", 12, 49, 24), "1st :       37         0");
  // The click on "Click here..." erased the messages.
  for (int row : {5, 6, 8, 16}) EXPECT_EQ(Row("next.txt", row, 50, 27), std::string(27, ' ')) << "row " << row;
  // The second game reports the second since its board was drawn.
  EXPECT_EQ(TextAt(p, 6, 55, 16), "in 1 seconds.   ");
  EXPECT_EQ(TextAt(p, 12, 49, 24), "1st :        1         0");
  EXPECT_EQ(TextAt(p, 13, 49, 24), "2nd :       37         0");
  // The board was drawn afresh: only the second game's flags show.
  for (int r = 1; r <= kBoardSize; ++r)
    for (int c = 1; c <= kBoardSize; ++c)
      EXPECT_TRUE(boards[1][r - 1][c - 1] >= 100 ? CellShowsGlyph(p, r, c, 12) : CellIsBlack(p, r, c)) << r << "," << c;
}

TEST_F(GameRun, LostGames) {
  const int total = static_cast<int>(mines.size());
  auto MinesLine = [](int n) { return std::string(" ") + std::to_string(n) + " mines are left..."; };
  struct Case {
    const char* what;
    size_t marks;
    bool timed, wrongMark;
    const char* start;  // the clock after the board is drawn (at the first left click when timed)
    const char* at;     // the clock at the ending click
    int outcomeColumn;
    std::string outcome, time, left;
  } cases[] = {
      {"stepped on a mine", 0, true, false, "12:00:00", "12:00:05", 55, "You are DEAD!", "in 5 seconds.",
       MinesLine(total - 1)},
      {"in one second", 0, true, false, "12:00:00", "12:00:01", 55, "You are DEAD!", "in 1 second.", ""},
      {"over midnight", 0, true, false, "23:59:58", "00:00:03", 55, "You are DEAD!", "in 5 seconds.", ""},
      {"in no time", 0, true, false, "12:00:00", "12:00:00", 55, "You are DEAD!", "in 0 second.", ""},
      {"a mine as the first click", 0, false, false, "12:00:00", "12:00:09", 55, "You are DEAD!", "in 0 second.", ""},
      {"one mine left", mines.size() - 2, true, false, "12:00:00", "12:00:07", 55, "You are DEAD!", "in 7 seconds.",
       " 1 mine are left..."},
      {"the last mine", mines.size() - 1, true, false, "12:00:00", "12:00:07", 55, "You are DEAD!", "in 7 seconds.",
       " 0 mine are left..."},
      {"a wrong mark before any left click", 0, false, true, "12:00:00", "12:00:03", 53, "You LOST the game!", "in 3 seconds.",
       MinesLine(total)},
      {"a wrong mark with one mine left", mines.size() - 1, true, true, "12:00:00", "12:00:02", 53, "You LOST the game!",
       "in 2 seconds.", " 1 mine are left..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string script = std::string("clock ") + c.start + "\n";
    if (c.timed) script += ClickCell("left", numbered);
    script += Mark(c.marks) + "clock " + c.at + "\n";
    const CellRef last = c.wrongMark ? safe : mines[mines.size() - 1];
    script += ClickCell(c.wrongMark ? "right" : "left", last);
    auto s = Run(script);
    const Program& p = s->program;
    EXPECT_EQ(TextAt(p, 5, c.outcomeColumn, static_cast<int>(c.outcome.size())), c.outcome);
    EXPECT_EQ(TextAt(p, 6, 55, static_cast<int>(c.time.size()) + 1), c.time + " ");
    if (!c.left.empty()) {
      EXPECT_EQ(TextAt(p, 8, 50, static_cast<int>(c.left.size()) + 1), c.left + " ");
    }
    EXPECT_EQ(TextAt(p, 16, 55, 13), "Click here...");
    // The board revealed: marks stay, the mine stepped on is red, the other
    // mines black, the safe cells show their counts.
    for (int r = 1; r <= kBoardSize; ++r)
      for (int col = 1; col <= kBoardSize; ++col) {
        const float v = boards[0][r - 1][col - 1];
        const auto k = std::find_if(mines.begin(), mines.end(), [&](CellRef m) { return m.row == r && m.column == col; });
        int glyph = static_cast<int>(v) + 1;
        if (v >= 100) {
          const size_t index = static_cast<size_t>(k - mines.begin());
          glyph = index < c.marks ? 12 : (!c.wrongMark && index == mines.size() - 1) ? 11 : 10;
        }
        ASSERT_TRUE(CellShowsGlyph(p, r, col, glyph)) << r << "," << col;
      }
  }
}

TEST_F(GameRun, QuitConfirmation) {
  struct Case {
    const char* what;
    std::string script;
    bool quits;
  } cases[] = {
      {"while playing, cancelled", kQuit + kCancel + ClickCell("left", mines[0]), false},
      {"while playing, confirmed", kQuit + kDoIt, true},
      {"while waiting, cancelled", ClickCell("left", mines[0]) + kQuit + kCancel + kNextGame, false},
      {"while waiting, confirmed", ClickCell("left", mines[0]) + kQuit + kDoIt, true},
      {"a left click on QUIT", "click left 300 340\n", false},
      {"a left click on Do it!", kQuit + "click left 300 260\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    auto s = Run(c.script);
    EXPECT_EQ(std::filesystem::exists("qorscore.dat"), c.quits);
    EXPECT_EQ(TextAt(s->program, 24, 18, 11) == "MineSweeper", !c.quits);  // Quit clears the screen
  }
  // The dialog is up and stays up for a left click; the quit saves the
  // table, which the lost game of 0 seconds left as it was.
  auto s = Run(ClickCell("left", mines[0]) + kQuit + "text asked.txt\nclick left 300 260\ntext still.txt\n" + kDoIt);
  EXPECT_EQ(Row("asked.txt", 17, 38, 6), "Do it!");
  EXPECT_EQ(Row("asked.txt", 18, 38, 6), "Cancel");
  EXPECT_EQ(Row("still.txt", 17, 38, 6), "Do it!");
  EXPECT_EQ(FileBytes("qorscore.dat"),
            " 100000        100000        100000 \r\n"
            " 0             0             0 \r\n");
}

TEST_F(GameRun, TimerShowsTheLastFourDigitsOfTheSecondsSinceTheFirstLeftClick) {
  struct Case {
    const char *start, *now, *shown;
  } cases[] = {
      {"12:00:00", "12:00:37", "0037"}, {"12:00:00", "12:00:00", "0000"}, {"12:00:00", "15:25:45", "2345"},
      {"12:00:00", "14:46:40", "0000"}, {"23:59:58", "00:00:03", "0005"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.now);
    auto s = Run("text before.txt\nclock " + std::string(c.start) + "\n" + ClickCell("left", numbered) + "clock " + c.now +
                 "\nmove 100 100\n");
    EXPECT_EQ(Row("before.txt", 20, 37, 9), "         ");  // nothing before the first left click
    EXPECT_EQ(TextAt(s->program, 20, 39, 4), c.shown);
  }
}

TEST_F(GameRun, ClosingTheWindowAsksTheQuitConfirmation) {
  // Close requests at the last move of the game (step 15) and at the first
  // poll of the wait after the release (step 22): the first is cancelled,
  // the second confirmed.
  const std::string script = ClickCell("left", numbered) +
                             "move 100 100\nmove 101 101\nmove 102 102\nmove 103 103\nmove 104 104\nmove 105 105\n" +
                             kCancel + "clock 12:00:04\n" + ClickCell("left", mines[0]) + "move 50 50\nmove 51 51\n" + kDoIt;
  auto s = Session(kGesture + script, HeadlessOptions{DriverKind::Standard, kEntry});
  HeadlessSession* session = s.get();
  auto step = session->program.machine.host.step;
  session->program.machine.host.step = [session, step](bool pointerPoll) {
    step(pointerPoll);
    if (session->steps == 15 || session->steps == 22) session->program.services.closeRequests = 1;
  };
  EXPECT_EQ(RunScript(*s), 0);
  // The game went on after "Cancel" and lost; "Do it!" quit and saved it.
  EXPECT_EQ(FileBytes("qorscore.dat"),
            " 100000        100000        100000 \r\n"
            " 4             0             0 \r\n");
}

TEST_F(GameRun, GameHelpAndItsOkRegion) {
  struct Case {
    const char* click;
    bool closes;
  } cases[] = {
      {"click left 600 345", true},  {"click left 596 342", true},   {"click left 617 367", true},
      {"click left 600 341", false}, {"click left 595 350", false},  {"click left 618 350", false},
      {"click left 600 368", false}, {"click right 600 360", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    auto s = Run("clock 12:00:00\n" + ClickCell("left", numbered) + "click left 370 340\ntext help.txt\n" + c.click +
                 "\nmove 0 0\n");
    const Program& p = s->program;
    EXPECT_EQ(Row("help.txt", 2, 1, 51), "                        Mine Sweeper (an imitation)");
    EXPECT_EQ(Row("help.txt", 21, 1, 40), "          * at <QUIT>  to quit the game ");
    EXPECT_EQ(Row("help.txt", 23, 76, 2), "OK");
    EXPECT_EQ(Row("help.txt", 12, 49, 6), "      ");  // the score table is gone
    EXPECT_EQ(p.machine.display.shownPage, c.closes ? 0 : 1);
    EXPECT_EQ(p.machine.display.drawPage, c.closes ? 0 : 1);
    // The pointer may reach x 0 only in the help.
    EXPECT_EQ(p.editor.PointerX, c.closes ? 10 : 0);
    if (c.closes) {
      EXPECT_EQ(TextAt(p, 24, 18, 11), "MineSweeper");
      EXPECT_EQ(TextAt(p, 22, 34, 1), "%");
      EXPECT_EQ(TextAt(p, 20, 39, 4), "0000");  // the timer is back at the next poll
      for (int r = 1; r <= kBoardSize; ++r)
        for (int col = 1; col <= kBoardSize; ++col) {
          const bool opened = r == numbered.row && col == numbered.column;
          const int glyph = static_cast<int>(boards[0][r - 1][col - 1]) + 1;
          ASSERT_TRUE(opened ? CellShowsGlyph(p, r, col, glyph) : CellIsBlack(p, r, col)) << r << "," << col;
        }
    }
  }
}

TEST_F(GameRun, NextGameButtonRegion) {
  struct Case {
    const char* click;
    bool starts;
  } cases[] = {
      {"click left 428 240", true},   {"click left 537 255", true},   {"click left 538 250", false},
      {"click left 430 256", false},  {"click left 427 245", false},  {"click right 430 245", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.click);
    // A lost game, the click, then marks on every mine of the second board.
    std::string script = ClickCell("right", safe) + c.click + "\nmove 100 100\ntext after.txt\n";
    for (CellRef m : Mines(boards[1])) script += ClickCell("right", m);
    auto s = Run(script);
    EXPECT_EQ(Row("after.txt", 5, 53, 18) == "You LOST the game!", !c.starts);
    EXPECT_EQ(Row("after.txt", 24, 37, 9) == "(100,100)", c.starts);  // the readout runs only in play
    // The second game counts its own mines only.
    EXPECT_EQ(TextAt(s->program, 5, 55, 15) == "You've DONE it!", c.starts);
  }
}

// The gesture through the mesh selector: a right click on "Mesh", then a
// left click on the mark of the size.
TEST(HiddenGesture, NeedsMesh16ForBothClicks) {
  const std::string arm = "click right 450 375\n", title = "click left 180 375\n";
  const std::string to24 = "click right 315 40\nclick left 298 88\n", to16 = "click right 315 40\nclick left 298 72\n";
  struct Case {
    const char* what;
    std::string script;
    bool starts;
  } cases[] = {
      {"both at 16", arm + title, true},
      {"armed at 24, title at 16", to24 + arm + to16 + title, false},
      {"armed at 24, armed again at 16", to24 + arm + to16 + title + arm + title, true},
      {"armed at 16, title at 24", arm + to24 + title, false},
      {"armed at 16, title at 24, then at 16", arm + to24 + title + to16 + title, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    auto s = Session(c.script + "move 100 100\n");
    EXPECT_EQ(RunScript(*s), 0);
    EXPECT_EQ(s->program.editor.GamePlayed, c.starts ? 1 : 0);
    EXPECT_EQ(TextAt(s->program, 24, 18, 11) == "MineSweeper", c.starts);
  }
}
