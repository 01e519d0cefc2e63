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
};

TEST(History, EveryKindOfChangeIsUndoneAndRedoneWhole) {
  ScratchDir dir;
  WriteBytes("p24.txt", kPattern24);
  WriteBytes("p16.txt", [] {
    std::string t;
    for (int r = 1; r <= 16; ++r) t += std::string(16, r % 2 ? '#' : '-') + "\r\n";
    return t;
  }());
  const ChangeCase cases[] = {
      {"a pen stroke", "", "move " + CellDot(16, 1, 2, 2) + "\npress left\nmove " + CellDot(16, 1, 2, 9) +
                               "\nmove " + CellDot(16, 1, 7, 9) + "\nrelease left\n"},
      {"a reset stroke", kPlus, "move " + CellDot(16, 1, 5, 3) + "\npress right\nmove " + CellDot(16, 1, 5, 7) +
                                    "\nrelease right\n"},
      {"a shift", kPlus, "click right 280 148\n"},
      {"CLEAR", kPlus, "click right 240 310\nclick right 300 262\n"},
      {"a panel copy", kPlus, "click left 220 344\ndrag 28 28 124 124\ndrag 371 28 467 124\n"},
      {"a mirror", kPlus, "click left 140 344\ndrag 28 28 124 124\n"},
      {"a mesh change", kPlus, "click right 318 40\nclick left 298 104\n"},
      {"a load with a mesh change", kPlus, kFileLeftClick + kLoadClick + "type p24.txt\nkey enter\n" + kOverwriteOnLoadClick},
      {"a load", "", "click left 580 310\n" + kLoadClick + "type p16.txt\nkey enter\n"},
      {"a merge", kPlus, kFileLeftClick + kMergeClick + "type p16.txt\nkey enter\n" + kOverwriteOnLoadClick},
      {"a thickness change", "", "click left 266 344\nmove 170 245\npress left\nwait 4\nrelease left\nclick left 440 248\n"},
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
  }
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
