// The file dialog through the headless runner: the actions, their
// confirmations, the names it offers again, scrolling, picking, and the
// failures that must leave files and patterns as they were.
#include <sys/stat.h>

#include <filesystem>

#include "files/file_dialog.h"
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "files_test_support.h"

namespace fs = std::filesystem;
using namespace dialog_clicks;

namespace {

// One poll with the button down, whichever poll of the name editor comes.
std::string Hold(int x, int y) {
  // The press and release are separate script steps with a wait of 1 between them, so the button
  // is still down when the program next looks at the mouse.
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nwait 1\nrelease left\n";
}

// Enter closes the name editor, so what follows in a script acts on whatever the dialog shows
// next. The text is typed into the name already in the field and does not replace it; a test that
// starts from an offered name has to erase it first.
std::string Name(const std::string& name) { return "type " + name + "\nkey enter\n"; }

// The bytes a saved pattern must have: the rows alone, joined as text lines, with no header.
std::string PatternBytes(const std::vector<std::string>& rows) { return JoinTextLines(rows); }

// A test writes its files, calls Start with a script, runs the dialog, then looks at screen,
// grids, stored names and files. Start builds a new program each time while the files in the
// directory stay, so a test that saves twice under one name must remove or rewrite the file in
// between.
struct FilesDialog : ::testing::Test {
  // Declared before the session, so it is destroyed after it and the directory outlasts the
  // program that uses it.
  ScratchDir dir;
  // Null until Start has run; P() and E() dereference it, so neither may be called earlier.
  std::unique_ptr<HeadlessSession> s;
  Program& P() { return s->program; }
  EditorState& E() { return s->program.editor; }

  // A started program on the script, grid 1 holding the sample picture.
  void Start(const std::string& script) {
    // Replacing the session also drops the stored names and scroll position of the last run.
    // Anything a test sets in P() or E() by hand must therefore come after Start.
    s = StartedSession(script);
    SetPicture(E(), 1, SamplePicture(16));
    // The tests also read dots of the editor's page, so the new cells have to be painted as well
    // as stored.
    RedrawCells(P(), 1, true);
  }
  // Feeds the same program a new script.
  void Continue(const std::string& script) {
    // Only the script and its position are replaced. Stored names, grids and screen stay, which
    // lets a second run see what the first one left. The assertion leaves just this helper when it
    // fails, not the calling test.
    std::string error;
    s->script.clear();
    s->next = 0;
    ASSERT_TRUE(ParseScript(script, s->script, error)) << error;
  }
  // Runs the dialog; true when it closed before the script ran out.
  bool Run(int grid = 1) { return RunDialog(*s, grid) == -1; }
  // Text of row r from column c on, n cells.
  std::string Cells(int r, int c, size_t n) { return TextRow(P(), r).substr(static_cast<size_t>(c - 1), n); }
  // Text of row r from column c on, trailing blanks removed.
  std::string Row(int r, int c = 1) {
    // Rows and columns count from 1 as on the screen, string positions from 0.
    std::string t = TextRow(P(), r).substr(static_cast<size_t>(c - 1));
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased and the result is "".
    return t.erase(t.find_last_not_of(' ') + 1);
  }
  // What the editor needs back after the dialog, however it ended: its own page both shown and
  // drawn on, the panel text, the mouse limits and a visible pointer.
  void ExpectClosed() {
    EXPECT_EQ(Screen(P()).shownPage, 0);
    EXPECT_EQ(Screen(P()).drawPage, 0);
    EXPECT_EQ(Row(20).substr(0, 9), "     FILE") << "the panel is back";
    EXPECT_EQ(P().machine.mouse.minpos_x, 10);
    EXPECT_EQ(P().machine.mouse.minpos_y, 10);
    EXPECT_TRUE(PointerShown(P().machine.mouse));
  }
};

}  // namespace

// The script is empty, so Run returns false with the dialog still open and its page can be
// examined.
TEST_F(FilesDialog, OpeningShowsListingPreviewAndActions) {
  for (int k = 0; k < 3; ++k) WriteBytes("file" + std::to_string(k) + ".txt", "x");
  Start("");
  EXPECT_FALSE(Run(2));
  EXPECT_EQ(Screen(P()).shownPage, 1);
  // Listing fields are 13 columns wide: the 9 characters of "file0.txt" and 4 blanks put the next
  // name at column 14.
  EXPECT_EQ(Row(1), "file0.txt    file1.txt    file2.txt");
  EXPECT_EQ(Row(18), "    Save Pattern   Save XBitMap   Load Pat/Map   Merge Pt/Map      Cancel");
  EXPECT_EQ(Row(20), "    4 sprite.sty");
  EXPECT_EQ(Row(22), "                                 File  Handling  ----------->");
  EXPECT_EQ(DotAt(Screen(P()), 1, 507, 330), Colour::Green) << "the preview frame of grid 2";
  // Grid 1 starts at dot 20,20 and its cells are 16 dots wide at this mesh, so 28,28 is the middle
  // of the top left cell.
  EXPECT_EQ(DotAt(Screen(P()), 0, 28, 28), Colour::White) << "the editor's page is untouched";
}

// The expected bytes come from calling WritePattern directly on the same picture, so this checks
// that the dialog passes on the right grid, name and action, not the file formats themselves.
TEST_F(FilesDialog, SaveActionsWriteTheGridAndStoreTheName) {
  const struct {
    std::string click;
    FileAction action;
    // The name offered next time. The XBitMap action keeps the identifier instead of the typed
    // name: "Out.Put" becomes "out".
    const char* saveName;
  } cases[] = {{kSavePatternClick, FileAction::SavePattern, "Out.Put"},
               {kSaveXBitMapClick, FileAction::SaveXBitMap, "out"},
               {kSaveSpriteClick, FileAction::SaveSprite, "Out.Put"}};
  for (const auto& c : cases) {
    // Left over from the previous case, the file would bring up the overwrite question, which this
    // script does not answer.
    fs::remove("Out.Put");
    Start(c.click + Name("Out.Put"));
    ASSERT_TRUE(Run());
    std::string expectedName = "Out.Put";
    ASSERT_TRUE(WritePattern(P(), expectedName, 1, c.action));
    const std::string expected = FileBytes("Out.Put");
    // Without this, a missing or empty reference could match an equally empty result below.
    EXPECT_FALSE(expected.empty());
    Start(c.click + Name("Out.Put"));
    // Takes away the reference file, so that the bytes compared next can only come from the
    // dialog.
    fs::remove("Out.Put");
    ASSERT_TRUE(Run());
    EXPECT_EQ(FileBytes("Out.Put"), expected) << static_cast<int>(c.action);
    EXPECT_EQ(P().files.SaveName, c.saveName);
    EXPECT_EQ(P().files.LoadName, "");
    ExpectClosed();
  }
}

// The same name is run three times: left at the question, overwritten, and cancelled.
TEST_F(FilesDialog, SavingOverAnExistingFileAsksFirst) {
  const std::string old = "old contents\r\n";
  WriteBytes("old.txt", old);
  Start(kSavePatternClick + Name("old.txt"));
  EXPECT_FALSE(Run());
  EXPECT_EQ(Row(14, 8), "File : old.txt is already existing!");
  EXPECT_EQ(CellOf(Screen(P()), 14, 8).colour, Colour::Red);
  EXPECT_EQ(Row(16, 20), "Another File         Overwrite!");
  EXPECT_EQ(FileBytes("old.txt"), old) << "nothing is written while it asks";

  Start(kSavePatternClick + Name("old.txt") + kOverwriteOnSaveClick);
  ASSERT_TRUE(Run());
  EXPECT_EQ(FileBytes("old.txt"), PatternBytes(SamplePicture(16)));
  EXPECT_EQ(P().files.SaveName, "old.txt");

  // The run before replaced the contents, so they are put back for the cancelled run.
  WriteBytes("old.txt", old);
  Start(kSavePatternClick + Name("old.txt") + kCancelClick);
  ASSERT_TRUE(Run());
  EXPECT_EQ(FileBytes("old.txt"), old);
  // A name is stored only once its save has gone through.
  EXPECT_EQ(P().files.SaveName, "");
  ExpectClosed();
}

// The first run stops right after the button to look at the restored name field, the second
// carries on to a finished save.
TEST_F(FilesDialog, AnotherFileEditsTheRejectedNameAgain) {
  WriteBytes("old.txt", "old\r\n");
  Start(kSavePatternClick + Name("old.txt") + kAnotherFileClick);
  EXPECT_FALSE(Run());
  // Cells keeps trailing blanks, which Row would cut. The 25 cells are the 12 of "File Name : ",
  // the 7 of the name and 6 that must be blank.
  EXPECT_EQ(Cells(12, 8, 25), "File Name : old.txt      ");
  // The name field begins at column 20, and 20 + 7 characters of "old.txt" gives 27.
  EXPECT_EQ(CursorPosition(Screen(P())).column, 27) << "the cursor after the name's end";
  EXPECT_EQ(Row(14), "") << "the question is removed";
  EXPECT_EQ(Row(16), "");
  EXPECT_EQ(DotAt(Screen(P()), 1, 148, 240), Colour::Black) << "and its buttons";

  // Three backspaces turn "old.txt" into "old.", and typing "pat" makes it "old.pat", a name not
  // yet taken.
  Start(kSavePatternClick + Name("old.txt") + kAnotherFileClick + "key backspace\nkey backspace\nkey backspace\n" + Name("pat"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(FileBytes("old.txt"), "old\r\n");
  EXPECT_EQ(FileBytes("old.pat"), PatternBytes(SamplePicture(16)));
  EXPECT_EQ(P().files.SaveName, "old.pat");
}

TEST_F(FilesDialog, EnterWithAnEmptyNameOrCancelDoesNothing) {
  // Enter on an empty name for a save and for a load, Cancel pressed while the name is being
  // edited, and Cancel in place of an action.
  const std::string scripts[] = {
      kSavePatternClick + std::string("key enter\n"),
      kLoadClick + std::string("key enter\n"),
      kSavePatternClick + Hold(540, 280),
      kCancelClick,
  };
  for (const std::string& script : scripts) {
    Start(script);
    // An offered name would make Enter accept it, so the field must start empty.
    P().files.SaveName = "";
    const double before = P().machine.clockSeconds;
    ASSERT_TRUE(Run()) << script;
    EXPECT_TRUE(DirectoryNames().empty()) << script;
    EXPECT_EQ(GridPicture(E(), 1, 16), SamplePicture(16));
    EXPECT_EQ(P().files.SaveName, "");
    EXPECT_EQ(P().files.LoadName, "");
    // Cancel chosen in place of an action takes at least a second on the program's own clock. For
    // the other scripts the check only says that the clock does not run backwards.
    EXPECT_GE(P().machine.clockSeconds - before, script == kCancelClick ? 1.0 : 0.0);
    ExpectClosed();
  }
}

// Size decides as well as presence: a file of no bytes gives a save nothing to protect and a load
// nothing to read.
TEST_F(FilesDialog, AnEmptyExistingFileCountsAsAbsent) {
  WriteBytes("empty.txt", "");
  Start(kSavePatternClick + Name("empty.txt"));
  ASSERT_TRUE(Run()) << "a save writes it without asking";
  EXPECT_EQ(FileBytes("empty.txt"), PatternBytes(SamplePicture(16)));
  // The save above filled the file, so it is emptied again.
  WriteBytes("empty.txt", "");
  Start(kLoadClick + Name("empty.txt"));
  EXPECT_FALSE(Run());
  EXPECT_EQ(Row(14, 8), "File : empty.txt is not existing!");
}

TEST_F(FilesDialog, LoadingAMissingFile) {
  std::vector<std::string> file(16, std::string(16, '-'));
  file[0] = std::string(16, '#');
  WriteBytes("there.txt", PatternBytes(file));
  Start(kLoadClick + Name("where.txt"));
  EXPECT_FALSE(Run());
  EXPECT_EQ(Row(14, 8), "File : where.txt is not existing!");
  EXPECT_EQ(Row(16, 20), "Another File");

  // Another File: the rejected name is edited into one that exists.
  std::string home;
  // "where.txt" has 9 characters and the cursor stands after the last one, so 9 steps left reach
  // the "w". Delete leaves "here.txt", and the inserted "t" makes "there.txt".
  for (int k = 0; k < 9; ++k) home += "key left\n";
  Start(kLoadClick + Name("where.txt") + kAnotherFileClick + home + "key delete\n" + Name("t"));
  // Start has just put the sample picture into grid 1; blanking it keeps the load from asking
  // about existing data.
  BlankGrid(E(), 1);
  ASSERT_TRUE(Run());
  EXPECT_EQ(P().files.LoadName, "there.txt");
  EXPECT_EQ(GridPicture(E(), 1, 16), file);

  Start(kLoadClick + Name("where.txt") + kCancelClick);
  ASSERT_TRUE(Run());
  EXPECT_EQ(P().files.LoadName, "");
  EXPECT_EQ(GridPicture(E(), 1, 16), SamplePicture(16));
}

TEST_F(FilesDialog, LoadAndMergeOverExistingCellsAskFirst) {
  std::vector<std::string> file(16, std::string(16, '-'));
  file[5] = std::string(16, '#');
  WriteBytes("f.txt", PatternBytes(file));
  // A merge adds the file's set cells to the grid's. The file sets the whole of row 5 and nothing
  // else, so only that row differs from the sample.
  std::vector<std::string> merged = SamplePicture(16);
  merged[5] = std::string(16, '#');

  Start(kLoadClick + Name("f.txt"));
  EXPECT_FALSE(Run());
  EXPECT_EQ(Row(14, 8), "Some data is existing on the map!");
  EXPECT_EQ(CellOf(Screen(P()), 14, 8).colour, Colour::Red);
  // A load needs one row for its question. A merge puts its own remark on row 14 and moves this
  // text to row 15.
  EXPECT_EQ(Row(15), "");
  EXPECT_EQ(Row(16, 20), " Overwrite!");

  Start(kMergeClick + Name("f.txt"));
  EXPECT_FALSE(Run());
  EXPECT_EQ(Row(14, 8), "Yes, I know you're merging a file. But just in case...");
  EXPECT_EQ(CellOf(Screen(P()), 14, 8).colour, Colour::Yellow);
  EXPECT_EQ(Row(15, 10), "Some data is existing on the map!");

  const struct {
    std::string action, answer;
    std::vector<std::string> result;
  } cases[] = {
      {kLoadClick, kOverwriteOnLoadClick, file},
      {kLoadClick, kCancelClick, SamplePicture(16)},
      {kMergeClick, kOverwriteOnLoadClick, merged},
      {kMergeClick, kCancelClick, SamplePicture(16)},
  };
  for (const auto& c : cases) {
    Start(c.action + Name("f.txt") + c.answer);
    ASSERT_TRUE(Run());
    EXPECT_EQ(GridPicture(E(), 1, 16), c.result);
    EXPECT_EQ(P().files.LoadName, c.answer == kCancelClick ? "" : "f.txt");
    // The middle of the first cell of row 5: 20 + 8 across and 20 + 5 * 16 + 8 = 108 down. The
    // column is the same for every case, and the picture expected decides the colour.
    EXPECT_EQ(DotAt(Screen(P()), 0, 20 + 8, 20 + 5 * 16 + 8), c.result[5][0] == '#' ? Colour::White : Colour::Black)
        << "the grid is painted on the editor's page as it now is";
    ExpectClosed();
  }
}

TEST_F(FilesDialog, MergeIntoAnEmptyGridAsksNothing) {
  WriteBytes("f.txt", PatternBytes(SamplePicture(16)));
  Start(kMergeClick + Name("f.txt"));
  // Grid 2 is blank; the sample picture in grid 1 does not bring up the question.
  ASSERT_TRUE(Run(2));
  EXPECT_EQ(GridPicture(E(), 2, 16), SamplePicture(16));
  // Grid 2 starts at dot 363 across, so this is the middle of its top left cell.
  EXPECT_EQ(DotAt(Screen(P()), 0, 363 + 8, 20 + 8), Colour::White);
}

TEST_F(FilesDialog, SaveXBitMapOffersTheIdentifierNext) {
  Start(kSaveXBitMapClick + Name("Glyph.XBM"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(SplitTextLines(FileBytes("Glyph.XBM"), 1)[0], "#define glyph_width 16");
  EXPECT_EQ(P().files.SaveName, "glyph");
  // Continue and not Start, because the stored name lives in the program. Enter alone accepts the
  // offered "glyph".
  Continue(kSavePatternClick + std::string("key enter\n"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(FileBytes("glyph"), PatternBytes(SamplePicture(16)));
}

TEST_F(FilesDialog, AFileThatIsNotAPatternIsRefusedWithAMessage) {
  WriteBytes("bad.txt", "not a pattern\r\n");
  // The header is well formed and the fault lies in the data: 0xfg is not a hexadecimal number.
  // The loader gets past the sizes before it refuses, so nothing may have been changed by then.
  WriteBytes("bad.xbm", "#define b_width 16\r\n#define b_height 16\r\nstatic char b_bits[] = {\r\n 0xfg };\r\n");
  std::vector<std::string> good(16, std::string(16, '-'));
  good[2] = std::string(16, '#');
  WriteBytes("good.txt", PatternBytes(good));
  for (const std::string name : {"bad.txt", "bad.xbm"}) {
    // Grid 2 is blank, so nothing asks about existing data first.
    Start(kLoadClick + Name(name));
    EXPECT_FALSE(Run(2)) << name;
    EXPECT_EQ(Row(14, 8), "File : " + name + " is not a pattern!");
    EXPECT_EQ(CellOf(Screen(P()), 14, 8).colour, Colour::Red);
    EXPECT_EQ(Row(16, 20), "Another File");
    EXPECT_EQ(Row(18, 65), "   Cancel");

    Start(kLoadClick + Name(name) + kCancelClick);
    ASSERT_TRUE(Run(2)) << name;
    ExpectClosed();
    EXPECT_EQ(P().files.LoadName, "") << "the refused name is not kept";
    // Grid 1 is checked too, since a load of another size would resample both grids.
    EXPECT_EQ(GridPicture(E(), 1, 16), SamplePicture(16));
    EXPECT_EQ(GridPicture(E(), 2, 16), std::vector<std::string>(16, std::string(16, '-')));
    EXPECT_EQ(E().MeshSize, 16);

    // Another File: the name is edited into one the loader takes.
    std::string erase;
    // One backspace for each character empties the field, whatever the length of the refused name.
    for (size_t k = 0; k < name.size(); ++k) erase += "key backspace\n";
    Start(kLoadClick + Name(name) + kAnotherFileClick + erase + Name("good.txt"));
    ASSERT_TRUE(Run(2)) << name;
    EXPECT_EQ(P().files.LoadName, "good.txt");
    EXPECT_EQ(GridPicture(E(), 2, 16), good);
  }
}

TEST_F(FilesDialog, ALoadOfAnotherSizeChangesTheMesh) {
  std::vector<std::string> file(32, std::string(32, '-'));
  // A single cell in the far corner shows a wrong size or offset at once.
  file[31][31] = '#';
  WriteBytes("big.txt", PatternBytes(file));
  Start(kLoadClick + Name("big.txt") + kOverwriteOnLoadClick);
  ASSERT_TRUE(Run(2));
  EXPECT_EQ(E().MeshSize, 32);
  EXPECT_EQ(GridPicture(E(), 2, 32), file);
  // Going from 16 to 32 doubles each cell: the old cell 1,1 now covers rows and columns 2 and 3.
  EXPECT_EQ(GridCell(E(), 1, 2, 2), '#') << "grid 1 resampled: cell 1,1 became a 2 x 2 block";
  EXPECT_EQ(DotAt(Screen(P()), 0, 298, 104), Colour::Yellow) << "the mesh mark of 32";
  // At mesh 32 a cell is 8 dots wide, so the last cell's middle is 363 + 248 + 4 = 615 across and
  // 20 + 248 + 4 = 272 down.
  EXPECT_EQ(DotAt(Screen(P()), 0, 363 + 31 * 8 + 4, 20 + 31 * 8 + 4), Colour::White) << "grid 2's cells painted";
  EXPECT_EQ(DotAt(Screen(P()), 0, 20 + 8 + 4, 20 + 8 + 4), Colour::White) << "and grid 1's";
  ExpectClosed();
}

// The presses at height 115 move the list on and the one at 25 moves it back. Three come before an
// action is chosen and two while the name is being edited, where the editor must handle them and
// then go on.
TEST_F(FilesDialog, ScrollingWhileChoosingAndWhileNaming) {
  for (int k = 100; k < 175; ++k) WriteBytes(std::string("f").append(std::to_string(k)).append(".txt"), "x");
  Start("click left 620 115\nclick left 620 115\nclick left 620 25\n" + kLoadClick + Hold(620, 115) +
        Hold(620, 115));
  EXPECT_FALSE(Run());
  EXPECT_EQ(P().files.FirstShown, 8);
  // Two steps on, one back and two on leave 3 rows passed. At five names a row that is 15 names,
  // so f100 to f114 are gone.
  EXPECT_EQ(Row(1, 1).substr(0, 8), "f115.txt");
  EXPECT_EQ(CursorPosition(Screen(P())).row, 12) << "the text cursor is back in the name field";
  EXPECT_EQ(CursorPosition(Screen(P())).column, 20);
}

TEST_F(FilesDialog, PickingANameFromTheListing) {
  std::vector<std::string> file(16, std::string(16, '-'));
  file[15] = std::string(16, '#');
  WriteBytes("a.txt", "x");
  WriteBytes("b_name_longer_than_its_field.txt", PatternBytes(file));
  WriteBytes("c.txt", "x");
  WriteBytes("d.txt", "x");
  WriteBytes("e.txt", PatternBytes(SamplePicture(16)));
  // Text cells are 8 dots wide, so 150 falls in column 19, inside the second field, which starts
  // at column 14.
  Start(kLoadClick + Hold(150, 5));
  EXPECT_FALSE(Run(2));
  EXPECT_EQ(Cells(12, 8, 48), "File Name : b_name_longer_than_its_field.txt    ");
  // The listing shortens a long name to its 12 characters, while the name field above holds the
  // full one. Picking must go by the name and not by the text shown.
  EXPECT_EQ(Row(1).substr(13, 12), "b_name_~.txt");

  // The fifth field's text picks the fifth name.
  Start(kLoadClick + Hold(430, 5) + "key enter\n");
  ASSERT_TRUE(Run(2));
  EXPECT_EQ(P().files.LoadName, "e.txt");
  EXPECT_EQ(GridPicture(E(), 2, 16), SamplePicture(16));

  Start(kLoadClick + Hold(150, 5) + "key enter\n");
  ASSERT_TRUE(Run(2));
  // Saving the shortened text as the name would not find this file, so a good load proves that the
  // full name was used.
  EXPECT_EQ(GridPicture(E(), 2, 16), file);
}

// One way for an action to fail, with the words expected after the name in the refusal.
struct FailureCase {
  const char* what;
  std::string action;
  const char* name;
  const char* message;
  // Set where the failure comes from permission bits, which do not stop a privileged user.
  bool unprivileged;
};

// Each case runs three times: left at the message, answered with Another File, and cancelled.
TEST_F(FilesDialog, FailuresAreReportedAndChangeNothing) {
  const std::string old = "old file\r\n";
  fs::create_directory("folder");
  fs::create_directory("locked");
  WriteBytes("locked/old.txt", old);
  WriteBytes("secret.txt", old);
  ::chmod("secret.txt", 0);
  ::chmod("locked", 0555);
  const FailureCase cases[] = {
      {"saving under a folder's name", kSavePatternClick, "folder", " cannot be written!", false},
      {"saving into a missing folder", kSaveXBitMapClick, "missing/new.xbm", " cannot be written!", false},
      {"loading a folder", kLoadClick, "folder", " cannot be read!", false},
      {"merging a file from a missing folder", kMergeClick, "missing/old.txt", " is not existing!", false},
      {"loading an unreadable file", kLoadClick, "secret.txt", " cannot be read!", true},
      {"saving a new file into a read-only folder", kSaveSpriteClick, "locked/new.sty", " cannot be written!", true},
  };
  for (const FailureCase& c : cases) {
    for (const std::string& answer : {std::string(), kAnotherFileClick, kCancelClick}) {
      // Made anew for each round, so only the round itself runs with the changed user.
      Unprivileged user;
      if (c.unprivileged && !user.active) continue;
      // The offered name is erased before the name is typed.
      std::string erase;
      // Enough for the longer of the two offered names, "loaded"; for "saved" the sixth one meets
      // an empty field.
      for (int k = 0; k < 6; ++k) erase += "key backspace\n";
      Start(c.action + erase + Name(c.name) + answer);
      // Known names that differ from those typed, so a failed action that stored its name would
      // show.
      P().files.SaveName = "saved";
      P().files.LoadName = "loaded";
      const bool closed = Run();
      // Of the three answers only Cancel closes the dialog; the message and the reopened name
      // field both leave it waiting.
      EXPECT_EQ(closed, answer == kCancelClick) << c.what;
      if (answer.empty()) {
        EXPECT_EQ(Row(14, 8), std::string("File : ") + c.name + c.message) << c.what;
        EXPECT_EQ(CellOf(Screen(P()), 14, 8).colour, Colour::Red) << c.what;
        EXPECT_EQ(Row(16, 20), "Another File") << c.what;
      } else if (answer == kAnotherFileClick) {
        // The 4 extra cells must be blank, which shows that nothing of a longer text is left
        // behind the name.
        EXPECT_EQ(Cells(12, 20, std::string(c.name).size() + 4), c.name + std::string(4, ' ')) << c.what;
        EXPECT_EQ(Row(14), "") << c.what;
      }
      EXPECT_EQ(GridPicture(E(), 1, 16), SamplePicture(16)) << c.what;
      EXPECT_EQ(E().MeshSize, 16) << c.what;
      EXPECT_EQ(P().files.SaveName, "saved") << c.what;
      EXPECT_EQ(P().files.LoadName, "loaded") << c.what;
    }
  }
  ::chmod("locked", 0755);
  EXPECT_TRUE(fs::is_directory("folder") && fs::is_empty("folder"));
  EXPECT_FALSE(fs::exists("missing"));
  // The failed save must not leave a partial or temporary file in the folder either.
  EXPECT_EQ(DirectoryNames("locked"), (std::vector<std::string>{"old.txt"}));
}

TEST_F(FilesDialog, ALongRefusalGoesOnAtAWordOnTheNextRow) {
  // At 72 dots to the inch a size of 1200 points is 1200 dots, which gives the 1200 x 1200 in the
  // refusal.
  WriteBytes("big.bdf", "STARTFONT 2.1\nSIZE 1200 72 72\nCHARS 0\nENDFONT\n");
  Start(kLoadClick + Name("big.bdf"));
  EXPECT_FALSE(Run());
  // "File : big.bdf: line 3: the font's glyphs are 1200 x 1200; fonts of 1 x 1 to 64 x 64 open"
  EXPECT_EQ(Row(14), std::string(7, ' ') + "File : big.bdf: line 3: the font's glyphs are 1200 x 1200; fonts of 1 x 1");
  // The text starts at column 8, which leaves 73 characters to the edge at column 80. The part up
  // to "1 x 1" is exactly 73 long, so the rest starts on this row without the blank between them.
  EXPECT_EQ(Row(15), std::string(7, ' ') + "to 64 x 64 open");
  EXPECT_EQ(CellOf(Screen(P()), 15, 8).colour, Colour::Red);
  EXPECT_EQ(Row(16, 20), "Another File");
  // Another File takes both rows away.
  Start(kLoadClick + Name("big.bdf") + kAnotherFileClick);
  EXPECT_FALSE(Run());
  EXPECT_EQ(Row(14), "");
  EXPECT_EQ(Row(15), "");
}

TEST(FilesDialogProgram, ARefusalLongerThanTwoRowsEndsAtAWord) {
  // 7 + 80 + 4 = 91 characters, more than a row holds even without the reason.
  const std::string name = "folder/" + std::string(80, 'n') + ".bdf";
  std::string reason = ":";
  for (int k = 0; k < 30; ++k) reason += " word" + std::to_string(k);
  auto s = StartedSession();
  // Calls the refusal directly, so the length of name and reason does not depend on a real file or
  // loader.
  RunUntilEnd([&] { RefuseFile(s->program, 1, name, reason); });
  // Row 14 must come to exactly 80 columns: 7 blanks, the 7 of "File : ", the 7 of "folder/", 56
  // letters and 3 dots.
  const std::string row14 = TextRow(s->program, 14), row15 = TextRow(s->program, 15);
  // The name cut where it stands, the reason on the next row up to a word.
  EXPECT_EQ(row14, std::string(7, ' ') + "File : " + std::string("folder/") + std::string(56, 'n') + "...");
  // The colon and blank that would join the reason to the name are dropped at the start of a row.
  EXPECT_EQ(row15.substr(0, 19), std::string(7, ' ') + "word0 word1 ");
  const std::string shown = row15.substr(0, row15.find_last_not_of(' ') + 1);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...") << shown;
  EXPECT_NE(shown[shown.size() - 4], ' ') << shown;
  // Takes off the 7 blanks in front and the 3 dots behind. Finding the remainder in the reason
  // with a blank after it proves that the cut fell at the end of a word.
  EXPECT_NE(reason.find(shown.substr(7, shown.size() - 10) + " "), std::string::npos) << shown;
  // Nothing may run on into row 16, where the dialog has its buttons.
  EXPECT_EQ(TextRow(s->program, 16), std::string(80, ' '));
}

TEST_F(FilesDialog, AFailedOverwriteKeepsTheOldFile) {
  const std::string old = "old file\r\n";
  fs::create_directory("locked");
  WriteBytes("locked/old.txt", old);
  ::chmod("locked", 0555);
  {
    // The block ends the time as the other user before the folder's mode is set back and its
    // contents are checked.
    Unprivileged user;
    if (!user.active) GTEST_SKIP() << "cannot drop privileges";
    Start(kSavePatternClick + Name("locked/old.txt") + kOverwriteOnSaveClick);
    EXPECT_FALSE(Run());
    EXPECT_EQ(Row(14, 8), "File : locked/old.txt cannot be written!");
    EXPECT_EQ(Row(16, 20), "Another File") << "the overwrite question is gone";
    // A dot of the Overwrite button, which must go along with its text.
    EXPECT_EQ(DotAt(Screen(P()), 1, 410, 240), Colour::Black);
    Start(kSavePatternClick + Name("locked/old.txt") + kOverwriteOnSaveClick + kCancelClick);
    EXPECT_TRUE(Run());
    EXPECT_EQ(P().files.SaveName, "");
  }
  ::chmod("locked", 0755);
  EXPECT_EQ(FileBytes("locked/old.txt"), old);
  EXPECT_EQ(DirectoryNames("locked"), (std::vector<std::string>{"old.txt"}));
}

// Runs the whole program instead of the dialog alone, so each FILE button has to hand its own grid
// to the dialog.
TEST(FilesDialogProgram, FileButtonOpensTheDialogForItsGrid) {
  ScratchDir dir;
  std::string erase;
  // One for each character of "one.txt", the name kept from the first save.
  for (int k = 0; k < 7; ++k) erase += "key backspace\n";
  // A cell set in grid 1, saved from the left FILE; the blank grid 2 saved
  // from the right one, the name offered (the first one) erased first.
  auto s = Session("click left 100 60\n" + kFileLeftClick + kSavePatternClick + "type one.txt\nkey enter\n" +
                   "click left 580 310\n" + kSaveSpriteClick + erase + "type two.sty\nkey enter\n");
  EXPECT_EQ(RunScript(*s), 0);
  std::vector<std::string> one(16, std::string(16, '-'));
  // The click at 100,60 gives column (100 - 20) / 16 = 5 and row (60 - 20) / 16 = 2.
  one[2][5] = '#';
  EXPECT_EQ(FileBytes("one.txt"), JoinTextLines(one));
  std::vector<std::string> two = SplitTextLines(FileBytes("two.sty"), 64);
  // The sprite file has 4 lines besides the 16 rows of the grid.
  ASSERT_EQ(two.size(), 20u);
  EXPECT_EQ(two[5], ":................ |") << "grid 2 is blank";
  EXPECT_EQ(s->program.files.SaveName, "two.sty");
}

TEST(FilesDialogProgram, AButtonHeldDownActsOnlyOnce) {
  ScratchDir dir;
  std::vector<std::string> file(16, std::string(16, '-'));
  file[0] = std::string(16, '#');
  WriteBytes("f.txt", JoinTextLines(file));
  // The wait of 3 keeps the button down after the press has been acted on, so the next screen
  // finds it still held.
  const std::string held = "press left\nwait 3\nrelease left\n";
  // "FILE" lies on "4 sprite.sty" of the dialog, and " Overwrite! " on grid 1.
  auto s = Session("click left 100 60\nmove 50 310\n" + held + kLoadClick + "type f.txt\nkey enter\nmove 180 245\n" + held);
  EXPECT_EQ(RunScript(*s), 0);
  // A press carried over into the editor would change the cell at column (180 - 20) / 16 = 10, row
  // (245 - 20) / 16 = 14, which is blank in the file.
  EXPECT_EQ(GridPicture(s->program.editor, 1, 16), file);
  EXPECT_EQ(s->program.files.LoadName, "f.txt");
  // A press on FILE carried over into the dialog would choose the sprite save, and the name typed
  // next would go to the wrong action.
  EXPECT_EQ(DirectoryNames(), (std::vector<std::string>{"f.txt"}));
}

