// The script's step rule: pointer commands advance at pointer polls, key
// commands at key polls, a wait at either, so each click and each key is seen
// by exactly one pass of the loop that reads it, whatever waits come before.
#include "files/name_editor.h"
#include "shell/pattern_store.h"
#include "test_support.h"

namespace {

// The file-name editor reads the keyboard and then the pointer on every
// pass: what it returns for the script, or "(running)" when the script ran
// out before it returned.
std::string EditName(const std::string& script) {
  auto s = StartedSession(script);
  MoveTextCursor(Screen(s->program), 12, 20);
  std::string name = "start";
  if (RunUntilEnd([&] { EditFileName(s->program, name); }) != -1) return "(running)";
  return name;
}

std::string Waits(int n) {
  std::string lines;
  for (int i = 0; i < n; ++i) lines += "wait 1\n";
  return lines;
}

}  // namespace

TEST(ScriptSteps, NameEditorSeesEachClickAndKeyAfterAnyWait) {
  struct Case {
    const char* what;
    std::string before, after;  // the script round the waits
    std::string name;
  };
  const Case cases[] = {
      {"a click on Enter", "key backspace\n", "click left 540 180\n", "star"},
      {"a click on Cancel", "", "click left 540 280\n", ""},
      {"a key, then Enter by click", "", "type ab\nclick left 540 180\n", "startab"},
      {"a key after a click that does nothing", "click left 300 300\n", "key backspace\nkey enter\n", "star"},
      {"press and release apart", "move 540 180\n", "press left\nrelease left\n", "start"},
  };
  for (const Case& c : cases) {
    for (int waits = 0; waits <= 3; ++waits) {
      // The same count once as separate waits, once as one wait.
      const std::string pauses[] = {Waits(waits), waits > 0 ? "wait " + std::to_string(waits) + "\n" : ""};
      for (const std::string& pause : pauses)
        EXPECT_EQ(EditName(c.before + pause + c.after), c.name) << c.what << " after: " << pause;
    }
  }
}

TEST(ScriptSteps, LoopThatReadsOnlyThePointerStillTakesKeys) {
  // The editor's loop never reads a key: a key command goes into the
  // keyboard buffer and the script goes on to the click.
  auto s = Session("type xyz\nkey enter\nclick left 100 60\n");
  EXPECT_EQ(RunScript(*s), 0);
  EXPECT_EQ(GridCell(s->program.editor, 1, 3, 6), '#');
  EXPECT_EQ(s->next, s->script.size());
}

TEST(ScriptSteps, LoopThatReadsOnlyKeysStillTakesPointerCommands) {
  // Without a mouse the program waits for a key only; the click before the
  // key passes, and the key ends the program.
  ScratchDir dir;
  HeadlessOptions options;
  options.driver = DriverKind::None;
  auto s = Session("click left 10 10\nwait 3\nkey enter\ntext never.txt\n", options);
  EXPECT_EQ(RunScript(*s), 0);
  // move, press, release, wait, key: the key ended it before the text line.
  EXPECT_EQ(s->next, 5u);
  EXPECT_FALSE(std::filesystem::exists("never.txt"));
}
