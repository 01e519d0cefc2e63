// Undo and redo through the headless runner: every kind of change taken
// back and made again, what makes no step, the step limit and the beep.
#include "editor/history.h"
#include "files_test_support.h"
#include "ops_support.h"

namespace {

using ops_test::CellDot;
using namespace dialog_clicks;

struct Outcome {
  std::unique_ptr<HeadlessSession> session;
  std::shared_ptr<int> beepCount = std::make_shared<int>(0);
  int beeps() const { return *beepCount / 3; }  // a beep is three pairs of tones
};

// Runs the script to its end (the last command is seen by one more pass);
// counts the beeps.
Outcome Ran(const std::string& script) {
  Outcome run{Session(script + "wait 1\n")};
  run.session->program.machine.host.tone = [count = run.beepCount](int hz, double) { *count += hz == 600; };
  EXPECT_EQ(RunScript(*run.session), 0);
  return run;
}

Snapshot State(const Outcome& r) { return TakeSnapshot(r.session->program.editor); }

std::string ScreenShowsBoth(const Outcome& r) {
  return ops_test::ScreenShowsStore(r.session->program, 1) + ops_test::ScreenShowsStore(r.session->program, 2);
}

const std::string kUndo = "key ctrl+z\n", kRedo = "key ctrl+y\n";
const std::string kPlus = "click left " + CellDot(16, 1, 4, 5) + "\nclick left " + CellDot(16, 1, 5, 4) +
                          "\nclick left " + CellDot(16, 1, 5, 5) + "\nclick left " + CellDot(16, 1, 5, 6) +
                          "\nclick left " + CellDot(16, 1, 6, 5) + "\n";
const std::string kPattern24 = [] {
  std::string text;
  for (int r = 1; r <= 24; ++r) text += std::string(static_cast<size_t>(r), '#') + std::string(static_cast<size_t>(24 - r), '-') + "\r\n";
  return text;
}();

struct ChangeCase {
  const char* what;
  std::string setup;   // brings the editor to the state before the change
  std::string change;  // the change, one undo step
  // The change with Ctrl+Z pressed before it ends, where it can be: what
  // was done so far goes, and nothing before it.
  std::string undoneMidway = "";
};

// After an undo the editor acts as before the change: a pen click at (100, 100)
// and a mesh change to 24 give the same state from both (the cell size, the
// thickness' weights come back with the undo).
const std::string kProbe = "type p\nclick left 100 100\nclick right 318 40\nclick left 298 88\n";

TEST(History, EveryKindOfChangeIsUndoneAndRedoneWhole) {
  ScratchDir dir;
  WriteBytes("p24.txt", kPattern24);
  WriteBytes("p16.txt", [] {
    std::string t;
    for (int r = 1; r <= 16; ++r) t += std::string(16, r % 2 ? '#' : '-') + "\r\n";
    return t;
  }());
  const ChangeCase cases[] = {
      {"a pen stroke", kPlus, "move " + CellDot(16, 1, 2, 2) + "\npress left\nmove " + CellDot(16, 1, 2, 9) +
                                  "\nmove " + CellDot(16, 1, 7, 9) + "\nrelease left\n",
       "move " + CellDot(16, 1, 2, 2) + "\npress left\nmove " + CellDot(16, 1, 2, 9) + "\nmove " +
           CellDot(16, 1, 7, 9) + "\nmove 300 300\n" + kUndo + "wait 2\nrelease left\n"},
      {"a reset stroke", kPlus, "move " + CellDot(16, 1, 5, 3) + "\npress right\nmove " + CellDot(16, 1, 5, 7) +
                                    "\nrelease right\n",
       "move " + CellDot(16, 1, 5, 3) + "\npress right\nmove " + CellDot(16, 1, 5, 7) + "\nmove 300 300\n" + kUndo +
           "wait 2\nrelease right\n"},
      {"a shift", kPlus, "click right 280 148\n"},
      {"CLEAR", kPlus, "click right 240 310\nclick right 300 262\n"},
      {"a panel copy", kPlus, "click left 220 344\ndrag 28 28 124 124\ndrag 371 28 467 124\n"},
      {"a mirror", kPlus, "click left 140 344\ndrag 28 28 124 124\n"},
      {"a mesh change", kPlus, "click right 318 40\nclick left 298 104\n"},
      {"a load with a mesh change", kPlus, kFileLeftClick + kLoadClick + "type p24.txt\nkey enter\n" + kOverwriteOnLoadClick},
      {"a load", "", "click left 580 310\n" + kLoadClick + "type p16.txt\nkey enter\n"},
      {"a merge", kPlus, kFileLeftClick + kMergeClick + "type p16.txt\nkey enter\n" + kOverwriteOnLoadClick},
      {"a thickness change", "", "click left 266 344\nmove 170 245\npress left\nwait 4\nrelease left\nclick left 440 248\n"},
      {"a thickness change to 0", kPlus,
       "click left 266 344\nmove 170 245\npress left\nwait 80\nrelease left\nclick left 440 248\n"},
      {"a line", "", "type l\nmove " + CellDot(16, 2, 1, 1) + "\npress left\nmove " + CellDot(16, 2, 9, 16) +
                         "\nrelease left\n"},
      {"a filled ellipse", kPlus, "type C\nmove " + CellDot(16, 1, 3, 3) + "\npress right\nmove " +
                                      CellDot(16, 1, 9, 12) + "\nrelease right\n"},
      {"a fill", kPlus, "type g\nclick left " + CellDot(16, 1, 1, 1) + "\n"},
      {"a paste", "clipboard set p24.txt\n", "move 400 100\nkey ctrl+v\n"},
      {"a drop", kPlus, "drop 400 100 p24.txt\n"},
  };
  for (const ChangeCase& c : cases) {
    const Outcome before = Ran(c.setup);
    const Outcome after = Ran(c.setup + c.change);
    ASSERT_FALSE(State(before) == State(after)) << c.what << " changed nothing";
    EXPECT_EQ(after.session->program.history.undo.size(), before.session->program.history.undo.size() + 1) << c.what;
    const Outcome undone = Ran(c.setup + c.change + kUndo);
    EXPECT_TRUE(State(undone) == State(before)) << c.what << " undone";
    EXPECT_EQ(ScreenShowsBoth(undone), "") << c.what << " undone";
    EXPECT_EQ(ops_test::NonZeroWeights(undone.session->program.editor), 0) << c.what;
    const Outcome redone = Ran(c.setup + c.change + kUndo + kRedo);
    EXPECT_TRUE(State(redone) == State(after)) << c.what << " redone";
    EXPECT_EQ(ScreenShowsBoth(redone), "") << c.what << " redone";
    EXPECT_EQ(undone.beeps(), after.beeps()) << c.what << ": no beep for an undo";
    EXPECT_TRUE(State(Ran(c.setup + c.change + kUndo + kProbe)) == State(Ran(c.setup + kProbe))) << c.what;
    if (c.undoneMidway.empty()) continue;
    const Outcome midway = Ran(c.setup + c.undoneMidway);
    EXPECT_TRUE(State(midway) == State(before)) << c.what << " undone midway";
    EXPECT_EQ(ScreenShowsBoth(midway), "") << c.what << " undone midway";
  }
}

// A key pressed while a question, a dialog, a region being marked or a page
// is open is not run when the editor comes back: the state is the one the
// same clicks give without the key, and the key is not lost when pressed on
// the editor itself (the last case's Ctrl+Z after the page undoes the click).
TEST(History, AKeyPressedWhileAPageIsOpenIsNotRunAfterIt) {
  const struct {
    const char* what;
    std::string before, after;  // the clicks before and after the key
  } cases[] = {
      {"CLEAR answered Do it!", "click right 240 310\n", "click right 300 262\n"},
      {"QUIT answered Cancel", "click right 300 344\n", "click right 300 278\n"},
      {"the mesh choice", "click right 318 40\n", "click left 298 104\n"},
      {"the file dialog", kFileLeftClick, kCancelClick},
      {"a region being marked", "click left 140 344\n", "drag 28 28 124 124\n"},
      {"the thickness page", "click left 266 344\n", "click left 440 248\n"},
      {"the help page", "click left 370 344\n", "click left 600 350\n"},
      {"IMAGES held", "move 300 180\npress right\n", "release right\n"},
  };
  for (const auto& c : cases) {
    for (const std::string& key : {kUndo, kRedo, std::string("type l\n")}) {
      const Outcome with = Ran(kPlus + c.before + key + "wait 3\n" + c.after);
      const Outcome without = Ran(kPlus + c.before + "wait 3\n" + c.after);
      EXPECT_TRUE(State(with) == State(without)) << c.what << ": " << key;
      EXPECT_EQ(with.session->program.history.undo.size(), without.session->program.history.undo.size()) << c.what;
      EXPECT_EQ(with.session->program.tools.tool, Tool::Pen) << c.what << ": " << key;
      EXPECT_EQ(ScreenShowsBoth(with), "") << c.what;
    }
  }
  const Outcome after = Ran(kPlus + "click right 240 310\nclick right 300 262\n" + kUndo);
  EXPECT_TRUE(State(after) == State(Ran(kPlus))) << "a key after the question still acts";
}

TEST(History, ActionsThatChangeNothingMakeNoStep) {
  ScratchDir dir;
  WriteBytes("junk.txt", "not a pattern\r\n");
  const std::string cases[] = {
      "click right 280 148\n",                                  // a shift of an empty grid is refused
      "click right 240 310\nclick right 300 278\n",             // CLEAR cancelled
      kFileLeftClick + kLoadClick + "type junk.txt\nkey enter\n",  // no pattern
      "click left " + CellDot(16, 1, 3, 3) + "\n" + kFileLeftClick + kCancelClick,
      "type g\nclick right " + CellDot(16, 1, 3, 3) + "\n",  // a reset fill of reset cells
      "clipboard set junk.txt\nkey ctrl+v\n",
  };
  for (const std::string& script : cases) {
    const Outcome r = Ran(script);
    const size_t steps = script.rfind("click left " + CellDot(16, 1, 3, 3), 0) == 0 ? 1 : 0;
    EXPECT_EQ(r.session->program.history.undo.size(), steps) << script;
  }
}

TEST(History, ANewChangeDropsTheRedoSteps) {
  const std::string a = "click left " + CellDot(16, 1, 1, 1) + "\n", b = "click left " + CellDot(16, 1, 2, 2) + "\n",
                    c = "click left " + CellDot(16, 1, 3, 3) + "\n";
  const Outcome r = Ran(a + b + kUndo + c + kRedo);
  EXPECT_EQ(r.beeps(), 1) << "nothing to redo";
  EXPECT_EQ(GridCell(r.session->program.editor, 1, 2, 2), '-');
  EXPECT_EQ(GridCell(r.session->program.editor, 1, 3, 3), '#');
  const Outcome back = Ran(a + b + kUndo + c + kUndo + kUndo);
  EXPECT_TRUE(State(back) == State(Ran("")));
}

TEST(History, AnEmptyHistoryBeepsAndChangesNothing) {
  const Outcome fresh = Ran("");
  for (const std::string& key : {kUndo, kRedo, kUndo + kUndo}) {
    const Outcome r = Ran(key);
    EXPECT_EQ(static_cast<size_t>(r.beeps()), key.size() / kUndo.size()) << key;
    EXPECT_TRUE(State(r) == State(fresh));
  }
  const Outcome once = Ran("click left 100 100\n" + kUndo + kUndo + kRedo + kRedo);
  EXPECT_EQ(once.beeps(), 2);
  EXPECT_EQ(GridCell(once.session->program.editor, 1, CellAt(once.session->program.editor, 1, 100, 100).row,
                     CellAt(once.session->program.editor, 1, 100, 100).column),
            '#');
}

TEST(History, TheOldestStepsGoBeyond256) {
  // 300 clicks at mesh 64, each on a cell of its own: 300 steps.
  std::string clicks;
  for (int k = 0; k < 300; ++k) clicks += "click left " + CellDot(64, 1, 1 + k / 64, 1 + k % 64) + "\n";
  const std::string toMesh64 = "click right 318 40\nclick left 298 136\n";
  std::string undoAll;
  for (int k = 0; k < 257; ++k) undoAll += kUndo;
  const Outcome r = Ran(toMesh64 + clicks + undoAll);
  EXPECT_EQ(r.session->program.history.undo.size(), 0u);
  EXPECT_EQ(r.session->program.history.redo.size(), kHistorySteps);
  EXPECT_EQ(r.beeps(), 1) << "the 257th undo finds nothing";
  // What is left is the state after the first 300 - 256 = 44 clicks.
  std::string first44;
  for (int k = 0; k < 44; ++k) first44 += "click left " + CellDot(64, 1, 1 + k / 64, 1 + k % 64) + "\n";
  EXPECT_TRUE(State(r) == State(Ran(toMesh64 + first44)));
  // 256 steps of two whole grids stay within 2.5 MB.
  EXPECT_LE(kHistorySteps * sizeof(Snapshot), 2500000u);
  EXPECT_LE(sizeof(Snapshot), 2u * kRows * kRows + 64u);
}

}  // namespace
