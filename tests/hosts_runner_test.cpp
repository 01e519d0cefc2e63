// The headless runner's scripts and command line: the step rule (pointer
// commands advance at pointer polls, key commands at key polls, a wait at
// either, so each click and each key is seen by exactly one pass of the loop
// that reads it, whatever waits come before), the lines a script refuses, and
// what the runner says to a bad command line.
#include <sys/wait.h>

#include <cstdlib>

#include "files/name_editor.h"
#include "files_test_support.h"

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

TEST(ScriptLines, BadLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* line;
    const char* why;  // "" when the line is sound
  };
  const Case cases[] = {
      {"clock 25:00:00", "clock needs HH:MM:SS, from 00:00:00 to 23:59:59"},
      {"clock 12:60:00", "clock needs HH:MM:SS, from 00:00:00 to 23:59:59"},
      {"clock 12:00:60", "clock needs HH:MM:SS, from 00:00:00 to 23:59:59"},
      {"clock 12:00", "clock needs HH:MM:SS, from 00:00:00 to 23:59:59"},
      {"clock 12:00:00 extra", "clock needs HH:MM:SS, from 00:00:00 to 23:59:59"},
      {"clock 23:59:59", ""},
      {"date 1996-13-40", "date needs YYYY-MM-DD, a day of the calendar"},
      {"date 1997-02-29", "date needs YYYY-MM-DD, a day of the calendar"},
      {"date 1996-04-31", "date needs YYYY-MM-DD, a day of the calendar"},
      {"date 0-01-01", "date needs YYYY-MM-DD, a day of the calendar"},
      {"date 1996-02-29", ""},
      {"move 1 2 3", "move needs X Y"},
      {"move 1", "move needs X Y"},
      {"move 1 2.5", "move needs X Y"},
      {"move -5 700", ""},
      {"press middle", "press needs left|right"},
      {"release left now", "release needs left|right"},
      {"click left 1 2 3", "click needs left|right X Y"},
      {"click 1 2", "click needs left|right X Y"},
      {"drag 1 2 3", "drag needs X1 Y1 X2 Y2"},
      {"key f1", "key needs enter|backspace|delete|left|right|home|end|escape|ctrl+z|ctrl+y|ctrl+c|ctrl+v|ctrl+u|ctrl+s|ctrl+o"},
      {"key enter enter", "key needs enter|backspace|delete|left|right|home|end|escape|ctrl+z|ctrl+y|ctrl+c|ctrl+v|ctrl+u|ctrl+s|ctrl+o"},
      {"wait 0", "wait needs a count of at least 1"},
      {"wait 2 3", "wait needs a count of at least 1"},
      {"wait many", "wait needs a count of at least 1"},
      {"dump", "dump needs a file name"},
      {"screenshot", "screenshot needs a file name"},
      {"frame", "frame needs a file name"},
      {"fly 1 2", "unknown command"},
      {"Move 1 2", "unknown command"},
      {"type", ""},
      {"text  two blanks.txt", ""},
      {"wait 2147483647", ""},
      {"wait 2147483648", "wait: 2147483648 is too large (at most 2147483647)"},
      {"move 1 99999999999999999999", "move: 99999999999999999999 is too large (at most 2147483647)"},
      {"clock 12:00:4294967296", "clock: 4294967296 is too large (at most 2147483647)"},
      {"wait -2147483649", "wait: 2147483649 is too large (at most 2147483647)"},
  };
  for (const Case& c : cases) {
    std::vector<ScriptCommand> commands;
    std::string error;
    const std::string script = "# a comment\nwait 1\n\n  " + std::string(c.line) + "\nwait 1\n";
    const bool sound = ParseScript(script, commands, error);
    if (*c.why == '\0') {
      EXPECT_TRUE(sound) << c.line << ": " << error;
      continue;
    }
    EXPECT_FALSE(sound) << c.line;
    EXPECT_EQ(error, "line 4: " + std::string(c.why) + ":   " + c.line);
  }
}

TEST(ScriptLines, ANulByteAnywhereMakesABadLine) {
  const std::string nul(1, '\0');
  const struct {
    std::string line;
    std::string quoted;
  } cases[] = {
      {"dump d.txt" + nul + "junk", "dump d.txt\\x00junk"},
      {"type ab" + nul, "type ab\\x00"},
      {"# a comment" + nul, "# a comment\\x00"},
      {nul, "\\x00"},
  };
  for (const auto& c : cases) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(ParseScript("wait 1\n" + c.line + "\r\nwait 1\n", commands, error)) << c.quoted;
    EXPECT_EQ(error, "line 2: a NUL byte in the line: " + c.quoted);
  }
}

TEST(ScriptLines, ABadLineIsQuotedCutShort) {
  const std::string eighty(kQuotedLineLength, 'x');
  const struct {
    std::string line;
    std::string quoted;
  } cases[] = {
      {"fly " + std::string(10'000'000, 'x'), "fly " + eighty.substr(4) + "..."},
      {eighty, eighty},
      {eighty + "y", eighty + "..."},
      // UTF-8 characters count as one and are never cut apart.
      {"\u5b57" + eighty, "\u5b57" + eighty.substr(1) + "..."},
  };
  for (const auto& c : cases) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(ParseScript(c.line + "\n", commands, error));
    EXPECT_EQ(error, "line 1: unknown command: " + c.quoted) << c.line.size();
  }
}

TEST(ScriptLines, CommandsRememberTheirLines) {
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(ParseScript("wait 1\r\n# note\nclick left 1 2\ntext  a b.txt\r\n", commands, error)) << error;
  ASSERT_EQ(commands.size(), 5u);
  const int lines[] = {1, 3, 3, 3, 4};
  for (size_t i = 0; i < commands.size(); ++i) EXPECT_EQ(commands[i].line, lines[i]) << i;
  EXPECT_EQ(commands[4].text, " a b.txt") << "the name is the rest after one blank, CR removed";
}

namespace {

struct RunResult {
  int status = -1;
  std::string out, err;
};

// Runs the real runner with the arguments in the current directory.
RunResult RunCommandLine(const std::string& arguments) {
  const std::string command =
      std::string("'") + TESSERKA_HEADLESS + "' </dev/null " + arguments + " >stdout.txt 2>stderr.txt";
  const int raw = std::system(command.c_str());
  RunResult o{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, FileBytes("stdout.txt"), FileBytes("stderr.txt")};
  std::filesystem::remove("stdout.txt");
  std::filesystem::remove("stderr.txt");
  return o;
}

}  // namespace

TEST(HeadlessCommandLine, SaysWhatIsWrongAndWhy) {
  ScratchDir dir;
  WriteBytes("ok.script", "dump state.dump\n");
  std::filesystem::create_directory("folder");
  const std::string hint = "Try 'tesserka-headless --help' for the usage.\n";
  struct Case {
    const char* arguments;
    int status;
    std::string err;  // "" for nothing on standard error
  };
  const Case cases[] = {
      {"--driver bogus ok.script", 2, "tesserka-headless: --driver 'bogus': not a driver (standard, nec or none)\n" + hint},
      {"ok.script --driver", 2, "tesserka-headless: --driver needs a value KIND\n" + hint},
      {"--clock 1996-04-29 ok.script", 2,
       "tesserka-headless: --clock '1996-04-29': not a date and time YYYY-MM-DDTHH:MM:SS\n" + hint},
      {"--clock=1996-04-29T12:00:61 ok.script", 2,
       "tesserka-headless: --clock '1996-04-29T12:00:61': not a date and time YYYY-MM-DDTHH:MM:SS\n" + hint},
      {"--frobnicate ok.script", 2, "tesserka-headless: unknown option '--frobnicate'\n" + hint},
      {"", 2, "tesserka-headless: no SCRIPT given\n" + hint},
      {"ok.script a.pat b.pat c.pat", 2, "tesserka-headless: at most two files after SCRIPT: 'c.pat' is a third\n" + hint},
      {"missing.script", 2, "tesserka-headless: cannot read missing.script: No such file or directory\n"},
      {"ok.script/inner", 2, "tesserka-headless: cannot read ok.script/inner: Not a directory\n"},
      {"folder", 2, "tesserka-headless: cannot read folder: is a folder, not a script\n"},
      {"--driver=nec --clock 1999-12-31T23:59:59 ok.script", 0, ""},
      {"-- ok.script", 0, ""},
      {"- < ok.script", 0, ""},
  };
  for (const Case& c : cases) {
    const RunResult o = RunCommandLine(c.arguments);
    EXPECT_EQ(o.status, c.status) << c.arguments;
    EXPECT_EQ(o.err, c.err) << c.arguments;
    EXPECT_EQ(o.out, "") << c.arguments;
  }
}

TEST(HeadlessCommandLine, AScriptWithABadLineWritesNothing) {
  ScratchDir dir;
  WriteBytes("nul.script", std::string("dump d.txt\0junk\n", 16));
  const RunResult o = RunCommandLine("nul.script");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "tesserka-headless: nul.script: line 1: a NUL byte in the line: dump d.txt\\x00junk\n");
  EXPECT_FALSE(std::filesystem::exists("d.txt"));
  EXPECT_FALSE(std::filesystem::exists("d.txt" + std::string(1, '\0') + "junk"));
}

TEST(HeadlessCommandLine, HelpAndVersionGoToStandardOutput) {
  ScratchDir dir;
  for (const char* help : {"--help", "-h", "--help --bogus"}) {
    const RunResult o = RunCommandLine(help);
    EXPECT_EQ(o.status, 0) << help;
    EXPECT_EQ(o.out.rfind("usage: tesserka-headless [--driver standard|nec|none]", 0), 0u) << help << ": " << o.out;
    EXPECT_NE(o.out.find("--version"), std::string::npos) << help;
    EXPECT_EQ(o.err, "") << help;
  }
  const RunResult v = RunCommandLine("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "tesserka-headless 1.0\n");
  EXPECT_EQ(v.err, "");
}
