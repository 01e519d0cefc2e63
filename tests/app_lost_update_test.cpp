// Another program's change to the open font's file between its reading and
// a save or delete: the question and each of its answers, a file removed
// meanwhile, the save on a signal with nobody to ask, two editors saving
// into one font, and the whole program on a script.
#include <algorithm>
#include <sstream>

#include "app/font_session.h"
#include "fonts/glyph_dots.h"
#include "editor/code_points.h"
#include "editor/message_line.h"
#include "editor/pattern_store.h"
#include "files/pattern_files.h"
#include "files_test_support.h"
#include "fonts/font_document.h"
#include "fonts/font_reader.h"

namespace {

const std::string kFonts = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/";

// The buttons of the question about another program's change: Reload where
// the changed-character question has Save, Overwrite (and a removed file's
// Write anew) where it has Discard, Cancel at its own place.
const std::string kReload = "click left 190 215\n";
const std::string kOverwrite = "click left 300 215\n";
const std::string kCancel = "click left 410 215\n";


bool Holds(const std::vector<char32_t>& codes, char32_t code) {
  return std::count(codes.begin(), codes.end(), code) == 1;
}

// Another editor adds a glyph of code to the file: its first row set.
void AddGlyphElsewhere(const std::string& file, char32_t code) {
  OpenFont other;
  std::string error;
  ASSERT_TRUE(ReadFontFile(file, 16, other, error)) << error;
  other.picked = true;
  other.code = code;
  GridRows grid;
  grid.fill(std::string(kRows, '-'));
  grid[0].replace(0, 16, 16, '#');
  HostServices services;
  FontExports exports;
  ASSERT_TRUE(SaveCharacter(other, grid, 16, services, exports, error)) << error;
}

// A session with kiri.bdf open and U+E010 (a free code point) drawn in
// grid 1, the script holding what follows.
std::unique_ptr<HeadlessSession> DrawnSession(const std::string& script, char32_t code = 0xE010) {
  WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
  auto s = StartedSession(script);
  std::string error;
  EXPECT_TRUE(OpenFontLeavingPage(*s, "kiri.bdf", error)) << error;
  PickCharacter(s->program, code, 1);
  GridCell(s->program.editor, 1, 8, 8) = '#';
  return s;
}

// Ctrl+S after another editor added U+E020: the question, then each answer.
TEST(LostUpdate, ASaveIntoAFileAnotherProgramChangedAsksWhatToDo) {
  const struct {
    const char* what;
    std::string answer;
    bool ours, theirs;  // U+E010 and U+E020 in the file after
    std::string message;
  } cases[] = {
      {"reload", kReload, true, true, "U+E010 saved into kiri.bdf as read again"},
      {"overwrite", kOverwrite, true, false, "U+E010 saved into kiri.bdf"},
      {"overwrite, right button", "click right 300 215\n", true, false, "U+E010 saved into kiri.bdf"},
      {"cancel", kCancel, false, true, "U+E010 not saved: kiri.bdf left as it is"},
      {"escape", "key escape\n", false, true, "U+E010 not saved: kiri.bdf left as it is"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    auto s = DrawnSession("text asked.txt\n" + c.answer);
    Program& p = s->program;
    AddGlyphElsewhere("kiri.bdf", 0xE020);
    const std::string theirs = FileBytes("kiri.bdf");
    const std::vector<uint8_t> page = p.machine.display.pages[0];
    SaveCharacterKey(p);
    EXPECT_EQ(s->next, s->script.size()) << c.what << ": the answer was taken";
    const std::string asked = FileBytes("asked.txt");
    EXPECT_NE(asked.find("kiri.bdf was changed by another program!"), std::string::npos) << c.what << asked;
    for (const char* button : {" Reload ", " Overwrite ", " Cancel "})
      EXPECT_NE(asked.find(button), std::string::npos) << c.what << button;
    EXPECT_TRUE(p.machine.display.pages[0] == page) << c.what << ": the box is taken off again";
    const std::vector<char32_t> codes = CodesIn("kiri.bdf");
    EXPECT_EQ(Holds(codes, 0xE010), c.ours) << c.what;
    EXPECT_EQ(Holds(codes, 0xE020), c.theirs) << c.what;
    EXPECT_TRUE(Holds(codes, 0xE001) && Holds(codes, 0xE003)) << c.what;
    if (!c.ours) {
      EXPECT_EQ(FileBytes("kiri.bdf"), theirs) << c.what;
    }
    EXPECT_EQ(CharacterChanged(p), !c.ours) << c.what;
    EXPECT_EQ(p.message.text, c.message) << c.what;
    // The record is the file as written: a later save asks nothing.
    if (c.ours) {
      OpenFont read;
      std::string error;
      ASSERT_TRUE(ReadFontFile("kiri.bdf", 16, read, error)) << error;
      EXPECT_EQ(p.font.text, read.text) << c.what;
      EXPECT_EQ(FontFileChange(p.font), FileChange::Unchanged) << c.what;
    }
  }
}

// Nothing is asked when the file is as read, or only touched; a font's
// file written by our own save is not another program's change.
TEST(LostUpdate, OurOwnSavesAndATouchAskNothing) {
  ScratchDir dir;
  auto s = DrawnSession("");  // a question would poll past the script's end
  Program& p = s->program;
  SaveCharacterKey(p);
  EXPECT_EQ(p.message.text, "U+E010 saved into kiri.bdf");
  GridCell(p.editor, 1, 9, 9) = '#';
  std::filesystem::last_write_time("kiri.bdf", std::filesystem::file_time_type::clock::now());
  SaveCharacterKey(p);
  EXPECT_EQ(p.message.text, "U+E010 saved into kiri.bdf");
  std::string error;
  ASSERT_TRUE(DeleteCharacter(p, 0xE001, error)) << error;
  EXPECT_FALSE(Holds(CodesIn("kiri.bdf"), 0xE001));
  EXPECT_TRUE(Holds(CodesIn("kiri.bdf"), 0xE010));
}

// A save refused for its own reason (a grid at another size) says that
// reason without asking about the file first.
TEST(LostUpdate, ASaveRefusedAnywayAsksNothing) {
  ScratchDir dir;
  auto s = DrawnSession("");  // a question would poll past the script's end
  Program& p = s->program;
  AddGlyphElsewhere("kiri.bdf", 0xE020);
  const std::string theirs = FileBytes("kiri.bdf");
  LoadPattern(p, 1, LoadMode::Load, std::vector<std::string>(24, std::string(24, '-')));
  std::string error;
  EXPECT_FALSE(SaveCharacter(p, error));
  EXPECT_EQ(error, ": its characters are 16 x 16, the mesh is 24!");
  EXPECT_EQ(FileBytes("kiri.bdf"), theirs);
}

// Two editors on one font: each save goes into the file as the other left
// it (Reload), so neither undoes the other's characters.
TEST(LostUpdate, TwoEditorsSavingIntoOneFontKeepEachOthersCharacters) {
  ScratchDir dir;
  auto a = DrawnSession(kReload, 0xE010);
  auto b = StartedSession(kReload);
  std::string error;
  ASSERT_TRUE(OpenFontLeavingPage(*b, "kiri.bdf", error)) << error;
  PickCharacter(b->program, 0xE011, 1);
  GridCell(b->program.editor, 1, 2, 2) = '#';
  SaveCharacterKey(a->program);  // the file as both read it: nothing asked
  SaveCharacterKey(b->program);  // asks, Reload
  PickCharacter(a->program, 0xE012, 1);
  GridCell(a->program.editor, 1, 3, 3) = '#';
  SaveCharacterKey(a->program);  // asks, Reload
  const std::vector<char32_t> codes = CodesIn("kiri.bdf");
  for (char32_t code : {0xE001, 0x41, 0x67, 0xE003, 0xE010, 0xE011, 0xE012}) EXPECT_TRUE(Holds(codes, code)) << CodePointName(code);
  EXPECT_EQ(codes.size(), 7u);
  EXPECT_EQ(a->next, a->script.size());
  EXPECT_EQ(b->next, b->script.size());
  EXPECT_EQ(a->program.font.font.glyphs.size(), 7u) << "the record holds what the other editor saved";
}

// Delete asks too: Reload deletes from the file as the other program left
// it, Overwrite from the file as read here, Cancel deletes nothing.
TEST(LostUpdate, ADeleteFromAChangedFileAsksFirst) {
  const struct {
    std::string answer;
    bool deleted, theirs;
  } cases[] = {
      {kReload, true, true},
      {kOverwrite, true, false},
      {kCancel, false, true},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    auto s = DrawnSession(c.answer, 0xE001);
    Program& p = s->program;
    AddGlyphElsewhere("kiri.bdf", 0xE020);
    std::string error;
    EXPECT_EQ(DeleteCharacter(p, 0xE001, error), c.deleted) << c.answer;
    EXPECT_EQ(error, "") << c.answer;
    const std::vector<char32_t> codes = CodesIn("kiri.bdf");
    EXPECT_EQ(Holds(codes, 0xE001), !c.deleted) << c.answer;
    EXPECT_EQ(Holds(codes, 0xE020), c.theirs) << c.answer;
    EXPECT_TRUE(Holds(codes, 0xE003)) << c.answer;
  }
}

// A file removed meanwhile: "Write anew" writes the font as read here with
// the change, Cancel writes nothing; a save and a delete alike.
TEST(LostUpdate, AFileRemovedMeanwhileIsWrittenAnewOnlyWhenAsked) {
  for (const bool deleting : {false, true})
    for (const std::string& answer : {kOverwrite, kCancel}) {
      ScratchDir dir;
      auto s = DrawnSession("text asked.txt\n" + answer, 0xE001);
      Program& p = s->program;
      std::filesystem::remove("kiri.bdf");
      std::string error;
      const bool written = deleting ? DeleteCharacter(p, 0xE001, error) : SaveCharacter(p, error);
      const std::string label = answer + (deleting ? " delete" : " save");
      EXPECT_EQ(error, "") << label;
      EXPECT_NE(FileBytes("asked.txt").find("kiri.bdf was removed by another program!"), std::string::npos) << label;
      EXPECT_NE(FileBytes("asked.txt").find(" Write anew "), std::string::npos) << label;
      EXPECT_EQ(FileBytes("asked.txt").find(" Reload "), std::string::npos) << label;
      EXPECT_EQ(written, answer == kOverwrite) << label;
      EXPECT_EQ(std::filesystem::exists("kiri.bdf"), written) << label;
      if (!written) continue;
      const std::vector<char32_t> codes = CodesIn("kiri.bdf");
      EXPECT_EQ(Holds(codes, 0xE001), !deleting) << label;
      EXPECT_TRUE(Holds(codes, 0x41) && Holds(codes, 0xE003)) << label;
      if (!deleting) {
        EXPECT_EQ(RowsOfDots(GlyphOf(p.font, 0xE001)->dots)[7][7], '#') << label;
      }
    }
}

// The changed-character question's Save asks about the file too: its Cancel
// leaves nothing written and the character not left; Reload saves.
TEST(LostUpdate, TheChangedCharacterQuestionsSaveAsksAboutTheFile) {
  const std::string save = "click left 190 215\n";
  for (const auto& [answer, mayLeave] : {std::pair{kCancel, false}, std::pair{kReload, true}}) {
    ScratchDir dir;
    auto s = DrawnSession(save + answer);
    Program& p = s->program;
    AddGlyphElsewhere("kiri.bdf", 0xE020);
    const std::string theirs = FileBytes("kiri.bdf");
    EXPECT_EQ(MayLeaveCharacter(p), mayLeave) << answer;
    EXPECT_EQ(CharacterChanged(p), !mayLeave) << answer;
    EXPECT_TRUE(Holds(CodesIn("kiri.bdf"), 0xE020)) << answer;
    EXPECT_EQ(Holds(CodesIn("kiri.bdf"), 0xE010), mayLeave) << answer;
    if (!mayLeave) {
      EXPECT_EQ(FileBytes("kiri.bdf"), theirs);
    }
    EXPECT_EQ(s->next, s->script.size()) << answer;
  }
}

// A new font's name where another program has put a file meanwhile: Reload
// saves the character into that file.
TEST(LostUpdate, ANewFontsFileMadeMeanwhileIsReadBeforeTheFirstSave) {
  ScratchDir dir;
  auto s = StartedSession(kReload);
  Program& p = s->program;
  std::string error;
  ASSERT_TRUE(OpenFontLeavingPage(*s, "new.bdf", error)) << error;
  PickCharacter(p, 0xE010, 1);
  GridCell(p.editor, 1, 8, 8) = '#';
  WriteBytes("new.bdf", FileBytes(kFonts + "foreign.bdf"));
  ASSERT_TRUE(SaveCharacter(p, error)) << error;
  const std::vector<char32_t> codes = CodesIn("new.bdf");
  EXPECT_TRUE(Holds(codes, 0xE010) && Holds(codes, 0xE001) && Holds(codes, 0xE003));
  EXPECT_FALSE(p.font.isNew);
}

// With nobody to ask (a signal), another program's change is never written
// over: the file is read again and the character saved into it; a removed
// file is written anew; a file that no longer reads is left alone. Each is
// said on standard error.
TEST(LostUpdate, TheSaveOnASignalKeepsAnotherProgramsChange) {
  const struct {
    const char* what;
    std::function<void()> change;
    std::string errors;
    bool ours, theirs;
  } cases[] = {
      {"changed", [] { AddGlyphElsewhere("kiri.bdf", 0xE020); },
       "tesserka: kiri.bdf was changed by another program: read again, U+E010 saved into it\n", true, true},
      {"removed", [] { std::filesystem::remove("kiri.bdf"); },
       "tesserka: kiri.bdf was removed by another program: written anew with U+E010\n", true, false},
      {"spoilt", [] { WriteBytes("kiri.bdf", "not a font\n"); },
       "tesserka: U+E010 was not saved: kiri.bdf was changed by another program, and reading it again: kiri.bdf: "
       "line 1: not a BDF font (it does not start with STARTFONT)\n",
       false, false},
      {"unchanged", [] {}, "", true, false},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    auto s = DrawnSession("");
    c.change();
    const std::string before = FileBytes("kiri.bdf");
    std::ostringstream errors;
    LeaveCharacterUnasked(s->program, errors);
    EXPECT_EQ(errors.str(), c.errors) << c.what;
    if (!c.ours) {
      EXPECT_EQ(FileBytes("kiri.bdf"), before) << c.what;
      continue;
    }
    const std::vector<char32_t> codes = CodesIn("kiri.bdf");
    EXPECT_TRUE(Holds(codes, 0xE010)) << c.what;
    EXPECT_EQ(Holds(codes, 0xE020), c.theirs) << c.what;
    EXPECT_TRUE(Holds(codes, 0xE003)) << c.what;
  }
}

// The whole program: kiri.bdf named at start, U+E003 picked and changed,
// the file replaced by the script (through the clipboard) with one that
// holds another character, Ctrl+S and the answer.
TEST(LostUpdate, TheWholeProgramAsksOnCtrlS) {
  for (const auto& [answer, theirs] : {std::pair{kReload, true}, std::pair{kOverwrite, false}}) {
    ScratchDir dir;
    WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
    WriteBytes("other.bdf", FileBytes(kFonts + "foreign.bdf"));
    AddGlyphElsewhere("other.bdf", 0xE020);
    auto s = Session("type E003\nkey enter\nclick left 28 28\nclipboard set other.bdf\nclipboard get kiri.bdf\n"
                     "key ctrl+s\ntext asked.txt\n" + answer + "text saved.txt\ndump state.dump\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunHeadless(*s, {"kiri.bdf"}), 0);
    // Only what reading the font let pass, at start-up.
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("another program"), std::string::npos);
    EXPECT_NE(FileBytes("asked.txt").find("kiri.bdf was changed by another program!"), std::string::npos);
    EXPECT_NE(FileBytes("saved.txt").find(theirs ? "U+E003 saved into kiri.bdf as read again" : "U+E003 saved into kiri.bdf"),
              std::string::npos)
        << FileBytes("saved.txt");
    const std::string dump = FileBytes("state.dump");
    EXPECT_EQ(dump.substr(dump.find("font ")), "font kiri.bdf\nchar U+E003\n");
    const std::vector<char32_t> codes = CodesIn("kiri.bdf");
    EXPECT_EQ(Holds(codes, 0xE020), theirs) << answer;
    PatternFont font;
    std::string error;
    ASSERT_TRUE(ReadBdfFont(FileBytes("kiri.bdf"), font, nullptr, error)) << error;
    const auto e003 = std::find_if(font.glyphs.begin(), font.glyphs.end(), [](const PatternGlyph& g) { return g.code == 0xE003; });
    ASSERT_NE(e003, font.glyphs.end());
    EXPECT_EQ(RowsOfDots(e003->dots)[0][0], '#') << answer;
  }
}

// The same font dropped again after another program changed it is read
// again, its page counting the other program's character.
TEST(LostUpdate, TheSameFontOpenedAgainAfterAChangeIsReadAgain) {
  ScratchDir dir;
  WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
  WriteBytes("other.bdf", FileBytes(kFonts + "foreign.bdf"));
  AddGlyphElsewhere("other.bdf", 0xE020);
  auto s = Session("key escape\nclipboard set other.bdf\nclipboard get kiri.bdf\n"
                   "drop 100 100 kiri.bdf\ntext page.txt\nkey escape\n");
  testing::internal::CaptureStderr();
  RunHeadless(*s, {"kiri.bdf"});
  testing::internal::GetCapturedStderr();
  EXPECT_NE(FileBytes("page.txt").find("kiri.bdf   16 x 16   5 characters"), std::string::npos) << FileBytes("page.txt");
}

}  // namespace
