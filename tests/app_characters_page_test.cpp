// The Characters page: what it draws (texts on the text layer, miniatures,
// frames and their colours), picking by click and by the "Code :" entry, the
// page arrows and keys, Back and Escape, Delete with its question. The
// positions below are written from the page's layout: cells 34 dots square
// every 36 dots from (52, 34), the controls on text row 24.
#include <sstream>
#include <string>
#include <vector>

#include "app/characters_page.h"
#include "fonts/glyph_dots.h"
#include "app/font_session.h"
#include "app/window_title.h"
#include "editor/pattern_store.h"
#include "files_test_support.h"
#include "fonts/font_document.h"
#include "fonts/font_writer.h"

namespace {

std::vector<std::string> Blank(int n) {
  return std::vector<std::string>(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '-'));
}

// A glyph of side n with its diagonal set and the dot at (row, column), from 0.
PatternGlyph Drawn(char32_t code, int n, int row, int column) {
  PatternGlyph g{code, BlankDots(n)};
  for (int k = 0; k < n; ++k) SetDot(g.dots, k, k);
  SetDot(g.dots, row, column);
  return g;
}

// gaiji.bdf in the scratch directory: 16 x 16 glyphs at U+0041, U+E000 and
// U+E005, opened as the document.
const PatternGlyph kLetterA = Drawn(0x41, 16, 0, 15);
const PatternGlyph kE000 = Drawn(0xE000, 16, 3, 9);
const PatternGlyph kE005 = Drawn(0xE005, 16, 12, 2);

struct PageSession {
  ScratchDir dir;
  std::unique_ptr<HeadlessSession> s;
  Program& p;
  explicit PageSession(const std::string& script, int size = 16, std::vector<PatternGlyph> glyphs = {kLetterA, kE000, kE005})
      : s(StartedSession(script)), p(s->program) {
    PatternFont font;
    font.family = "Gaiji";
    font.size = size;
    font.glyphs = std::move(glyphs);
    std::ofstream("gaiji.bdf", std::ios::binary) << BdfText(font);
    std::string error;
    EXPECT_TRUE(OpenFontLeavingPage(*s, "gaiji.bdf", error)) << error;
  }
  // Shows the page until the script runs out; true when it was left.
  bool Show() { return RunUntilEnd([&] { ShowCharactersPage(p); }) == -1; }
};

// The text at a row and column (both from 1), as many cells as expected has.
std::string TextAt(const Program& p, int row, int column, const std::string& expected) {
  return TextRow(p, row).substr(static_cast<size_t>(column - 1), expected.size());
}

int CellLeft(int column) { return 52 + 36 * column; }
int CellTop(int row) { return 34 + 36 * row; }

// The dots of the 32 x 32 inside of a cell on page 1, "#" for colour 7.
std::vector<std::string> CellInside(const Program& p, int index) {
  std::vector<std::string> rows;
  for (int r = 0; r < 32; ++r) {
    std::string row;
    for (int c = 0; c < 32; ++c)
      row += DotAt(p.machine.display, 1, CellLeft(index % 16) + 1 + c, CellTop(index / 16) + 1 + r) == Colour::White ? '#' : '-';
    rows.push_back(row);
  }
  return rows;
}

// A glyph of side n as the inside of a cell shows it: centred in 32 x 32.
std::vector<std::string> Centred(const std::vector<std::string>& rows) {
  const size_t n = rows.size(), offset = (32 - n) / 2;
  std::vector<std::string> inside(32, std::string(32, '-'));
  for (size_t r = 0; r < n; ++r) inside[offset + r].replace(offset, n, rows[r]);
  return inside;
}

// The colour of a cell's frame, checked all round.
Colour FrameColour(const Program& p, int index) {
  const int x = CellLeft(index % 16), y = CellTop(index / 16);
  const Colour colour = DotAt(p.machine.display, 1, x, y);
  for (int k = 0; k < 34; ++k) {
    EXPECT_EQ(DotAt(p.machine.display, 1, x + k, y), colour);
    EXPECT_EQ(DotAt(p.machine.display, 1, x + k, y + 33), colour);
    EXPECT_EQ(DotAt(p.machine.display, 1, x, y + k), colour);
    EXPECT_EQ(DotAt(p.machine.display, 1, x + 33, y + k), colour);
  }
  return colour;
}

TEST(CharactersPageTest, DrawsTheFontsFirstPage) {
  PageSession page("");
  page.p.font.picked = true;
  page.p.font.code = 0xE005;
  // An installed font that claims E005 to E00F (the picked frame stays yellow).
  page.p.services.reference.claimedBy = [](char32_t code, const std::string&) -> std::string {
    return code >= 0xE005 && code <= 0xE00F ? "Other" : "";
  };
  EXPECT_FALSE(page.Show());
  const Program& p = page.p;
  EXPECT_EQ(p.machine.display.shownPage, 1);
  EXPECT_EQ(TextRow(p, 1).substr(1, 36), "gaiji.bdf   16 x 16   3 characters  ");
  // Column digits over the cells' middles, row codes beside them.
  const char* digits = "0123456789ABCDEF";
  for (int c = 0; c < 16; ++c) EXPECT_EQ(TextAt(p, 2, (CellLeft(c) + 17) / 8 + 1, std::string(1, digits[c])), std::string(1, digits[c]));
  const char* rowCodes[8] = {"E000", "E010", "E020", "E030", "E040", "E050", "E060", "E070"};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(TextAt(p, (CellTop(r) + 17) / 16 + 1, 3, rowCodes[r]), rowCodes[r]);
  EXPECT_EQ(TextAt(p, 24, 10, "U+E000..U+E07F"), "U+E000..U+E07F");
  EXPECT_EQ(TextAt(p, 24, 29, "Code :"), "Code :");
  EXPECT_EQ(TextAt(p, 24, 70, " Back "), " Back ");
  // Held code points show their glyphs; a free one is an empty frame; the
  // picked one's frame is yellow, a claimed one's magenta, the others cyan.
  EXPECT_EQ(CellInside(p, 0), Centred(RowsOfDots(kE000.dots)));
  EXPECT_EQ(CellInside(p, 5), Centred(RowsOfDots(kE005.dots)));
  EXPECT_EQ(CellInside(p, 1), Centred(Blank(16)));
  EXPECT_EQ(CellInside(p, 127), Centred(Blank(16)));
  EXPECT_EQ(FrameColour(p, 0), Colour::Cyan);
  EXPECT_EQ(FrameColour(p, 1), Colour::Cyan);
  EXPECT_EQ(FrameColour(p, 5), Colour::Yellow);
  EXPECT_EQ(FrameColour(p, 6), Colour::Magenta);
  EXPECT_EQ(FrameColour(p, 15), Colour::Magenta);
  EXPECT_EQ(FrameColour(p, 16), Colour::Cyan);
  EXPECT_EQ(FrameColour(p, 127), Colour::Cyan);
  // The arrows: white outlines filled cyan.
  EXPECT_EQ(DotAt(p.machine.display, 1, 26, 375), Colour::Cyan);
  EXPECT_EQ(DotAt(p.machine.display, 1, 54, 375), Colour::Cyan);
  EXPECT_EQ(DotAt(p.machine.display, 1, 16, 375), Colour::White);
  EXPECT_EQ(DotAt(p.machine.display, 1, 64, 375), Colour::White);
}

TEST(CharactersPageTest, HeadLineOfANewFontAndOfOneCharacter) {
  {
    ScratchDir dir;
    auto s = StartedSession("");
    std::string error;
    ASSERT_TRUE(OpenFontLeavingPage(*s, "fresh.bdf", error)) << error;
    RunUntilEnd([&] { ShowCharactersPage(s->program); });
    EXPECT_EQ(TextRow(s->program, 1).substr(1, 41), "fresh.bdf   new, no characters           ");
  }
  PageSession page("", 24, {Drawn(0xE001, 24, 0, 1)});
  page.Show();
  EXPECT_EQ(TextRow(page.p, 1).substr(1, 34), "gaiji.bdf   24 x 24   1 character ");
}

TEST(CharactersPageTest, MiniaturesOfLargeFontsAreReducedKeepingEveryStroke) {
  const struct {
    int size;
    int row, column;             // a set dot of the source
    int side, toRow, toColumn;   // the miniature's side and the dot it sets
  } cases[] = {
      {1, 0, 0, 1, 0, 0},       {16, 15, 0, 16, 15, 0},  {32, 31, 31, 32, 31, 31}, {33, 32, 16, 32, 31, 15},
      {48, 1, 2, 32, 0, 1},     {48, 47, 46, 32, 31, 30}, {64, 1, 63, 32, 0, 31},  {64, 62, 3, 32, 31, 1},
  };
  for (const auto& c : cases) {
    PatternGlyph g{0xE000, BlankDots(c.size)};
    SetDot(g.dots, c.row, c.column);
    const Miniature m = MiniatureOf(g);
    ASSERT_EQ(m.side, c.side) << c.size;
    std::vector<uint8_t> expected(static_cast<size_t>(c.side * c.side), 0);
    expected[static_cast<size_t>(c.toRow * c.side + c.toColumn)] = 1;
    EXPECT_EQ(m.dots, expected) << "size " << c.size << " dot " << c.row << "," << c.column;
  }
  // A one-dot line of a 64 x 64 glyph stays a line without a gap.
  PatternGlyph line{0xE000, BlankDots(64)};
  for (int k = 0; k < 64; ++k) SetDot(line.dots, k, 63 - k);
  const Miniature m = MiniatureOf(line);
  for (int r = 0; r < 32; ++r) EXPECT_EQ(m.dots[static_cast<size_t>(r * 32 + 31 - r)], 1) << r;
  // A 48 x 48 page draws its miniatures reduced in the cells.
  PageSession page("", 48, {Drawn(0xE000, 48, 47, 0)});
  page.Show();
  std::vector<std::string> reduced = Blank(32);
  for (int k = 0; k < 32; ++k) reduced[static_cast<size_t>(k)][static_cast<size_t>(k)] = '#';
  reduced[31][0] = '#';
  EXPECT_EQ(CellInside(page.p, 0), reduced);
}

TEST(CharactersPageTest, CodeEntryNamesACodePoint) {
  const struct {
    const char* entry;
    std::optional<char32_t> code;
  } cases[] = {
      {"E001", 0xE001},     {"U+E001", 0xE001},   {"u+e07f", 0xE07F}, {"41", 0x41},         {"A", 0x41},
      {"5", 0x35},          {"字", 0x5B57},        {"10FFFF", 0x10FFFF}, {"U+1F600", 0x1F600},
      {"", std::nullopt},   {"U+", std::nullopt}, {"E0G1", std::nullopt}, {"D800", std::nullopt},
      {"110000", std::nullopt}, {"1234567", std::nullopt}, {"字字", std::nullopt}, {"U+U+E001", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CodeOfEntry(c.entry), c.code) << c.entry;
}

TEST(CharactersPageTest, PagesStepOverThePrivateUseAreaThenTheFontsOtherPages) {
  OpenFont font;
  for (const char32_t code : {0x41u, 0x7Fu, 0x80u, 0xE001u, 0xF8FFu, 0x1F600u, 0x1F601u})
    font.font.glyphs.push_back({code, BlankDots(16)});
  const std::vector<char32_t> starts = CharacterPageStarts(font);
  ASSERT_EQ(starts.size(), 53u);
  for (size_t k = 0; k < 50; ++k) EXPECT_EQ(starts[k], 0xE000 + 128 * k);
  EXPECT_EQ(starts[50], 0x0u);
  EXPECT_EQ(starts[51], 0x80u);
  EXPECT_EQ(starts[52], 0x1F600u);
}

// ---- Picking, stepping, leaving --------------------------------------------------

std::vector<std::string> Grid(Program& p, int grid) { return GridPicture(p.editor, grid, 16); }

TEST(CharactersPageTest, ALeftClickPicksIntoGrid1AndARightClickIntoGrid2) {
  {
    PageSession page("click left " + std::to_string(CellLeft(5) + 3) + " " + std::to_string(CellTop(0) + 30) + "\n");
    EXPECT_TRUE(page.Show());
    EXPECT_EQ(page.p.machine.display.shownPage, 0) << "back in the editor";
    EXPECT_TRUE(page.p.font.picked);
    EXPECT_EQ(page.p.font.code, 0xE005u);
    EXPECT_EQ(Grid(page.p, 1), RowsOfDots(kE005.dots));
    EXPECT_EQ(Grid(page.p, 2), Blank(16));
    EXPECT_EQ(DotAt(page.p.machine.display, 0, 20 + 16 * 2 + 8, 20 + 16 * 12 + 8), Colour::White) << "grid 1 drawn";
  }
  {
    PageSession page("click right " + std::to_string(CellLeft(0)) + " " + std::to_string(CellTop(0)) + "\n");
    EXPECT_TRUE(page.Show());
    EXPECT_FALSE(page.p.font.picked) << "grid 2 is no picked character";
    EXPECT_EQ(Grid(page.p, 2), RowsOfDots(kE000.dots));
    EXPECT_EQ(Grid(page.p, 1), Blank(16));
  }
}

TEST(CharactersPageTest, PickingMakesTheMeshTheFontsSize) {
  PageSession page("click left 60 60\n", 24, {Drawn(0xE000, 24, 20, 3)});
  EXPECT_EQ(page.p.editor.MeshSize, 16);
  page.Show();
  EXPECT_EQ(page.p.editor.MeshSize, 24);
  EXPECT_EQ(GridPicture(page.p.editor, 1, 24), RowsOfDots(Drawn(0xE000, 24, 20, 3).dots));
}

TEST(CharactersPageTest, CodeEntryAndEnterPick) {
  const struct {
    const char* what;
    std::string keys;
    char32_t code;
  } cases[] = {
      {"a code", "type E005\nkey enter\n", 0xE005},
      {"U+ and a code", "type U+e005\nkey enter\n", 0xE005},
      {"a character", "type A\nkey enter\n", 0x41},
      {"a free code point", "type F8FF\nkey enter\n", 0xF8FF},
      {"a mistake erased", "type E00\ntype 9\nkey backspace\ntype 5\nkey enter\n", 0xE005},
      {"a line cleared", "type 123\nkey ctrl+u\ntype E000\nkey enter\n", 0xE000},
  };
  for (const auto& c : cases) {
    PageSession page(c.keys);
    EXPECT_TRUE(page.Show()) << c.what;
    EXPECT_EQ(page.p.font.code, c.code) << c.what;
    const PatternGlyph* glyph = GlyphOf(page.p.font, c.code);
    EXPECT_EQ(Grid(page.p, 1), glyph ? RowsOfDots(glyph->dots) : Blank(16)) << c.what;
  }
}

TEST(CharactersPageTest, AnEntryThatIsNoCodePointIsToldAndThePageStays) {
  PageSession page("type XYZ\nkey enter\n");
  EXPECT_FALSE(page.Show());
  EXPECT_FALSE(page.p.font.picked);
  EXPECT_NE(TextRow(page.p, 23).find("\"XYZ\" is not a code point!"), std::string::npos);
  EXPECT_EQ(TextAt(page.p, 24, 36, "XYZ"), "XYZ");
}

TEST(CharactersPageTest, BackAndEscapeLeaveWithoutPicking) {
  for (const std::string script : {"click left 560 375\n", "key escape\n", "type E005\nkey escape\n"}) {
    PageSession page(script);
    GridCell(page.p.editor, 1, 1, 1) = '#';
    EXPECT_TRUE(page.Show()) << script;
    EXPECT_EQ(page.p.machine.display.shownPage, 0) << script;
    EXPECT_FALSE(page.p.font.picked) << script;
    EXPECT_EQ(GridCell(page.p.editor, 1, 1, 1), '#') << script;
    EXPECT_FALSE(page.p.machine.display.cursorShown) << script;
  }
}

TEST(CharactersPageTest, ArrowsAndKeysStepThePages) {
  const struct {
    const char* what;
    std::string script;
    std::string range;  // shown at the end
  } cases[] = {
      {"next", "click left 54 375\n", "U+E080..U+E0FF"},
      {"next twice, previous once", "click left 54 375\nclick left 54 375\nclick left 26 375\n", "U+E080..U+E0FF"},
      {"previous on the first page", "click left 26 375\n", "U+E000..U+E07F"},
      {"Right and Left keys", "key right\nkey right\nkey left\n", "U+E080..U+E0FF"},
      {"Left from the first page", "key left\n", "U+E000..U+E07F"},
      {"next held for 19 polls", "move 54 375\npress left\nwait 18\nrelease left\n", "U+E080..U+E0FF"},
      {"next held for 21 polls", "move 54 375\npress left\nwait 20\nrelease left\n", "U+E180..U+E1FF"},
      {"held past the last page", "move 54 375\npress left\nwait 90\nrelease left\n", "U+0000..U+007F"},
  };
  for (const auto& c : cases) {
    PageSession page(c.script);
    EXPECT_FALSE(page.Show()) << c.what;
    EXPECT_EQ(TextAt(page.p, 24, 10, c.range), c.range) << c.what;
  }
  // A cell picks the code point of the page shown.
  PageSession page("key right\nclick left 60 60\n");
  page.Show();
  EXPECT_EQ(page.p.font.code, 0xE080u);
}

TEST(CharactersPageTest, ThePageOfThePickedCharacterComesFirst) {
  PageSession page("");
  page.p.font.picked = true;
  page.p.font.code = 0x41;
  page.Show();
  EXPECT_EQ(TextAt(page.p, 24, 10, "U+0000..U+007F"), "U+0000..U+007F");
  EXPECT_EQ(FrameColour(page.p, 0x41), Colour::Yellow);
  EXPECT_EQ(CellInside(page.p, 0x41), Centred(RowsOfDots(kLetterA.dots)));
}

// ---- Delete -----------------------------------------------------------------------

TEST(CharactersPageTest, DeleteAsksThenRemovesThePickedCharacter) {
  const struct {
    const char* what;
    std::string answer;
    bool removed;
  } cases[] = {{"Do it!", "click right 300 260\n", true}, {"Cancel", "click right 300 280\n", false}};
  for (const auto& c : cases) {
    PageSession page("key delete\n" + c.answer);
    page.p.font.picked = true;
    page.p.font.code = 0xE005;
    EXPECT_FALSE(page.Show()) << c.what;
    EXPECT_EQ(GlyphOf(page.p.font, 0xE005) == nullptr, c.removed) << c.what;
    EXPECT_EQ(FileBytes("gaiji.bdf").find("ENCODING 57349") == std::string::npos, c.removed) << c.what;
    EXPECT_EQ(TextRow(page.p, 1).substr(1, 34), c.removed ? "gaiji.bdf   16 x 16   2 characters" : "gaiji.bdf   16 x 16   3 characters") << c.what;
    EXPECT_EQ(CellInside(page.p, 5), c.removed ? Centred(Blank(16)) : Centred(RowsOfDots(kE005.dots))) << "redrawn: " << c.what;
    EXPECT_EQ(CellInside(page.p, 0), Centred(RowsOfDots(kE000.dots))) << "redrawn: " << c.what;
    EXPECT_EQ(TextAt(page.p, 17, 38, "Do it!"), "      ") << "the question is gone: " << c.what;
  }
}

TEST(CharactersPageTest, DeleteWithoutAPickedCharacterIsTold) {
  PageSession page("key delete\n");
  page.Show();
  EXPECT_NE(TextRow(page.p, 23).find("No character is picked"), std::string::npos);
  EXPECT_EQ(page.p.font.font.glyphs.size(), 3u);
  EXPECT_EQ(TextAt(page.p, 17, 38, "Do it!"), "      ") << "nothing asked";
}

}  // namespace

namespace {

TEST(CharactersPageMessage, ALongMessageEndsAtAWordAndLeavesTheControlRow) {
  PageSession session("");
  Program& p = session.p;
  std::string message = "gaiji.bdf:";
  for (int k = 0; k < 20; ++k) message += " reason" + std::to_string(k);
  p.charactersPage.message = message;
  DrawCharactersPage(p);
  const std::string row = TextRow(p, 23);
  const std::string shown = row.substr(1, row.find_last_not_of(' '));
  EXPECT_EQ(shown.substr(shown.size() - 3), "...") << shown;
  EXPECT_EQ(message.find(shown.substr(0, shown.size() - 3) + " "), 0u) << shown;
  EXPECT_EQ(TextAt(p, 24, 29, "Code :"), "Code :");
  EXPECT_EQ(TextAt(p, 24, 1, "   "), "   ");
}

}  // namespace

namespace {

// The record's entries: "Reading :" and "Same as :" on text row 21, "About :"
// on row 22, each clicked at its middle.
const std::string kReadingClick = "click left 200 328\n", kSameAsClick = "click left 540 328\n",
                  kAboutClick = "click left 300 344\n", kCodeClick = "click left 300 376\n";

// The editor run on gaiji.bdf (the page shows at start) until the script
// ends.
void RunOnFont(const std::string& script) {
  auto s = StartedSession(script);
  RunHeadless(*s, {"gaiji.bdf"});
}

// Typed on the page, saved by Ctrl+S there, read back from the file and shown
// again when the font is opened anew and the character picked.
TEST(CharactersPageTest, TheRecordIsTypedSavedAndReadBack) {
  PageSession page("");
  RunOnFont("type E005\nkey enter\nkey ctrl+o\n" + kReadingClick + "type がいじ、キリ gaiji\n" + kSameAsClick +
            "type 呭\n" + kAboutClick + "type 口+世\nkey enter\ntype E00\nkey ctrl+s\ntext saved.txt\n");
  const CharacterRecord typed{{"がいじ", "キリ", "gaiji"}, "口+世", "U+546D"};
  const std::string saved = FileBytes("saved.txt");
  EXPECT_NE(saved.find("U+E005 saved into gaiji.bdf"), std::string::npos) << saved;
  // The "Code :" entry takes the keys again after Enter.
  EXPECT_NE(saved.find("Code : E00 "), std::string::npos) << saved;
  EXPECT_NE(saved.find("Same as : U+546D"), std::string::npos) << saved;
  OpenFont reread;
  std::string error;
  ASSERT_TRUE(ReadFontFile("gaiji.bdf", 16, reread, error)) << error;
  EXPECT_EQ(GlyphOf(reread, 0xE005)->record, typed);
  EXPECT_EQ(RowsOfDots(GlyphOf(reread, 0xE005)->dots), RowsOfDots(kE005.dots));
  // Opened again, the page shows the picked character's record.
  RunOnFont("type E005\nkey enter\nkey ctrl+o\ntext shown.txt\n");
  const std::string shown = FileBytes("shown.txt");
  EXPECT_NE(shown.find(" Reading : がいじ キリ gaiji"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Same as : U+546D"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" About :   口+世"), std::string::npos) << shown;
}

// Typed into the record and left unsaved, the character asks before another
// is picked; Ctrl+S in the editor saves the record with the dots.
TEST(CharactersPageTest, AnUnsavedRecordAsksAndCtrlSInTheEditorSavesIt) {
  PageSession page("");
  RunOnFont("type E005\nkey enter\nkey ctrl+o\n" + kAboutClick + "type 口+世\n" + kCodeClick +
            "type E000\nkey enter\ntext asked.txt\nclick left 410 215\nkey escape\nkey ctrl+s\n");
  EXPECT_NE(FileBytes("asked.txt").find("Character U+E005 is changed!"), std::string::npos) << FileBytes("asked.txt");
  OpenFont reread;
  std::string error;
  ASSERT_TRUE(ReadFontFile("gaiji.bdf", 16, reread, error)) << error;
  EXPECT_EQ(GlyphOf(reread, 0xE005)->record.about, "口+世");
}

TEST(CharactersPageTest, ABadSameAsIsRefusedOnTheRedLine) {
  const struct {
    std::string typed, told;
  } cases[] = {
      {"U+E000", "Same as: U+E000 is in a Private Use Area, not a standard character!"},
      {"U+FFFF", "Same as: U+FFFF is a noncharacter!"},
      {"U+12345678", "Same as: \"U+12345678\" is not a code point!"},
      {"U+546D U+546E", "Same as: one character, or one and its variation selector (U+9089 U+E0103)!"},
  };
  for (const auto& c : cases) {
    // Enter, Escape and a click on another entry are each refused.
    for (const std::string& leave : {std::string("key enter\n"), std::string("key escape\n"), kAboutClick}) {
      PageSession page(kSameAsClick + "type " + c.typed + "\n" + leave + "text told.txt\n");
      page.p.font.picked = true;
      page.p.font.code = 0xE005;
      EXPECT_FALSE(page.Show()) << c.typed << " " << leave;
      EXPECT_EQ(TextRow(page.p, 23).substr(1, c.told.size()), c.told) << c.typed << " " << leave;
      EXPECT_EQ(page.p.charactersPage.field, 2) << "still typed into Same as";
      EXPECT_EQ(page.p.font.record.sameAs, c.typed);
    }
  }
}

// A record typed on the page is a change of the character: the title's "*",
// one step of history that Ctrl+Z takes back and Ctrl+Y brings again.
TEST(CharactersPageTest, ATypedRecordMarksTheTitleAndIsUndone) {
  PageSession page("");
  const std::string typed = "type E005\nkey enter\nkey ctrl+o\n" + kAboutClick + "type 口+世\nkey escape\n";
  const struct {
    std::string then;
    std::string about;
    bool changed;
  } cases[] = {{"", "口+世", true}, {"key ctrl+z\n", "", false}, {"key ctrl+z\nkey ctrl+y\n", "口+世", true}};
  for (const auto& c : cases) {
    auto s = StartedSession(typed + c.then);
    RunHeadless(*s, {"gaiji.bdf"});
    Program& p = s->program;
    EXPECT_EQ(p.font.code, 0xE005u) << c.then;
    EXPECT_EQ(p.font.record.about, c.about) << c.then;
    EXPECT_EQ(CharacterChanged(p), c.changed) << c.then;
    EXPECT_EQ(WindowTitle(p).find("U+E005*") != std::string::npos, c.changed) << WindowTitle(p);
  }
}

// What an input method composes shows in the entry typed into, after its
// text, until it is typed; nothing of it goes into the record.
TEST(CharactersPageTest, ComposedTextShowsInTheEntryUntilItIsTyped) {
  PageSession page(kReadingClick + "type きり \ncompose がい\ntext composing.txt\ncompose がいじ\ntext more.txt\n" +
                   "type 外字\ntext typed.txt\n" + kAboutClick + "compose くち\ncompose\ntext ended.txt\n");
  page.p.font.picked = true;
  page.p.font.code = 0xE005;
  // An installed font that claims E005 to E00F (the picked frame stays yellow).
  page.p.services.reference.claimedBy = [](char32_t code, const std::string&) -> std::string {
    return code >= 0xE005 && code <= 0xE00F ? "Other" : "";
  };
  EXPECT_FALSE(page.Show());
  const auto start = [](const std::string& file, int row, size_t bytes) {
    std::istringstream lines(FileBytes(file));
    std::string line;
    for (int k = 0; k < row; ++k) std::getline(lines, line);
    return line.substr(0, bytes);
  };
  EXPECT_EQ(start("composing.txt", 21, 30), " Reading : きり がい      ");
  EXPECT_EQ(start("more.txt", 21, 30), " Reading : きり がいじ   ");
  EXPECT_EQ(start("typed.txt", 21, 30), " Reading : きり 外字      ");
  EXPECT_EQ(start("ended.txt", 22, 16), " About :        ");
  EXPECT_EQ(page.p.font.record.readings, (std::vector<std::string>{"きり", "外字"}));
  EXPECT_EQ(page.p.font.record.about, "");
}

TEST(CharactersPageTest, TheRecordsEntriesNeedAPickedCharacterOfABdfFont) {
  PageSession page(kReadingClick + "type よみ\n");
  EXPECT_FALSE(page.Show());
  EXPECT_EQ(page.p.font.record, CharacterRecord{});
  EXPECT_EQ(TextRow(page.p, 23).substr(1, 22), "No character is picked");
  // Typing went on into "Code :".
  EXPECT_EQ(page.p.charactersPage.entry, "よみ");
  ScratchDir dir;
  auto s = StartedSession(kReadingClick + "type よみ\n");
  WriteBytes("kiri.hex", "E001:" + std::string(64, '0') + "\n");
  std::string error;
  ASSERT_TRUE(OpenFontLeavingPage(*s, "kiri.hex", error)) << error;
  s->program.font.picked = true;
  s->program.font.code = 0xE001;
  RunUntilEnd([&] { ShowCharactersPage(s->program); });
  EXPECT_EQ(TextRow(s->program, 21).substr(1, 40), "A hex font keeps no reading, description");
  EXPECT_EQ(TextRow(s->program, 22), std::string(80, ' '));
  EXPECT_EQ(s->program.font.record, CharacterRecord{});
}

}  // namespace
