// The open font in the running editor: the changed-character question and
// its answers, opening a font from the command line, the file dialog and a
// drop, Ctrl+S, the title, undo across picks, QUIT.
#include "app/font_session.h"
#include "fonts/glyph_dots.h"
#include "app/window_title.h"
#include "editor/grid_files.h"
#include "editor/history.h"
#include "editor/pattern_store.h"
#include "files/pattern_files.h"
#include "files/text_file.h"
#include "files_test_support.h"
#include "fonts/font_document.h"
#include "fonts/font_reader.h"
#include "fonts/font_writer.h"

namespace {

using namespace dialog_clicks;

const std::string kFonts = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/";

// The question's buttons and the panel's QUIT with its "Do it!".
const std::string kSaveAnswer = "click left 190 215\n";
const std::string kDiscardAnswer = "click left 300 215\n";
const std::string kCancelAnswer = "click left 410 215\n";
const std::string kQuitAsked = "click right 300 340\nclick right 300 260\n";

std::vector<std::string> Blank(int n) { return std::vector<std::string>(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '-')); }

void OpenForeign(HeadlessSession& s) {
  WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
  std::string error;
  ASSERT_TRUE(OpenFontLeavingPage(s, "kiri.bdf", error)) << error;
}

// What the question covers, to see it put back.
struct ShownState {
  std::vector<uint8_t> page;
  std::string text;
};
ShownState Shown(const Program& p) { return {p.machine.display.pages[0], TextLayerLines(p.machine.display)}; }

TEST(FontSession, TheChangedCharacterQuestionAnswersAsItsButtonSays) {
  const std::string original = FileBytes(kFonts + "foreign.bdf");
  const struct {
    std::string clicks;
    bool mayLeave, saved;
  } cases[] = {
      {kSaveAnswer, true, true},
      {kDiscardAnswer, true, false},
      {kCancelAnswer, false, false},
      {"key escape\n", false, false},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    auto s = StartedSession(c.clicks);
    Program& p = s->program;
    OpenForeign(*s);
    PickCharacter(p, 0xE001, 1);
    GridCell(p.editor, 1, 8, 8) = '#';
    const ShownState before = Shown(p);
    EXPECT_EQ(MayLeaveCharacter(p), c.mayLeave) << c.clicks;
    EXPECT_EQ(FileBytes("kiri.bdf") != original, c.saved) << c.clicks;
    EXPECT_EQ(CharacterChanged(p), !c.saved) << c.clicks;
    const ShownState after = Shown(p);
    EXPECT_TRUE(after.page == before.page) << c.clicks;
    EXPECT_EQ(after.text, before.text) << c.clicks;
  }
}

TEST(FontSession, NothingIsAskedWithoutAChange) {
  ScratchDir dir;
  auto s = StartedSession();  // a poll would end the script
  Program& p = s->program;
  EXPECT_TRUE(MayLeaveCharacter(p));
  OpenForeign(*s);
  EXPECT_TRUE(MayLeaveCharacter(p));
  PickCharacter(p, 0xE001, 1);
  EXPECT_TRUE(MayLeaveCharacter(p));
}

// The reason and the three buttons again: Cancel (here with the right
// button) keeps the character, Discard leaves it unsaved.
TEST(FontSession, ASaveThatFailsInTheQuestionSaysWhyAndAsksAgain) {
  const std::string rightCancel = "click right 410 215\n";
  for (const auto& [answer, mayLeave] : {std::pair{rightCancel, false}, std::pair{kDiscardAnswer, true}}) {
    ScratchDir dir;
    auto s = StartedSession(kSaveAnswer + "text asked.txt\n" + answer);
    Program& p = s->program;
    OpenForeign(*s);
    PickCharacter(p, 0xE001, 1);
    LoadPattern(p, 1, LoadMode::Load, Blank(24));
    EXPECT_EQ(MayLeaveCharacter(p), mayLeave) << answer;
    const std::string asked = FileBytes("asked.txt");
    // Broken at a word over the rows above the buttons, inside the box.
    EXPECT_NE(asked.find("                    File : kiri.bdf: its characters are 16 x                    \n"
                         "                               16, the mesh is 24!                              \n"),
              std::string::npos)
        << asked;
    EXPECT_NE(asked.find("Save  "), std::string::npos) << asked;
    EXPECT_NE(asked.find(" Discard "), std::string::npos) << asked;
    EXPECT_NE(asked.find(" Cancel "), std::string::npos) << asked;
    EXPECT_EQ(FileBytes("kiri.bdf"), FileBytes(kFonts + "foreign.bdf"));
    EXPECT_EQ(s->next, s->script.size()) << "every answer was taken";
  }
}

TEST(FontSession, TheTitleNamesTheFontAndTheCharacter) {
  ScratchDir dir;
  auto s = StartedSession();
  Program& p = s->program;
  std::string error;
  ASSERT_TRUE(OpenFontLeavingPage(*s, "new.bdf", error));
  EXPECT_EQ(WindowTitle(p), "TESSERKA \xE2\x80\x94 new.bdf (new) | untitled \xE2\x80\x94 pen");
  OpenForeign(*s);
  PickCharacter(p, 0xE003, 1);
  EXPECT_EQ(WindowTitle(p), "TESSERKA \xE2\x80\x94 kiri.bdf U+E003 | untitled \xE2\x80\x94 pen");
  GridCell(p.editor, 1, 8, 8) = '#';
  EXPECT_EQ(WindowTitle(p), "TESSERKA \xE2\x80\x94 kiri.bdf U+E003* | untitled \xE2\x80\x94 pen");
  ASSERT_TRUE(SaveCharacter(p, error)) << error;
  EXPECT_EQ(WindowTitle(p), "TESSERKA \xE2\x80\x94 kiri.bdf U+E003 | untitled \xE2\x80\x94 pen");
  // A pick into grid 2 leaves the font's character in grid 1 and makes grid
  // 2 a reference of no file: the name of what it held before goes.
  NoteGridFile(p, 2, "old.pat");
  EXPECT_EQ(WindowTitle(p), "TESSERKA \xE2\x80\x94 kiri.bdf U+E003 | old.pat \xE2\x80\x94 pen");
  PickCharacter(p, 0xE001, 2);
  EXPECT_EQ(WindowTitle(p), "TESSERKA \xE2\x80\x94 kiri.bdf U+E003 | untitled \xE2\x80\x94 pen");
}

TEST(FontSession, UndoBringsBackTheCharacterPickedBefore) {
  ScratchDir dir;
  auto s = StartedSession();
  Program& p = s->program;
  OpenForeign(*s);
  RecordChange(p, [&] { PickCharacter(p, 0xE001, 1); });
  RecordChange(p, [&] { PickCharacter(p, 0xE003, 1); });
  const std::vector<std::string> frame = RowsOfDots(GlyphOf(p.font, 0xE001)->dots);
  Undo(p);
  EXPECT_EQ(p.font.code, 0xE001u);
  EXPECT_EQ(GridPicture(p.editor, 1, 16), frame);
  EXPECT_FALSE(CharacterChanged(p));
  Undo(p);
  EXPECT_FALSE(p.font.picked);
  Redo(p);
  Redo(p);
  EXPECT_EQ(p.font.code, 0xE003u);
  // The same font opened again with nothing changed is the same opening:
  // undo still brings back its pick.
  RecordChange(p, [&] { OpenForeign(*s); });
  EXPECT_EQ(p.font.opening, 1u);
  // A step of another font's opening brings back its grid, not its pick, so
  // a save cannot put the first font's character into the second.
  WriteBytes("other.bdf", FileBytes(kFonts + "foreign.bdf"));
  std::string error;
  RecordChange(p, [&] { ASSERT_TRUE(OpenFontLeavingPage(*s, "other.bdf", error)) << error; });
  EXPECT_EQ(p.font.opening, 2u);
  Undo(p);
  EXPECT_FALSE(p.font.picked);
  EXPECT_FALSE(SaveCharacter(p, error));
  EXPECT_EQ(FileBytes("other.bdf"), FileBytes(kFonts + "foreign.bdf"));
}

// The whole program on a script, in a scratch folder holding kiri.bdf.
struct ProgramRun {
  int status = -1;
  std::string dump;
};
ProgramRun RunWithFont(const std::string& script, const std::vector<std::string>& files) {
  WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
  std::filesystem::remove("state.dump");
  auto s = Session(script + "dump state.dump\n");
  ProgramRun run;
  run.status = RunHeadless(*s, files);
  run.dump = FileBytes("state.dump");
  return run;
}

std::string FontLines(const std::string& dump) { return dump.substr(dump.find("font ")); }

TEST(FontSession, AFontNamedAtStartIsPickedByCodeEditedAndSaved) {
  ScratchDir dir;
  // The page shows at start: "E003" and Enter pick it; a click sets a cell;
  // Ctrl+S saves; Ctrl+O and Escape show the page and leave it again.
  const ProgramRun run = RunWithFont("type E003\nkey enter\nclick left 28 28\nkey ctrl+s\nkey ctrl+o\nkey escape\n", {"kiri.bdf"});
  EXPECT_EQ(FontLines(run.dump), "font kiri.bdf\nchar U+E003\n");
  PatternFont font;
  std::string error;
  ASSERT_TRUE(ReadBdfFont(FileBytes("kiri.bdf"), font, nullptr, error)) << error;
  EXPECT_EQ(RowsOfDots(font.glyphs[3].dots)[0], "#------#########");
  // Every other byte is the file's.
  std::string expected = FileBytes(kFonts + "foreign.bdf");
  const size_t at = expected.find("STARTCHAR uniE003\n");
  expected.replace(at, expected.find("ENDFONT") - at, BdfGlyphText(font.glyphs[3], font));
  EXPECT_EQ(FileBytes("kiri.bdf"), expected);
}

TEST(FontSession, QuitWithAChangedCharacterAsksFirst) {
  ScratchDir dir;
  const std::string changed = "type E001\nkey enter\nclick left 140 140\n";
  // Cancel keeps the editor running; Discard then quits without saving.
  const ProgramRun kept = RunWithFont(changed + kQuitAsked + kCancelAnswer, {"kiri.bdf"});
  EXPECT_EQ(FontLines(kept.dump), "font kiri.bdf\nchar U+E001\n");
  const ProgramRun discarded = RunWithFont(changed + kQuitAsked + kDiscardAnswer, {"kiri.bdf"});
  EXPECT_EQ(discarded.status, 0);
  EXPECT_TRUE(discarded.dump.empty()) << "QUIT ended the program before the dump";
  EXPECT_EQ(FileBytes("kiri.bdf"), FileBytes(kFonts + "foreign.bdf"));
  const ProgramRun saved = RunWithFont(changed + kQuitAsked + kSaveAnswer, {"kiri.bdf"});
  EXPECT_EQ(saved.status, 0);
  EXPECT_NE(FileBytes("kiri.bdf"), FileBytes(kFonts + "foreign.bdf"));
}

TEST(FontSession, TheFileDialogAndADropOpenAFontOrRefuseIt) {
  ScratchDir dir;
  WriteBytes("bad.bdf", "STARTFONT 2.1\nSIZE 99 72 72\nCHARS 0\nENDFONT\n");
  const ProgramRun loaded = RunWithFont(kFileLeftClick + kLoadClick + "type kiri.bdf\nkey enter\nkey escape\n", {});
  EXPECT_EQ(FontLines(loaded.dump), "font kiri.bdf\nchar none\n");
  const ProgramRun dropped = RunWithFont("drop 100 100 kiri.bdf\ntype E001\nkey enter\n", {});
  EXPECT_EQ(FontLines(dropped.dump), "font kiri.bdf\nchar U+E001\n");
  const ProgramRun refused = RunWithFont(kFileLeftClick + kLoadClick + "type bad.bdf\nkey enter\ntext refused.txt\n" + kCancelClick, {});
  EXPECT_EQ(FontLines(refused.dump), "font none\n");
  EXPECT_NE(FileBytes("refused.txt").find("File : bad.bdf: line 3: the font's glyphs are 99 x 99"), std::string::npos)
      << FileBytes("refused.txt");
  const ProgramRun droppedBad = RunWithFont("drop 100 100 bad.bdf\ntext refused.txt\n" + kCancelClick, {});
  EXPECT_EQ(FontLines(droppedBad.dump), "font none\n");
  EXPECT_NE(FileBytes("refused.txt").find("File : bad.bdf: line 3:"), std::string::npos);
}

// The file dialog's check of a font, spoiling the file after its reading: a
// second reading of the file would find no font in it.
bool ReadThenSpoil(const std::string& path, int meshSize, OpenFont& font, std::string& error) {
  const bool read = ReadFontFile(path, meshSize, font, error);
  WriteBytes(path, "not a font\n");
  return read;
}

TEST(FontSession, TheFileDialogsLoadOpensTheFontItsCheckRead) {
  ScratchDir dir;
  WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
  OpenFont original;
  std::string error;
  ASSERT_TRUE(ReadFontFile("kiri.bdf", 16, original, error)) << error;
  auto s = StartedSession(kLoadClick + "type kiri.bdf\nkey enter\nkey escape\n");
  Program& p = s->program;
  p.files.ReadFont = ReadThenSpoil;
  RunUntilEnd([&] {
    FileDialog(p, 1);
    OpenWaitingFont(p);
  });
  ASSERT_TRUE(p.font.open);
  EXPECT_EQ(p.font.path, "kiri.bdf");
  EXPECT_EQ(p.font.font.glyphs.size(), original.font.glyphs.size());
  EXPECT_EQ(p.font.text, original.text);
  EXPECT_EQ(p.font.opening, 1u);
}

TEST(FontSession, AFontThatCannotOpenAtStartIsToldOnStandardError) {
  ScratchDir dir;
  WriteBytes("bad.hex", "E000:00\n");
  testing::internal::CaptureStderr();
  const ProgramRun run = RunWithFont("", {"bad.hex"});
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "tesserka: bad.hex: line 1: a glyph has 64 hexadecimal digits (16 x 16) or 32 (8 x 16), not 2\n");
  EXPECT_EQ(FontLines(run.dump), "font none\n");
}

TEST(FontSession, CtrlSWithoutAFontBeepsAndAFailedSaveIsShownWithItsReason) {
  ScratchDir dir;
  const ProgramRun none = RunWithFont("key ctrl+s\n", {});
  EXPECT_EQ(FontLines(none.dump), "font none\n");
  // With nothing picked, nothing is saved.
  WriteBytes("big.txt", JoinTextLines(Blank(24)));
  const ProgramRun refused = RunWithFont("key escape\n" + kFileLeftClick + kLoadClick + "type big.txt\nkey enter\n" +
                                      "key ctrl+s\ntext refused.txt\n" + kCancelClick,
                                  {"kiri.bdf"});
  EXPECT_EQ(FileBytes("kiri.bdf"), FileBytes(kFonts + "foreign.bdf"));
  EXPECT_NE(FileBytes("refused.txt").find("File : kiri.bdf: no character is picked"), std::string::npos)
      << FileBytes("refused.txt");
}

}  // namespace

namespace {

// The same font opened again while a free code point's drawing is unsaved:
// Save writes it, and the font read after the answer holds it, so a later
// save of another character keeps it. Each road a font comes in by.
TEST(FontSession, TheFontOpenedAgainHoldsTheCharacterItsQuestionSaved) {
  const std::string opens[] = {
      "drop 100 100 kiri.bdf\n",
      kFileLeftClick + kLoadClick + "type kiri.bdf\nkey enter\n",
  };
  for (const std::string& open : opens) {
    ScratchDir dir;
    const ProgramRun run = RunWithFont("type E010\nkey enter\nclick left 28 28\n" + open + kSaveAnswer +
                                           "text page.txt\ntype E011\nkey enter\nclick left 44 28\nkey ctrl+s\n",
                                       {"kiri.bdf"});
    EXPECT_NE(FileBytes("page.txt").find("kiri.bdf   16 x 16   5 characters"), std::string::npos) << open << FileBytes("page.txt");
    EXPECT_EQ(FontLines(run.dump), "font kiri.bdf\nchar U+E011\n") << open;
    const std::vector<char32_t> codes = CodesIn("kiri.bdf");
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0xE010), 1) << open;
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0xE011), 1) << open;
    EXPECT_EQ(codes.size(), 6u) << open;  // its four and the two new ones
  }
}

// Another font while a character is changed: the question comes before the
// new font is read; Cancel keeps the old font and its pick, Discard opens
// the new one with nothing picked, Save saves into the old one first.
TEST(FontSession, AnotherFontIsOpenedOnlyAfterTheQuestion) {
  const struct {
    std::string answer, fontLines;
    bool saved;
  } cases[] = {
      {kCancelAnswer, "font kiri.bdf\nchar U+E001\n", false},
      {kDiscardAnswer, "font other.bdf\nchar none\n", false},
      {kSaveAnswer, "font other.bdf\nchar none\n", true},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    WriteBytes("other.bdf", FileBytes(kFonts + "foreign.bdf"));
    const ProgramRun run = RunWithFont("type E001\nkey enter\nclick left 140 140\ndrop 100 100 other.bdf\n" + c.answer +
                                           "key escape\n",
                                       {"kiri.bdf"});
    EXPECT_EQ(FontLines(run.dump), c.fontLines) << c.answer;
    EXPECT_EQ(FileBytes("kiri.bdf") != FileBytes(kFonts + "foreign.bdf"), c.saved) << c.answer;
    EXPECT_EQ(FileBytes("other.bdf"), FileBytes(kFonts + "foreign.bdf")) << c.answer;
  }
}

// The "Save" and "Characters" buttons: drawn only while a font is open, on
// a row that is black without one; Save says what it saved on the message
// line until the next action, Characters shows the page (and its click is
// not taken again by the page's "Back", which lies under it).
TEST(FontSession, TheFontButtonsSaveAndShowThePage) {
  ScratchDir dir;
  {
    auto s = StartedSession();
    for (const FontButtonPlace& b : kFontButtons) {
      const Rect box = ButtonBox(b.row, b.column, static_cast<int>(b.label.size()));
      for (int y = box.y1; y <= box.y2; ++y)
        for (int x = box.x1; x <= box.x2; ++x) ASSERT_EQ(ShownDot(s->program, x, y), 0) << x << "," << y;
    }
    EXPECT_EQ(TextRow(s->program, 24).find("Save"), std::string::npos);
  }
  const ProgramRun run = RunWithFont(
      "type E003\nkey enter\nclick left 28 28\nclick left 50 375\ntext saved.txt\ntype l\n"
      "text after.txt\nmove 590 375\npress left\nwait 5\nrelease left\ntext page.txt\nkey escape\n",
      {"kiri.bdf"});
  EXPECT_EQ(FontLines(run.dump), "font kiri.bdf\nchar U+E003\n");
  EXPECT_NE(FileBytes("saved.txt").find(" Save "), std::string::npos);
  EXPECT_NE(FileBytes("saved.txt").find("Characters"), std::string::npos);
  EXPECT_NE(FileBytes("saved.txt").find("U+E003 saved into kiri.bdf"), std::string::npos) << FileBytes("saved.txt");
  EXPECT_EQ(FileBytes("after.txt").find("saved into"), std::string::npos) << "a key is the next action";
  EXPECT_NE(FileBytes("page.txt").find("kiri.bdf   16 x 16   4 characters"), std::string::npos) << FileBytes("page.txt");
  PatternFont font;
  std::string error;
  ASSERT_TRUE(ReadBdfFont(FileBytes("kiri.bdf"), font, nullptr, error)) << error;
  EXPECT_EQ(RowsOfDots(font.glyphs.back().dots)[0][0], '#');
}

// Opened from any page, the font's buttons' boxes are on the editor's page.
TEST(FontSession, TheFontButtonsAreDrawnOnTheEditorsPage) {
  ScratchDir dir;
  auto s = StartedSession();
  OpenForeign(*s);
  for (const FontButtonPlace& b : kFontButtons) {
    const Rect box = ButtonBox(b.row, b.column, static_cast<int>(b.label.size()));
    for (const auto& [x, y] : {std::pair{box.x1, box.y1}, std::pair{box.x2, box.y2}, std::pair{box.x1, box.y2}})
      EXPECT_EQ(ShownDot(s->program, x, y), static_cast<int>(Colour::Cyan)) << b.label << " " << x << "," << y;
  }
}

// With nobody to ask (a signal ends the program), a changed character is
// saved; one that cannot be saved is told.
TEST(FontSession, LeavingUnaskedSavesTheChangedCharacter) {
  ScratchDir dir;
  auto s = StartedSession();
  Program& p = s->program;
  OpenForeign(*s);
  PickCharacter(p, 0xE001, 1);
  GridCell(p.editor, 1, 8, 8) = '#';
  std::ostringstream errors;
  LeaveCharacterUnasked(p, errors);
  EXPECT_EQ(errors.str(), "");
  EXPECT_FALSE(CharacterChanged(p));
  EXPECT_EQ(RowsOfDots(GlyphOf(p.font, 0xE001)->dots)[7][7], '#');
  LoadPattern(p, 1, LoadMode::Load, Blank(24));
  LeaveCharacterUnasked(p, errors);
  EXPECT_EQ(errors.str(), "tesserka: U+E001 was not saved: kiri.bdf: its characters are 16 x 16, the mesh is 24!\n");
}

}  // namespace
