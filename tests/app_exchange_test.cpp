// Patterns exchanged with the outside: the clipboard, files named on the
// command line, dropped files, the window title and the signals that end
// the program.
#include <chrono>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "app/window_title.h"
#include "editor/history.h"
#include "files/pattern_files.h"
#include "files_test_support.h"
#include "ops/glyph_cells.h"
#include "ops_support.h"

namespace {

using ops_test::CellDot;
using namespace dialog_clicks;

// The added wait gives the loop one more pass after the last input. It is appended directly, so a
// script that is not empty must end with a newline. beeps counts tones of 600 Hz, and one beep
// sounds three of them.
std::unique_ptr<HeadlessSession> Ran(const std::string& script, int* beeps = nullptr) {
  auto s = Session(script + "wait 1\n");
  if (beeps) s->program.machine.host.tone = [beeps](int hz, double) { *beeps += hz == 600; };
  EXPECT_EQ(RunScript(*s), 0);
  return s;
}

// As Ran, on a machine with no installed fonts: only the built-in font gives
// glyphs.
std::unique_ptr<HeadlessSession> RanWithoutFonts(const std::string& script) {
  auto s = Session(script + "wait 1\n");
  // Emptied after the session is set up and before it runs, so the fonts are gone by the time a
  // paste asks for a glyph.
  s->program.services.reference = {};
  EXPECT_EQ(RunScript(*s), 0);
  return s;
}

// A plus around cell (5,5) of grid 1. Its five clicks make five undo steps, the base for the undo
// counts below. The dots are those of mesh 16; at another mesh they hit other cells, so such tests
// compare with the grid itself.
const std::string kPlus = "click left " + CellDot(16, 1, 4, 5) + "\nclick left " + CellDot(16, 1, 5, 4) +
                          "\nclick left " + CellDot(16, 1, 5, 5) + "\nclick left " + CellDot(16, 1, 5, 6) +
                          "\nclick left " + CellDot(16, 1, 6, 5) + "\n";

// A right click opens the mesh menu and a left click picks the entry. The entries are 16 dots
// apart, from y = 72 for 16 to y = 136 for 64, and a size not in the list ends up at 64.
std::string MeshTo(int n) {
  const int y = n == 16 ? 72 : n == 24 ? 88 : n == 32 ? 104 : n == 48 ? 120 : 136;
  return "click right 318 40\nclick left 298 " + std::to_string(y) + "\n";
}

// A pattern of n x n with a diagonal and a full first row.
std::vector<std::string> Picture(int n) {
  // For n = 3 this gives "###", "-#-", "--#". The picture changes when mirrored, turned upside
  // down or transposed, so a load that mixes up rows, columns or bit order shows.
  std::vector<std::string> rows;
  for (int r = 1; r <= n; ++r) {
    std::string row(static_cast<size_t>(n), r == 1 ? '#' : '-');
    row[static_cast<size_t>(r - 1)] = '#';
    rows.push_back(row);
  }
  return rows;
}

// The line end also follows the last line, as in a text file.
std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

TEST(Clipboard, CopyPutsTheGridUnderThePointerAsPatternText) {
  ScratchDir dir;
  for (int n : {16, 24}) {
    // (300, 300) lies outside both grids and counts as grid 1, while (400, 100) is in grid 2. The
    // clipboard is written to a file after each copy, before the next one replaces it.
    auto s = Ran(MeshTo(n) + kPlus + "move 300 300\nkey ctrl+c\nclipboard get one.txt\nmove 400 100\nkey ctrl+c\n"
                 "clipboard get two.txt\n");
    EXPECT_EQ(FileBytes("one.txt"), Joined(GridPicture(s->program.editor, 1, n), "\n")) << n;
    // Grid 2 is untouched, so its copy is n rows of n dashes: an empty grid is copied too, and at
    // the size of the mesh, not at 64.
    EXPECT_EQ(FileBytes("two.txt"), Joined(std::vector<std::string>(static_cast<size_t>(n), std::string(n, '-')), "\n"));
  }
}

TEST(Clipboard, PatternTextAndXBitMapPasteAsAFileLoadsAtTwoSizes) {
  ScratchDir dir;
  for (int n : {16, 32}) {
    // The texts are made by the editor's own writers from a grid holding the picture.
    auto maker = StartedSession();
    EditorState& e = maker->program.editor;
    // The mesh is set before the picture and the writers are used, so that the texts come out n x
    // n.
    e.MeshSize = static_cast<int16_t>(n);
    SetPicture(e, 1, Picture(n));
    const std::vector<std::string> pattern = PatternTextLines(e, 1), xbm = XBitMapLines(e, 1, "clip");
    const std::pair<const char*, std::string> texts[] = {
        {"pattern LF", Joined(pattern, "\n")}, {"pattern CR LF", Joined(pattern, "\r\n")},
        {"xbm LF", Joined(xbm, "\n")},         {"xbm CR LF", Joined(xbm, "\r\n")}};
    for (const auto& [what, text] : texts) {
      WriteBytes("clip.txt", text);
      for (int grid : {1, 2}) {
        // The session starts at mesh 16 with the plus in grid 1. A paste of 32 rows must therefore
        // change the mesh as well as the grid under the pointer.
        auto s = Ran(kPlus + "clipboard set clip.txt\nmove " + CellDot(16, grid, 2, 2) + "\nkey ctrl+v\n");
        EXPECT_EQ(s->program.editor.MeshSize, n) << what;
        EXPECT_EQ(GridPicture(s->program.editor, grid, n), Picture(n)) << what << " into grid " << grid;
        // The mesh change belongs to the paste and adds no step of its own, so the count is 6 at
        // both sizes.
        EXPECT_EQ(s->program.history.undo.size(), 6u) << what << ": five clicks and the paste";
        EXPECT_EQ(ops_test::ScreenShowsStore(s->program, grid), "") << what;
        // The paste loads as the file dialog's Load does.
        WriteBytes("clip.pat", text);
        // Grid 1 already holds the plus, so loading into it asks about overwriting and needs one
        // more click. Grid 2 is empty and loads at once. X BitMap texts go through the same .pat
        // name, so the content decides the format.
        auto loaded = Ran(kPlus + (grid == 1 ? kFileLeftClick : std::string("click left 580 310\n")) + kLoadClick +
                          "type clip.pat\nkey enter\n" + (grid == 1 ? kOverwriteOnLoadClick : ""));
        EXPECT_TRUE(TakeSnapshot(s->program.editor) == TakeSnapshot(loaded->program.editor)) << what;
      }
    }
  }
}

TEST(Clipboard, CopyThenPasteRoundTrips) {
  ScratchDir dir;
  for (int n : {16, 48}) {
    auto s = Ran(MeshTo(n) + kPlus + "move 300 300\nkey ctrl+c\nmove 400 100\nkey ctrl+v\n");
    // Compares the full stored grids, so cells beyond the mesh must agree too.
    EXPECT_EQ(s->program.editor.Store.grids[1], s->program.editor.Store.grids[0]) << n;
  }
}

// Only "#"/"-" pattern text, an X BitMap or one character is taken: letters
// in a square, white space alone, bytes that are not UTF-8 and control
// characters are not.
TEST(Clipboard, TextThatIsNoPatternBeepsAndChangesNothing) {
  ScratchDir dir;
  // Among them are two rows of three, an X BitMap of 8 by 9 without data, squares spoiled by a
  // letter, a dot or a blank, and the empty text.
  const std::string texts[] = {
      "hello\n", "", "###\n###\n", "#define x_width 8\n#define x_height 9\n",
      "hi\nyo\n", "#-\n-.\n", "## \n#-#\n--#\n", " ", "\t", " \r\n\t\n",
      "\xC1\x81",          // an overlong A
      "\xE5\xAD",          // a cut sequence
      "\xFF", "\xED\xA0\x80", "\xF4\x90\x80\x80",  // no UTF-8 byte, a surrogate, beyond U+10FFFF
      "\x01", "\x7F", "\xC2\x85", " \x1b\n",  // control characters
  };
  for (const std::string& text : texts) {
    WriteBytes("clip.txt", text);
    int beeps = 0;
    auto s = Ran(kPlus + "clipboard set clip.txt\nkey ctrl+v\n", &beeps);
    // Three tones are one beep: the text is refused once, not once for each format tried.
    EXPECT_EQ(beeps, 3) << text;
    EXPECT_EQ(s->program.editor.MeshSize, 16) << text;
    // The reference is a run with the same clicks and no paste.
    EXPECT_EQ(GridPicture(s->program.editor, 1, 16), GridPicture(Ran(kPlus)->program.editor, 1, 16)) << text;
    EXPECT_EQ(s->program.history.undo.size(), 5u) << "no step for " << text;
  }
}

// A single character on the clipboard brings its glyph from the built-in
// font: the 16 x 16 bitmap itself at mesh 16 (installed fonts or not), and
// at 64 where no installed font has it, resampled as a mesh change resamples
// it, as one undo step.
TEST(Clipboard, ASingleCharacterPastesItsGlyphFromTheFont) {
  ScratchDir dir;
  // The first text has a blank before and a newline after the character, so white space around a
  // single character must be ignored. The second is the bare letter.
  const std::pair<char32_t, std::string> characters[] = {{U'\u5B57', " \xE5\xAD\x97\n"}, {U'A', "A"}};
  for (const auto& [code, text] : characters) {
    std::array<std::string, 16> glyph;
    // The expected cells come from the built-in font itself. Without a glyph there is nothing to
    // compare, so the test stops here.
    ASSERT_TRUE(GlyphCells(code, glyph));
    WriteBytes("clip.txt", text);
    for (int grid : {1, 2}) {
      const std::string paste = "clipboard set clip.txt\nmove " + CellDot(16, grid, 3, 3) + "\nkey ctrl+v\n";
      auto at16 = Ran(paste);
      EditorState& e = at16->program.editor;
      EXPECT_EQ(e.MeshSize, 16);
      // Checks all 64 stored rows: 16 glyph cells and 48 dashes make a full row, and rows 17 to 64
      // must be empty.
      for (int r = 1; r <= kRows; ++r)
        EXPECT_EQ(GridRow(e, grid, r), r <= 16 ? glyph[static_cast<size_t>(r - 1)] + std::string(48, '-')
                                                : std::string(kRows, '-'))
            << text << " row " << r;
      // 3 - grid is the other grid, which must look as it does in a session without input.
      EXPECT_EQ(GridPicture(e, 3 - grid, 64), GridPicture(Ran("")->program.editor, 1, 64));
      EXPECT_EQ(at16->program.history.undo.size(), 1u);

      // Run without installed fonts, as one of those could supply a different glyph at mesh 64.
      auto at64 = RanWithoutFonts(MeshTo(64) + "clipboard set clip.txt\nmove " + CellDot(64, grid, 3, 3) + "\nkey ctrl+v\n");
      // The expected result takes the other route: paste at mesh 16, then change the mesh to 64.
      auto resampled = Ran(paste + MeshTo(64));
      EXPECT_EQ(at64->program.editor.MeshSize, 64);
      EXPECT_EQ(at64->program.editor.Store.grids[static_cast<size_t>(grid - 1)],
                resampled->program.editor.Store.grids[static_cast<size_t>(grid - 1)])
          << text;
      // A single ctrl+z must bring back the grid from before the paste, with the mesh change made
      // earlier left in place.
      auto undone = RanWithoutFonts(MeshTo(64) + "clipboard set clip.txt\nmove " + CellDot(64, grid, 3, 3) +
                        "\nkey ctrl+v\nkey ctrl+z\n");
      EXPECT_EQ(GridPicture(undone->program.editor, grid, 64), GridPicture(Ran(MeshTo(64))->program.editor, grid, 64));
    }
  }
}

TEST(Clipboard, ACharacterTheFontLacksBeepsAndChangesNothing) {
  ScratchDir dir;
  // These are well-formed texts, unlike the broken bytes above. The first has no glyph, and the
  // other two have more than one character although each of them alone would paste.
  for (const std::string text : {"\xEE\x80\x80", "AB", "\xE5\xAD\x97\xE5\xAD\x97"}) {  // U+E000, two letters, two kanji
    WriteBytes("clip.txt", text);
    int beeps = 0;
    auto s = Ran(kPlus + "clipboard set clip.txt\nkey ctrl+v\n", &beeps);
    EXPECT_EQ(beeps, 3) << text;
    EXPECT_EQ(GridPicture(s->program.editor, 1, 16), GridPicture(Ran(kPlus)->program.editor, 1, 16));
    EXPECT_EQ(s->program.history.undo.size(), 5u) << text;
  }
}

// tesserka-headless SCRIPT FILE... in the scratch directory; the status.
int RunWithFiles(const std::string& script, const std::string& files, std::string& errors) {
  WriteBytes("run.script", script);
  // Starts the real program in a process of its own, with its error output kept in a file. The
  // names go into a shell command as they are, so they are separated by blanks and must not
  // contain any.
  const std::string command = std::string(TESSERKA_HEADLESS) + " run.script " + files + " 2>errors.txt";
  const int raw = std::system(command.c_str());
  errors = FileBytes("errors.txt");
  // -1 stands for a process that did not exit by itself, which no expected status equals.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(StartFiles, FilesOnTheCommandLineLoadAsTheDialogLoadsThem) {
  ScratchDir dir;
  WriteBytes("a16.txt", Joined(Picture(16), "\r\n"));
  WriteBytes("b24.txt", Joined(Picture(24), "\r\n"));
  std::string errors;
  // The first file goes to grid 1 and the second to grid 2, as the two dialog loads below do.
  ASSERT_EQ(RunWithFiles("dump both.dump\n", "a16.txt b24.txt", errors), 0);
  EXPECT_EQ(errors, "");
  auto viaDialog = Ran(kFileLeftClick + kLoadClick + "type a16.txt\nkey enter\nclick left 580 310\n" + kLoadClick +
                       "key ctrl+u\ntype b24.txt\nkey enter\ndump dialog.dump\n");
  EXPECT_EQ(FileBytes("both.dump"), FileBytes("dialog.dump"));
  // The 16 x 16 file was loaded first, then the 24 x 24 one, and the mesh ends at the size of the
  // later file.
  EXPECT_EQ(FileBytes("both.dump").substr(0, 8), "mesh 24\n");
  ASSERT_EQ(RunWithFiles("dump one.dump\n", "b24.txt", errors), 0);
  auto one = Ran(kFileLeftClick + kLoadClick + "type b24.txt\nkey enter\ndump dialog1.dump\n");
  EXPECT_EQ(FileBytes("one.dump"), FileBytes("dialog1.dump"));
}

TEST(StartFiles, AFileThatCannotBeLoadedIsNamedAndTheEditorStartsAnyway) {
  ScratchDir dir;
  WriteBytes("a16.txt", Joined(Picture(16), "\r\n"));
  WriteBytes("bad.txt", "not a pattern\r\n");
  std::filesystem::create_directory("folder");
  std::string errors;
  // bad.txt still takes the first place, so a16.txt goes to grid 2. The reference therefore loads
  // it through the dialog of grid 2 and leaves grid 1 empty.
  ASSERT_EQ(RunWithFiles("dump s.dump\n", "bad.txt a16.txt", errors), 0);
  EXPECT_EQ(errors, "tesserka: bad.txt is not a pattern!\n");
  auto reference = Ran("click left 580 310\n" + kLoadClick + "type a16.txt\nkey enter\ndump r.dump\n");
  EXPECT_EQ(FileBytes("s.dump"), FileBytes("r.dump"));
  ASSERT_EQ(RunWithFiles("dump s.dump\n", "missing.txt folder", errors), 0);
  // One line for each file, in the order of the command line. A failure does not stop the next
  // file from being tried.
  EXPECT_EQ(errors, "tesserka: missing.txt: No such file or directory\ntesserka: folder: Is a directory\n");
  WriteBytes("empty.txt", "");
  ASSERT_EQ(RunWithFiles("dump s.dump\n", "empty.txt", errors), 0);
  EXPECT_EQ(errors, "tesserka: empty.txt is not existing!\n") << "an empty file is the editor's own case";
  auto fresh = Ran("dump f.dump\n");
  EXPECT_EQ(FileBytes("s.dump"), FileBytes("f.dump"));
}

// Searches the rows joined by newlines, so the text has to stand on a single row to be found.
bool TextShows(const Program& p, const std::string& text) {
  return TextLayerLines(p.machine.display).find(text) != std::string::npos;
}

TEST(Drop, ADroppedFileLoadsIntoTheGridUnderItAsOneStep) {
  ScratchDir dir;
  WriteBytes("a16.txt", Joined(Picture(16), "\r\n"));
  struct Case {
    int x, y, grid;
  };
  // The first two points lie in grid 1 and grid 2. (320, 380) is below both and (300, 100) is
  // between them, and both fall back to grid 1.
  for (Case c : {Case{100, 100, 1}, Case{500, 200, 2}, Case{320, 380, 1}, Case{300, 100, 1}}) {
    auto s = Ran(kPlus + "drop " + std::to_string(c.x) + " " + std::to_string(c.y) + " a16.txt\n");
    EXPECT_EQ(GridPicture(s->program.editor, c.grid, 16), Picture(16)) << c.x << "," << c.y;
    // Five clicks and the drop. This holds for grid 1 too, where the plus is replaced without a
    // question.
    EXPECT_EQ(s->program.history.undo.size(), 6u);
    EXPECT_EQ(ops_test::ScreenShowsStore(s->program, c.grid), "");
    EXPECT_EQ(s->program.gridFiles.names[static_cast<size_t>(c.grid - 1)], "a16.txt");
  }
}

TEST(Drop, AFileThatCannotBeLoadedIsRefusedOnTheDialogPageAndChangesNothing) {
  ScratchDir dir;
  WriteBytes("bad.txt", "not a pattern\r\n");
  const std::pair<const char*, const char*> cases[] = {{"bad.txt", "File : bad.txt is not a pattern!"},
                                                       {"gone.txt", "File : gone.txt is not existing!"}};
  for (auto [file, message] : cases) {
    // Two runs for each file: this one stops with the message still up, and the next one clicks
    // Cancel to see what is left behind.
    auto shown = Ran(kPlus + "drop 500 100 " + file + "\n");
    EXPECT_TRUE(TextShows(shown->program, message)) << TextLayerLines(shown->program.machine.display);
    auto back = Ran(kPlus + "drop 500 100 " + file + "\n" + kCancelClick + "wait 2\n");
    EXPECT_FALSE(TextShows(back->program, message));
    EXPECT_TRUE(TakeSnapshot(back->program.editor) == TakeSnapshot(Ran(kPlus)->program.editor));
    EXPECT_EQ(back->program.history.undo.size(), 5u) << "no step for a refused drop";
    EXPECT_EQ(ops_test::ScreenShowsStore(back->program, 1), "");
    // Page 0 is the editor's page, so the dialog page is no longer the one shown.
    EXPECT_EQ(back->program.machine.display.shownPage, 0);
  }
}

TEST(WindowTitle, NamesEachGridsFileWhetherItChangedAndTheTool) {
  ScratchDir dir;
  WriteBytes("a16.txt", Joined(Picture(16), "\r\n"));
  std::string handed;
  auto s = Session(kFileLeftClick + kLoadClick + "type a16.txt\nkey enter\nwait 1\n");
  // Installed before the run, so handed ends up with the last title the program gave out.
  s->program.services.title = [&](const std::string& t) { handed = t; };
  RunScript(*s);
  // The bytes E2 80 94 are a long dash in UTF-8. The title gives the file of grid 1, the file of
  // grid 2 and the tool, and a star after a name means that the grid differs from what was loaded
  // or saved.
  EXPECT_EQ(WindowTitle(s->program), "TESSERKA \xE2\x80\x94 a16.txt | untitled \xE2\x80\x94 pen");
  EXPECT_EQ(handed, WindowTitle(s->program));
  // The click at (60, 40) hits row 2, column 3, which the picture leaves empty, so it is a real
  // change. Saving takes the star away again, and pasting an empty grid over an empty one sets
  // none. A mesh change marks both grids.
  const std::pair<std::string, std::string> cases[] = {
      {"", "TESSERKA \xE2\x80\x94 untitled | untitled \xE2\x80\x94 pen"},
      {"type c\nclick left 400 100\n", "TESSERKA \xE2\x80\x94 untitled | untitled* \xE2\x80\x94 ellipse"},
      // Painted and painted back: the grid is what it was again.
      {"click left 100 100\nclick right 100 100\n", "TESSERKA \xE2\x80\x94 untitled | untitled \xE2\x80\x94 pen"},
      {kFileLeftClick + kLoadClick + "type a16.txt\nkey enter\nclick left 60 40\n",
       "TESSERKA \xE2\x80\x94 a16.txt* | untitled \xE2\x80\x94 pen"},
      {"click left 400 100\nclick left 580 310\n" + kSaveXBitMapClick + "type b.xbm\nkey enter\ntype l\n",
       "TESSERKA \xE2\x80\x94 untitled | b.xbm \xE2\x80\x94 line"},
      {"click left 400 100\nmove 100 100\nkey ctrl+c\nmove 400 100\nkey ctrl+v\n",
       "TESSERKA \xE2\x80\x94 untitled | untitled \xE2\x80\x94 pen"},
      {"click right 318 40\nclick left 298 104\n", "TESSERKA \xE2\x80\x94 untitled* | untitled* \xE2\x80\x94 pen"},
  };
  for (const auto& [script, title] : cases) {
    auto r = Ran(script);
    EXPECT_EQ(WindowTitle(r->program), title) << script;
    // The title kept by the services must be up to date at the end of the run, not just computable
    // from the state.
    EXPECT_EQ(r->program.services.titleShown, title) << script;
  }
}

TEST(EndSignals, EndTheProgramAtOnceWithStatusZero) {
  ScratchDir dir;
  // The run writes started.txt at its first poll, when the signals are caught.
  WriteBytes("long.script", "text started.txt\nwait 2000000000\n");
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The list of arguments must end with a null pointer of type char*. The cast is needed
      // because a variable argument list does not convert nullptr by itself.
      execl(TESSERKA_HEADLESS, TESSERKA_HEADLESS, "long.script", static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit leaves at once, so the child does not go on with the
      // parent's tests or run its exit handlers.
      _exit(127);
    }
    int status = 0;
    // Waits up to 400 * 25 ms = 10 seconds. A signal sent before the handlers are in place would
    // kill the process instead of ending it with status 0.
    for (int k = 0; k < 400 && !std::filesystem::exists("started.txt"); ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_TRUE(std::filesystem::exists("started.txt"));
    // Removed so that the next round waits for the file of its own child.
    std::filesystem::remove("started.txt");
    // With WNOHANG a result of 0 means that the child is still running.
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the run ended before the signal";
    kill(pid, signal);
    // Generous: the run would otherwise go on for a long while.
    pid_t done = 0;
    // Polls for up to 200 * 50 ms = 10 seconds, so a run that ignores the signal cannot hang the
    // test.
    for (int k = 0; k < 200 && done == 0; ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      done = waitpid(pid, &status, WNOHANG);
    }
    if (done == 0) {
      // The child is killed and waited for before the failure is reported, so no process stays
      // behind.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "signal " << signal << " did not end the run";
    }
    // A process killed by the signal itself would fail here: the program has to catch it and exit
    // normally.
    EXPECT_TRUE(WIFEXITED(status)) << signal;
    EXPECT_EQ(WEXITSTATUS(status), 0) << signal;
  }
}

}  // namespace
