// The file-name editor: keys, cursor placement, Enter and Cancel.
#include "files/name_editor.h"
#include "files_test_support.h"

namespace {

// Runs the file-name editor on scripted keys and clicks, then checks the name it returns and what
// it leaves on the screen. Edit places the text cursor, which fixes where the name field starts,
// and runs the editor until it returns or the script ends; the -1 it expects stands for a return.
// A script therefore has to finish the editing itself, with Enter, Escape or a click on a button.
// Cursor positions are rows and columns counted from 1.
struct EditCase {
  const char* what;
  std::string start;  // the name handed in
  int column;         // origin of the field in row 12
  std::string keys;   // script lines
  std::string name;   // the name returned
  TextPosition cursor;  // where the cursor stood when Enter came
};

// Runs EditFileName from row 12 at the column on the script; the name it
// returns.
std::string Edit(HeadlessSession& s, std::string name, int column) {
  // The editor takes the current cursor position as the origin of its field, so this has to come
  // before the call.
  MoveTextCursor(Screen(s.program), 12, column);
  // The lambda edits the local copy of the name by reference, and that copy is what is returned.
  EXPECT_EQ(RunUntilEnd([&] { EditFileName(s.program, name); }), -1) << "the editor returned";
  return name;
}

const std::string kSun = "\xE6\x97\xA5";  // a two-cell character

}  // namespace

TEST(FilesNameEditor, KeysEditTheNameAndMoveTheCursor) {
  // The expected column is the origin plus the cells before the cursor: a, a two-cell character
  // and b make 20 + 4 = 24, and going left over b and the wide one gives 21. The blanks trimmed
  // from the start name include the full-width one. After Escape the cursor stays at 20 + 8 + 2 =
  // 30, so the c behind it was not taken. From column 75, abcde ends at 79 and the wide character
  // moves to row 13, while after abcd it fills 79 and 80 and only the cursor moves on.
  const EditCase cases[] = {
      {"typing", "", 20, "type abc\n", "abc", {12, 23}},
      {"left", "", 20, "type abc\nkey left\nkey left\n", "abc", {12, 21}},
      {"left stops at the first position", "", 20, "type abc\nkey left\nkey left\nkey left\nkey left\n", "abc", {12, 20}},
      {"backspace at the first position", "", 20, "type abc\nkey left\nkey left\nkey left\nkey backspace\n", "abc",
       {12, 20}},
      {"delete after the last character", "", 20, "type abc\nkey delete\n", "abc", {12, 23}},
      {"right after the last character", "", 20, "type abc\nkey right\n", "abc", {12, 23}},
      {"right", "", 20, "type abc\nkey left\nkey left\nkey right\n", "abc", {12, 22}},
      {"delete at the cursor", "", 20, "type abc\nkey left\nkey left\nkey delete\n", "ac", {12, 21}},
      {"backspace before the cursor", "", 20, "type abc\nkey left\nkey backspace\n", "ac", {12, 21}},
      {"insert at the cursor", "", 20, "type ac\nkey left\ntype b\n", "abc", {12, 22}},
      {"a full-width character takes two cells", "", 20, "type a" + kSun + "b\n", "a" + kSun + "b", {12, 24}},
      {"left over it moves two cells", "", 20, "type a" + kSun + "b\nkey left\nkey left\n", "a" + kSun + "b", {12, 21}},
      {"backspace removes it whole", "", 20, "type a" + kSun + "b\nkey left\nkey backspace\n", "ab", {12, 21}},
      {"delete removes it whole", "", 20, "type a" + kSun + "b\nkey left\nkey left\nkey delete\n", "ab", {12, 21}},
      {"the start name, cursor after it", "name.txt", 20, "", "name.txt", {12, 28}},
      {"trailing blanks of the start name go", "name  \xE3\x80\x80 ", 20, "", "name", {12, 24}},
      {"other control keys change nothing", "", 20, "type ab\ntype \t\x01\n", "ab", {12, 22}},
      {"home goes to the first position", "", 20, "type abc\nkey home\ntype x\n", "xabc", {12, 21}},
      {"end goes after the last character", "", 20, "type abc\nkey home\nkey end\ntype x\n", "abcx", {12, 24}},
      {"ctrl+u clears the name", "name.txt", 20, "key left\nkey ctrl+u\ntype b\n", "b", {12, 21}},
      {"escape cancels", "name.txt", 20, "type ab\nkey escape\ntype c\n", "", {12, 30}},
      {"a two-cell character that would start in column 80 starts the next row", "", 75,
       "type abcde" + kSun + "\n", "abcde" + kSun, {13, 3}},
      {"the cursor on it stands on the next row", "", 75, "type abcde" + kSun + "\nkey left\n", "abcde" + kSun, {13, 1}},
      {"one that fits ends the row", "", 75, "type abcd" + kSun + "\n", "abcd" + kSun, {13, 1}},
      {"before it the cursor stays in the row", "", 75, "type abcd" + kSun + "\nkey left\n", "abcd" + kSun, {12, 79}},
  };
  for (const EditCase& c : cases) {
    // Enter is added to every script. In the Escape case the editor has returned before reaching
    // it.
    auto s = StartedSession(c.keys + "key enter\n");
    EXPECT_EQ(Edit(*s, c.start, c.column), c.name) << c.what;
    // The editor leaves the cursor where it last stood, so its place can be read after the return.
    TextPosition at = CursorPosition(Screen(s->program));
    EXPECT_EQ(at.row, c.cursor.row) << c.what;
    EXPECT_EQ(at.column, c.cursor.column) << c.what;
    EXPECT_FALSE(Screen(s->program).cursorShown) << c.what;
  }
}

TEST(FilesNameEditor, RedisplayBlanksWhatTheLongerNameShowed) {
  auto s = StartedSession("type abcdef\nkey backspace\nkey backspace\nkey backspace\nkey enter\n");
  // The X marks fill columns 20 to 39 and show how far the redisplay blanks.
  PrintAt(Screen(s->program), 12, 20, "XXXXXXXXXXXXXXXXXXXX");
  EXPECT_EQ(Edit(*s, "", 20), "abc");
  // The name and seven blanks cover ten cells, enough for the six that abcdef took. The marks from
  // column 30 on must survive.
  EXPECT_EQ(TextRow(s->program, 12).substr(19, 20), "abc" + std::string(7, ' ') + std::string(10, 'X'));
}

TEST(FilesNameEditor, EnterAndCancelButtons) {
  // One poll with the button down: the editor reads key and pointer in turn.
  const struct {
    const char* what;
    std::string click;
    std::string name;
    int markX, markY;
  } cases[] = {
      {"Enter confirms the name", "move 540 180\npress left\nwait 1\nrelease left\n", "abc", 510, 180},
      {"Cancel empties it", "move 540 280\npress left\nwait 1\nrelease left\n", "", 510, 276},
  };
  for (const auto& c : cases) {
    // No Enter is added here: the click alone has to end the editing.
    auto s = StartedSession("type abc\n" + c.click);
    Display& d = Screen(s->program);
    SetDisplayPages(d, 1, 1);
    ClearScreen(d, ClearMode::ViewportAndText);
    // Column 65 starts at x 512 and row 12 at y 176, row 18 at y 272, so the clicks at (540, 180)
    // and (540, 280) fall inside the buttons.
    DrawButton(s->program, 12, 65, "   Enter    ", Colour::Cyan);
    DrawButton(s->program, 18, 65, "   Cancel   ", Colour::Cyan);
    // This is the clock of the session's machine, so the lit second is measured in its time.
    const double before = s->program.machine.clockSeconds;
    EXPECT_EQ(Edit(*s, "", 20), c.name) << c.what;
    EXPECT_EQ(s->program.machine.clockSeconds - before, 1.0) << c.what << ": the button is lit for a second";
    // The dot at x 510 is just left of the button's text and must be black again, while 508 still
    // has the cyan of the button.
    EXPECT_EQ(DotAt(d, 1, c.markX, c.markY), Colour::Black) << c.what << ": and its light is put out";
    EXPECT_EQ(DotAt(d, 1, 508, c.markY), Colour::Cyan) << c.what;
  }
}
