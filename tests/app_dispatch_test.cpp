// Every click region of the editor, its dialogs and the game, tested whole:
// each shift mark moves its grid's pattern its own way, and every region acts
// at each of its inside corners and not one dot outside any of its edges.
// The rectangles and directions below are written from the screen layout,
// not taken from the program's tables.
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/characters_page.h"
#include "app/editor_help.h"
#include "app/editor_loop.h"
#include "editor/editor_screen.h"
#include "editor/pattern_store.h"
#include "files/file_dialog.h"
#include "files/name_editor.h"
#include "fonts/font_document.h"
#include "fonts/font_writer.h"
#include "game/game_help.h"
#include "game_test_support.h"
#include "ops/thickness.h"
#include "test_support.h"

namespace {

// An inclusive rectangle as the layout gives it: x range, then y range.
struct Box {
  int x1, x2, y1, y2;
};

struct Spot {
  int x, y;
};

std::array<Spot, 4> InsideCorners(const Box& b) {
  return {{{b.x1, b.y1}, {b.x2, b.y1}, {b.x1, b.y2}, {b.x2, b.y2}}};
}

// One dot beyond the left, right, top and bottom edge, at the middle.
std::array<Spot, 4> JustOutside(const Box& b) {
  const int mx = (b.x1 + b.x2) / 2, my = (b.y1 + b.y2) / 2;
  return {{{b.x1 - 1, my}, {b.x2 + 1, my}, {mx, b.y1 - 1}, {mx, b.y2 + 1}}};
}

std::string At(const Spot& s) { return std::to_string(s.x) + " " + std::to_string(s.y); }

std::string Where(const char* what, const Spot& s) { return std::string(what) + " at (" + At(s) + ")"; }

// ---- Shift marks --------------------------------------------------------------

struct ShiftCase {
  const char* where;
  int grid;
  Box mark;
  int dx, dy;  // a mark left of its grid moves left, one above moves up
};

// Round each grid: the corners, the middles of the sides.
const ShiftCase kShiftCases[] = {
    {"grid 1 top left", 1, {12, 17, 12, 17}, -1, -1},
    {"grid 1 left", 1, {12, 17, 138, 157}, -1, 0},
    {"grid 1 bottom left", 1, {12, 17, 278, 283}, -1, 1},
    {"grid 1 top", 1, {138, 157, 12, 17}, 0, -1},
    {"grid 1 bottom", 1, {138, 157, 278, 283}, 0, 1},
    {"grid 1 top right", 1, {278, 283, 12, 17}, 1, -1},
    {"grid 1 right", 1, {278, 283, 138, 157}, 1, 0},
    {"grid 1 bottom right", 1, {278, 283, 278, 283}, 1, 1},
    {"grid 2 top left", 2, {355, 360, 12, 17}, -1, -1},
    {"grid 2 left", 2, {355, 360, 138, 157}, -1, 0},
    {"grid 2 bottom left", 2, {355, 360, 278, 283}, -1, 1},
    {"grid 2 top", 2, {481, 500, 12, 17}, 0, -1},
    {"grid 2 bottom", 2, {481, 500, 278, 283}, 0, 1},
    {"grid 2 top right", 2, {621, 626, 12, 17}, 1, -1},
    {"grid 2 right", 2, {621, 626, 138, 157}, 1, 0},
    {"grid 2 bottom right", 2, {621, 626, 278, 283}, 1, 1},
};

// The set cells of a grid's visible 16 x 16 square, as (row, column).
std::vector<std::pair<int, int>> SetCells(const EditorState& e, int grid) {
  std::vector<std::pair<int, int>> cells;
  for (int r = 1; r <= 16; ++r)
    for (int c = 1; c <= 16; ++c)
      if (GridCell(e, grid, r, c) == '#') cells.emplace_back(r, c);
  return cells;
}

TEST(ShiftMarkTest, EachMarkMovesItsGridItsOwnWay) {
  for (const ShiftCase& c : kShiftCases) {
    SCOPED_TRACE(c.where);
    const Spot middle{(c.mark.x1 + c.mark.x2) / 2, (c.mark.y1 + c.mark.y2) / 2};
    auto s = StartedSession("click right " + At(middle) + "\n");
    EditorState& e = s->program.editor;
    for (int g = 1; g <= 2; ++g) GridCell(e, g, 8, 8) = '#';
    EXPECT_EQ(RunUntilEnd([&] { RunEditor(s->program); }), 0);
    const std::vector<std::pair<int, int>> moved = {{8 + c.dy, 8 + c.dx}}, still = {{8, 8}};
    EXPECT_EQ(SetCells(e, c.grid), moved);
    EXPECT_EQ(SetCells(e, 3 - c.grid), still) << "the other grid stays";
    EXPECT_EQ(DotAt(s->program.machine.display, 0, GridOrigin(c.grid) + 16 * (7 + c.dx) + 8, 20 + 16 * (7 + c.dy) + 8), Colour::White)
        << "the moved cell is drawn";
  }
}

// ---- The two click tables of the editor ---------------------------------------

struct TableRow {
  const char* what;
  Box box;
  bool repeats;  // acts again on every pass while the button is held
};

const TableRow kLeftRows[] = {
    {"grid 1", {20, 275, 20, 275}, true},        {"grid 2", {363, 618, 20, 275}, true},
    {"FILE left", {38, 73, 304, 319}, false},    {"FILE right", {566, 601, 304, 319}, false},
    {"Shrink", {36, 89, 336, 351}, false},       {"Mirror", {116, 169, 336, 351}, false},
    {"Copy", {196, 249, 336, 351}, false},       {"SprImp", {388, 441, 336, 351}, false},
    {"UpDown", {468, 521, 336, 351}, false},     {"Revers", {548, 601, 336, 351}, false},
    {"ROTATE left", {84, 137, 304, 319}, false}, {"ROTATE right", {500, 553, 304, 319}, false},
    {"%", {260, 273, 336, 351}, false},          {"?", {364, 377, 336, 351}, false},
    {"title", {152, 215, 368, 383}, false},
    {"Save (font open)", {36, 89, 368, 383}, false},  {"Characters (font open)", {516, 601, 368, 383}, false},
};

const TableRow kRightRows[] = {
    {"grid 1", {20, 275, 20, 275}, true},
    {"grid 2", {363, 618, 20, 275}, true},
    {"Mesh", {300, 337, 32, 47}, false},
    {"mark 1 top left", {12, 17, 12, 17}, false},
    {"mark 1 left", {12, 17, 138, 157}, false},
    {"mark 1 bottom left", {12, 17, 278, 283}, false},
    {"mark 1 top", {138, 157, 12, 17}, false},
    {"mark 1 bottom", {138, 157, 278, 283}, false},
    {"mark 1 top right", {278, 283, 12, 17}, false},
    {"mark 1 right", {278, 283, 138, 157}, false},
    {"mark 1 bottom right", {278, 283, 278, 283}, false},
    {"mark 2 top left", {355, 360, 12, 17}, false},
    {"mark 2 left", {355, 360, 138, 157}, false},
    {"mark 2 bottom left", {355, 360, 278, 283}, false},
    {"mark 2 top", {481, 500, 12, 17}, false},
    {"mark 2 bottom", {481, 500, 278, 283}, false},
    {"mark 2 top right", {621, 626, 12, 17}, false},
    {"mark 2 right", {621, 626, 138, 157}, false},
    {"mark 2 bottom right", {621, 626, 278, 283}, false},
    {"IMAGES", {292, 345, 176, 191}, false},
    {"CLEAR left", {220, 265, 304, 319}, false},
    {"CLEAR right", {372, 417, 304, 319}, false},
    {"QUIT", {292, 345, 336, 351}, false},
    {"date", {424, 487, 368, 383}, false},
};

// Stand-ins for the table's actions: each leaves its row number (from 1).
template <size_t... K>
constexpr std::array<void (*)(Program&), sizeof...(K)> Recorders(std::index_sequence<K...>) {
  return {{+[](Program& p) { p.editor.TargetMesh = static_cast<int16_t>(K + 1); }...}};
}

// The row of the table whose action the dispatch runs for a click at s, 0
// for none: the table's regions with recording actions.
template <size_t N>
int RowDispatched(const HitRegion (&table)[N], const Spot& s) {
  static constexpr auto recorders = Recorders(std::make_index_sequence<N>{});
  HitRegion probe[N];
  for (size_t k = 0; k < N; ++k) probe[k] = {table[k].area, recorders[k], true};
  Program p;
  p.editor.PointerX = static_cast<int16_t>(s.x);
  p.editor.PointerY = static_cast<int16_t>(s.y);
  Dispatch(p, probe);
  return p.editor.TargetMesh;
}

template <size_t N, size_t M>
void CheckTable(const HitRegion (&table)[N], const TableRow (&rows)[M]) {
  static_assert(N == M, "one expected row per region");
  for (size_t k = 0; k < M; ++k) {
    const TableRow& row = rows[k];
    const int number = static_cast<int>(k) + 1;
    for (const Spot& s : InsideCorners(row.box)) EXPECT_EQ(RowDispatched(table, s), number) << Where(row.what, s);
    for (const Spot& s : JustOutside(row.box)) EXPECT_NE(RowDispatched(table, s), number) << Where(row.what, s);
    EXPECT_EQ(table[k].repeatsWhileHeld, row.repeats) << row.what;
  }
}

TEST(DispatchTableTest, LeftButtonRegions) { CheckTable(kLeftButtonTable, kLeftRows); }
TEST(DispatchTableTest, RightButtonRegions) { CheckTable(kRightButtonTable, kRightRows); }

// The Characters page: 16 x 8 cells of 34 dots every 36 dots from (52, 34),
// "Back" on text row 24 from column 70, "Code :"'s entry there from column
// 36; the record's entries on rows 21 ("Reading :" from column 12, "Same
// as :" from 61) and 22 ("About :" from 12).
const Box kCharacterTable{52, 625, 34, 319};
const TableRow kCharactersLeftRows[] = {
    {"the table", kCharacterTable, false},           {"Back", {548, 601, 368, 383}, false},
    {"Similar", {404, 481, 368, 383}, false},
    {"Code :", {276, 361, 368, 383}, false},          {"Reading :", {84, 377, 320, 335}, false},
    {"Same as :", {476, 609, 320, 335}, false},       {"About :", {84, 609, 336, 351}, false},
};
const TableRow kCharactersRightRows[] = {{"the table", kCharacterTable, false}};

TEST(DispatchTableTest, CharactersPageRegions) {
  CheckTable(kCharactersLeftTable, kCharactersLeftRows);
  CheckTable(kCharactersRightTable, kCharactersRightRows);
}

// ---- The confirmation ---------------------------------------------------------

// ConfirmDialog's answer to a right click at s: 1, 0, or -1 when it goes on
// asking.
int ConfirmAnswerTo(const Spot& s) {
  auto session = StartedSession("click right " + At(s) + "\n");
  int answer = -1;
  RunUntilEnd([&] { answer = ConfirmDialog(session->program); });
  return answer;
}

TEST(DialogRegionTest, DoItAndCancel) {
  const struct {
    const char* what;
    Box box;
    int answer;
  } buttons[] = {{"Do it!", {292, 345, 256, 271}, 1}, {"Cancel", {292, 345, 272, 287}, 0}};
  for (const auto& b : buttons) {
    for (const Spot& s : InsideCorners(b.box)) EXPECT_EQ(ConfirmAnswerTo(s), b.answer) << Where(b.what, s);
    for (const Spot& s : JustOutside(b.box)) EXPECT_NE(ConfirmAnswerTo(s), b.answer) << Where(b.what, s);
  }
}

// ---- The help pages' OK -------------------------------------------------------

// True when the help page closed on a left click at s.
bool HelpClosedBy(void (*help)(Program&), const Spot& s) {
  auto session = StartedSession("click left " + At(s) + "\n");
  return RunUntilEnd([&] { help(session->program); }) == -1;
}

TEST(DialogRegionTest, HelpOk) {
  const Box ok{596, 617, 342, 367};  // reaches 10 dots above the box
  const struct {
    const char* what;
    void (*help)(Program&);
  } pages[] = {{"editor help", ShowEditorHelp}, {"game help", ShowGameHelp}};
  for (const auto& page : pages) {
    for (const Spot& s : InsideCorners(ok)) EXPECT_TRUE(HelpClosedBy(page.help, s)) << Where(page.what, s);
    for (const Spot& s : JustOutside(ok)) EXPECT_FALSE(HelpClosedBy(page.help, s)) << Where(page.what, s);
  }
}

// ---- The thickness dialog -----------------------------------------------------

struct ThicknessClick {
  float thickness;  // after the click, from 50
  bool closed;
};

ThicknessClick ThicknessAfter(const Spot& s) {
  auto session = StartedSession("click left " + At(s) + "\n");
  session->program.editor.Thickness = 50.0f;
  const bool closed = RunUntilEnd([&] { ThicknessDialog(session->program); }) == -1;
  return {session->program.editor.Thickness, closed};
}

TEST(DialogRegionTest, ThicknessArrowsAndOk) {
  const Box decrease{160, 179, 240, 255}, increase{190, 209, 240, 255}, ok{428, 465, 240, 255};
  for (const Spot& s : InsideCorners(decrease)) EXPECT_EQ(ThicknessAfter(s).thickness, 48.0f) << Where("decrease", s);
  for (const Spot& s : JustOutside(decrease)) EXPECT_NE(ThicknessAfter(s).thickness, 48.0f) << Where("decrease", s);
  for (const Spot& s : InsideCorners(increase)) EXPECT_EQ(ThicknessAfter(s).thickness, 52.0f) << Where("increase", s);
  for (const Spot& s : JustOutside(increase)) EXPECT_NE(ThicknessAfter(s).thickness, 52.0f) << Where("increase", s);
  for (const Spot& s : InsideCorners(ok)) EXPECT_TRUE(ThicknessAfter(s).closed) << Where("OK", s);
  for (const Spot& s : JustOutside(ok)) EXPECT_FALSE(ThicknessAfter(s).closed) << Where("OK", s);
}

// ---- The Characters page ------------------------------------------------------

// The page after the clicks, on a font whose glyph of E000 + 16 r + c has
// the one dot (r, c): the code points put into grid 1 and grid 2 (0 for
// none), whether the page was left, and the range of the page shown.
struct PageAfter {
  char32_t grid1 = 0, grid2 = 0;
  bool left = false;
  std::string range;
};

PageAfter CharactersPageAfter(const std::string& clicks) {
  ScratchDir dir;
  PatternFont font;
  font.family = "Cells";
  for (int k = 0; k < 128; ++k) {
    PatternGlyph g{0xE000 + static_cast<char32_t>(k), BlankDots(16)};
    SetDot(g.dots, k / 16, k % 16);
    font.glyphs.push_back(g);
  }
  std::ofstream("cells.bdf", std::ios::binary) << BdfText(font);
  auto session = StartedSession(clicks);
  Program& p = session->program;
  std::string error;
  EXPECT_TRUE(OpenFontLeavingPage(*session, "cells.bdf", error)) << error;
  PageAfter after;
  after.left = RunUntilEnd([&] { ShowCharactersPage(p); }) == -1;
  if (p.font.picked) after.grid1 = p.font.code;
  for (int r = 1; r <= 16; ++r)
    for (int c = 1; c <= 16; ++c)
      if (GridCell(p.editor, 2, r, c) == '#') after.grid2 = 0xE000 + static_cast<char32_t>(16 * (r - 1) + c - 1);
  const std::string lines = TextLayerLines(p.machine.display);
  after.range = lines.substr(23 * 81 + 9, 14);
  return after;
}

TEST(DialogRegionTest, CharacterCellsPickTheirOwnCodePoint) {
  const struct {
    const char* what;
    int column, row;
  } cells[] = {{"first", 0, 0}, {"last of the first row", 15, 0}, {"first of the last row", 0, 7},
               {"last", 15, 7}, {"middle", 6, 3}};
  for (const auto& c : cells) {
    const Box cell{52 + 36 * c.column, 52 + 36 * c.column + 33, 34 + 36 * c.row, 34 + 36 * c.row + 33};
    const char32_t code = 0xE000 + static_cast<char32_t>(16 * c.row + c.column);
    for (const Spot& s : InsideCorners(cell)) {
      EXPECT_EQ(CharactersPageAfter("click left " + At(s) + "\n").grid1, code) << Where(c.what, s);
      EXPECT_EQ(CharactersPageAfter("click right " + At(s) + "\n").grid2, code) << Where(c.what, s);
    }
  }
  for (const Spot& s : JustOutside(kCharacterTable)) EXPECT_FALSE(CharactersPageAfter("click left " + At(s) + "\n").left) << Where("table", s);
}

TEST(DialogRegionTest, CharactersPageArrows) {
  const Box previous{16, 36, 365, 385}, next{44, 64, 365, 385};
  const std::string nextOnce = "click left 54 375\n";
  for (const Spot& s : InsideCorners(next))
    EXPECT_EQ(CharactersPageAfter("click left " + At(s) + "\n").range, "U+E080..U+E0FF") << Where("next", s);
  for (const Spot& s : JustOutside(next))
    EXPECT_EQ(CharactersPageAfter("click left " + At(s) + "\n").range, "U+E000..U+E07F") << Where("next", s);
  for (const Spot& s : InsideCorners(previous))
    EXPECT_EQ(CharactersPageAfter(nextOnce + "click left " + At(s) + "\n").range, "U+E000..U+E07F") << Where("previous", s);
  for (const Spot& s : JustOutside(previous))
    EXPECT_EQ(CharactersPageAfter(nextOnce + "click left " + At(s) + "\n").range, "U+E080..U+E0FF") << Where("previous", s);
}

// ---- The file dialog ----------------------------------------------------------

struct ActionCase {
  const char* what;
  Box box;
  Spot mark;  // filled with colour 6 when the action is chosen
};

// The dialog of grid 1 after a left click at s, on page 1.
std::unique_ptr<HeadlessSession> DialogAfter(const Spot& s, int& status) {
  auto session = StartedSession("click left " + At(s) + "\n");
  status = RunUntilEnd([&] { FileDialog(session->program, 1); });
  return session;
}

TEST(DialogRegionTest, FileDialogActions) {
  ScratchDir dir;
  const ActionCase actions[] = {
      {"Save Pattern", {28, 129, 272, 287}, {30, 276}}, {"Save XBitMap", {148, 249, 272, 287}, {150, 276}},
      {"4 sprite.sty", {28, 129, 304, 319}, {30, 308}}, {"Load Pat/Map", {268, 369, 272, 287}, {270, 276}},
      {"Merge Pt/Map", {388, 489, 272, 287}, {390, 276}},
  };
  int status = 0;
  for (const ActionCase& a : actions) {
    for (const Spot& s : InsideCorners(a.box)) {
      auto session = DialogAfter(s, status);
      EXPECT_EQ(DotAt(session->program.machine.display, 1, a.mark.x, a.mark.y), Colour::Yellow) << Where(a.what, s);
    }
    for (const Spot& s : JustOutside(a.box)) {
      auto session = DialogAfter(s, status);
      EXPECT_EQ(DotAt(session->program.machine.display, 1, a.mark.x, a.mark.y), Colour::Black) << Where(a.what, s);
    }
  }
  const Box cancel{508, 609, 272, 287};
  for (const Spot& s : InsideCorners(cancel)) {
    DialogAfter(s, status);
    EXPECT_EQ(status, -1) << Where("Cancel closes", s);
  }
  for (const Spot& s : JustOutside(cancel)) {
    DialogAfter(s, status);
    EXPECT_EQ(status, 0) << Where("Cancel", s);
  }
}

// Saving over an existing file asks; the three answers.
TEST(DialogRegionTest, OverwriteQuestion) {
  ScratchDir dir;
  const Box another{148, 249, 240, 255}, overwrite{308, 409, 240, 255}, cancel{508, 609, 272, 287};
  struct Answer {
    bool retried, written, closed;
  };
  auto answer = [](const Spot& s) {
    std::ofstream("old.txt") << "old";
    auto session = StartedSession("click left 60 280\ntype old.txt\nkey enter\nclick left " + At(s) + "\n");
    GridCell(session->program.editor, 1, 1, 1) = '#';
    const bool closed = RunUntilEnd([&] { FileDialog(session->program, 1); }) == -1;
    const bool asking = TextLayerLines(session->program.machine.display).find("already existing") != std::string::npos;
    return Answer{!closed && !asking, FileBytes("old.txt") != "old", closed};
  };
  for (const Spot& s : InsideCorners(another)) EXPECT_TRUE(answer(s).retried) << Where("Another File", s);
  for (const Spot& s : JustOutside(another)) EXPECT_FALSE(answer(s).retried) << Where("Another File", s);
  for (const Spot& s : InsideCorners(overwrite)) EXPECT_TRUE(answer(s).written) << Where("Overwrite!", s);
  for (const Spot& s : JustOutside(overwrite)) EXPECT_FALSE(answer(s).written) << Where("Overwrite!", s);
  for (const Spot& s : InsideCorners(cancel)) EXPECT_TRUE(answer(s).closed && !answer(s).written) << Where("Cancel", s);
  for (const Spot& s : JustOutside(cancel)) EXPECT_FALSE(answer(s).closed) << Where("Cancel", s);
}

// The name editor's answer to a left click at s: the name it returns, or
// "(open)" when it goes on editing.
std::string NameAfter(const Spot& s) {
  auto session = StartedSession("click left " + At(s) + "\n");
  std::string name = "abc";
  MoveTextCursor(Screen(session->program), 12, 20);
  return RunUntilEnd([&] { EditFileName(session->program, name); }) == -1 ? name : "(open)";
}

TEST(DialogRegionTest, NameEditorEnterAndCancel) {
  ScratchDir dir;
  const Box enter{508, 609, 176, 191}, cancel{508, 609, 272, 287};
  for (const Spot& s : InsideCorners(enter)) EXPECT_EQ(NameAfter(s), "abc") << Where("Enter", s);
  for (const Spot& s : JustOutside(enter)) EXPECT_EQ(NameAfter(s), "(open)") << Where("Enter", s);
  for (const Spot& s : InsideCorners(cancel)) EXPECT_EQ(NameAfter(s), "") << Where("Cancel", s);
  for (const Spot& s : JustOutside(cancel)) EXPECT_EQ(NameAfter(s), "(open)") << Where("Cancel", s);
}

// Files f000.txt, f001.txt, ...: five to a listing line.
void MakeFiles(int count) {
  for (int k = 0; k < count; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "f%03d.txt", k);
    std::ofstream(name) << "x";
  }
}

// The first shown listing line after the clicks in the action choice.
int FirstShownAfter(const std::string& clicks) {
  auto session = StartedSession(clicks);
  RunUntilEnd([&] { FileDialog(session->program, 1); });
  return session->program.files.FirstShown;
}

TEST(DialogRegionTest, ListingArrows) {
  ScratchDir dir;
  MakeFiles(60);  // twelve entry lines, two more than the window shows
  const Box up{615, 624, 20, 39}, down{615, 624, 110, 129};
  const std::string downOnce = "click left 620 120\n";
  for (const Spot& s : InsideCorners(down)) EXPECT_EQ(FirstShownAfter("click left " + At(s) + "\n"), 6) << Where("down", s);
  for (const Spot& s : JustOutside(down)) EXPECT_EQ(FirstShownAfter("click left " + At(s) + "\n"), 5) << Where("down", s);
  for (const Spot& s : InsideCorners(up))
    EXPECT_EQ(FirstShownAfter(downOnce + "click left " + At(s) + "\n"), 5) << Where("up", s);
  for (const Spot& s : JustOutside(up))
    EXPECT_EQ(FirstShownAfter(downOnce + "click left " + At(s) + "\n"), 6) << Where("up", s);
}

// ---- The game -----------------------------------------------------------------

const LocalTime kEntry{1996, 4, 29, 12, 0, 0};

// The game entered, then the click; the session when the script has run out.
std::unique_ptr<HeadlessSession> GameAfter(const std::string& click) {
  auto s = Session(kGesture + click, HeadlessOptions{DriverKind::Standard, kEntry});
  EXPECT_EQ(RunScript(*s), 0);
  return s;
}

std::string TextRowOf(const Program& p, int row) {
  const std::string lines = TextLayerLines(p.machine.display);
  size_t start = 0;
  for (int r = 1; r < row; ++r) start = lines.find('\n', start) + 1;
  return lines.substr(start, lines.find('\n', start) - start);
}

TEST(DialogRegionTest, GameRegions) {
  ScratchDir dir;
  const int mines = static_cast<int>(Mines(BoardsOfVisit(kEntry, 1)[0]).size());
  // A right click on the board marks a mine or loses the game.
  const Box board{20, 275, 20, 275};
  auto boardActed = [&](const Spot& s) {
    auto run = GameAfter("click right " + At(s) + "\n");
    return run->program.game.MinesLeft != mines || TextRowOf(run->program, 5).find("LOST") != std::string::npos;
  };
  for (const Spot& s : InsideCorners(board)) EXPECT_TRUE(boardActed(s)) << Where("board", s);
  for (const Spot& s : JustOutside(board)) EXPECT_FALSE(boardActed(s)) << Where("board", s);
  // "?" with the left button opens the help page.
  const Box help{364, 377, 336, 351};
  auto helpShown = [&](const Spot& s) { return GameAfter("click left " + At(s) + "\n")->program.machine.display.shownPage == 1; };
  for (const Spot& s : InsideCorners(help)) EXPECT_TRUE(helpShown(s)) << Where("?", s);
  for (const Spot& s : JustOutside(help)) EXPECT_FALSE(helpShown(s)) << Where("?", s);
  // " QUIT " with the right button asks.
  const Box quit{292, 345, 336, 351};
  auto asked = [&](const Spot& s) {
    return TextRowOf(GameAfter("click right " + At(s) + "\n")->program, 17).substr(37, 6) == "Do it!";
  };
  for (const Spot& s : InsideCorners(quit)) EXPECT_TRUE(asked(s)) << Where("QUIT", s);
  for (const Spot& s : JustOutside(quit)) EXPECT_FALSE(asked(s)) << Where("QUIT", s);
  // "Click here..." after a game starts the next one.
  const CellRef mine = Mines(BoardsOfVisit(kEntry, 1)[0]).front();
  const Box next{428, 537, 240, 255};
  auto nextGame = [&](const Spot& s) {
    auto run = GameAfter(ClickCell("left", mine) + "click left " + At(s) + "\n");
    return TextRowOf(run->program, 16).substr(54, 13) != "Click here...";
  };
  for (const Spot& s : InsideCorners(next)) EXPECT_TRUE(nextGame(s)) << Where("Click here...", s);
  for (const Spot& s : JustOutside(next)) EXPECT_FALSE(nextGame(s)) << Where("Click here...", s);
}

// ---- Held arrows repeat like a key ---------------------------------------------

// A press at one poll, held for the waits, released at the next poll: the
// arrow acts at the press and at every poll held from the 20th on.
std::string Hold(const std::string& dot, int waits) {
  return "move " + dot + "\npress left\n" + (waits > 0 ? "wait " + std::to_string(waits) + "\n" : "") + "release left\n";
}

TEST(HeldArrowTest, ThicknessStepsOnceAClickThenRepeatsFromThe20thPoll) {
  const struct {
    const char* what;
    std::string script;
    float thickness;  // from 100, with the decrease arrow
  } cases[] = {
      {"a click", "click left 170 245\n", 98.0f},
      {"two clicks", "click left 170 245\nclick left 170 245\n", 96.0f},
      {"held for 19 polls", Hold("170 245", 18), 98.0f},
      {"held for 20 polls", Hold("170 245", 19), 96.0f},
      {"held for 21 polls", Hold("170 245", 20), 94.0f},
      {"press, wait 30, release", Hold("170 245", 30), 74.0f},
      {"held for 70 polls stops at 0", Hold("170 245", 69), 0.0f},
  };
  for (const auto& c : cases) {
    auto s = StartedSession(c.script);
    RunUntilEnd([&] { ThicknessDialog(s->program); });
    EXPECT_EQ(s->program.editor.Thickness, c.thickness) << c.what;
  }
  auto up = StartedSession(Hold("200 245", 30));
  up->program.editor.Thickness = 10.0f;
  RunUntilEnd([&] { ThicknessDialog(up->program); });
  EXPECT_EQ(up->program.editor.Thickness, 36.0f) << "the increase arrow: 13 steps of 2";
}

TEST(HeldArrowTest, ListingScrollsOneLineAClickThenRepeatsFromThe20thPoll) {
  ScratchDir dir;
  MakeFiles(150);  // thirty entry lines, twenty more than the window shows
  const struct {
    const char* what;
    std::string script;
    int firstShown;
  } cases[] = {
      {"a click on the down arrow", "click left 620 120\n", 6},
      {"held for 19 polls", Hold("620 120", 18), 6},
      {"held for 20 polls", Hold("620 120", 19), 7},
      {"press, wait 30, release", Hold("620 120", 30), 18},
      {"then the up arrow held the same", Hold("620 120", 30) + Hold("620 30", 30), 5},
      {"then a click on the up arrow", Hold("620 120", 30) + "click left 620 30\n", 17},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstShownAfter(c.script), c.firstShown) << c.what;
  }
}

}  // namespace
