// The font as the document: open, pick, save and delete, with every byte of
// the file outside the glyph's block kept; new fonts; refusals that change
// nothing.
#include <sys/stat.h>

#include "app/font_session.h"
#include "fonts/glyph_dots.h"
#include "editor/code_points.h"
#include "editor/pattern_store.h"
#include "files/pattern_files.h"
#include "files_test_support.h"
#include "fonts/family_name.h"
#include "fonts/font_document.h"
#include "fonts/font_install.h"
#include "fonts/font_reader.h"
#include "fonts/font_writer.h"
#include "fonts/truetype_writer.h"
#include "fonts/web_font.h"
#include "hosts/convert_command_line.h"
#include "hosts/desktop_services.h"

namespace {

// The test data is reached through the source directory, because the bare names in the tests
// belong to the scratch directory.
const std::string kFonts = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/";

// The order of the members matters. The scratch directory is made before the session starts and
// outlives it, as members are destroyed in reverse order, and p refers into the session, so s must
// be set before it.
struct FontSession {
  ScratchDir dir;
  std::unique_ptr<HeadlessSession> s = StartedSession();
  Program& p = s->program;
};

// A failed ASSERT returns from this helper only; the calling test records the failure and goes on.
void Open(FontSession& f, const std::string& name) {
  std::string error;
  ASSERT_TRUE(OpenFontLeavingPage(*f.s, name, error)) << error;
}

// Rows are text with '-' for a dot that is not set and '#' for one that is, the form GridPicture
// and RowsOfDots are compared in.
std::vector<std::string> Blank(int n) { return std::vector<std::string>(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '-')); }

// A glyph of side n with a diagonal and a dot at (row, column) 1-based.
PatternGlyph Drawn(char32_t code, int n, int row, int column) {
  // The diagonal makes the picture easy to tell from a blank one, and the extra dot tells two
  // pictures apart. Drawn(code, 16, 16, 1) sets index (15, 0), the bottom left corner; with row
  // equal to column the dot falls on the diagonal and adds nothing.
  PatternGlyph g{code, BlankDots(n)};
  for (int k = 0; k < n; ++k) SetDot(g.dots, k, k);
  SetDot(g.dots, row - 1, column - 1);
  return g;
}

// This changes the editor's grid and not which character is picked, so PickCharacter must come
// first: a save takes its code point from the pick.
void DrawIntoGrid1(Program& p, const PatternGlyph& g) { SetPicture(p.editor, 1, RowsOfDots(g.dots)); }

// The foreign font as read: its glyphs' boxes hold their set dots.
PatternFont ForeignFont() {
  // BdfGlyphText takes the font as well as the glyph, as the font's box form decides how a block
  // is written. Expected blocks are therefore made with this font and not with a default one, or
  // they could differ from what a save splices in.
  PatternFont font;
  std::string error;
  EXPECT_TRUE(ReadBdfFont(FileBytes(kFonts + "foreign.bdf"), font, nullptr, error)) << error;
  EXPECT_EQ(font.boxes, BoxForm::SetDots);
  return font;
}

// The result is read from the disk and not from the record's text, so a comparison with it covers
// the write too. EXPECT is used because ASSERT cannot return from a function that has a value.
std::string Saved(Program& p) {
  std::string error;
  EXPECT_TRUE(SaveCharacter(p, error)) << error;
  return FileBytes(p.font.path);
}

// The foreign font with its "CHARS 5" line saying count.
std::string ForeignCounting(const std::string& text, int count) {
  // The 8 characters replaced are "CHARS 5" and its line end. The text must still hold that line:
  // without it find gives npos and replace throws.
  std::string out = text;
  out.replace(out.find("CHARS 5\n"), 8, "CHARS " + std::to_string(count) + "\n");
  return out;
}

TEST(FontDocument, SavingAForeignCharacterReplacesOnlyItsBlock) {
  FontSession f;
  const std::string original = FileBytes(kFonts + "foreign.bdf");
  WriteBytes("kiri.bdf", original);
  Open(f, "kiri.bdf");
  PickCharacter(f.p, 0xE003, 1);
  EXPECT_EQ(GridPicture(f.p.editor, 1, 16)[0], "-------#########");
  EXPECT_FALSE(CharacterChanged(f.p));
  const PatternGlyph drawn = Drawn(0xE003, 16, 16, 1);
  DrawIntoGrid1(f.p, drawn);
  EXPECT_TRUE(CharacterChanged(f.p));

  // The expected file is spliced by hand from the original bytes. The block of uniE003 is the last
  // one, so it ends where ENDFONT begins; everything before and after stays byte for byte.
  std::string expected = original;
  const size_t start = expected.find("STARTCHAR uniE003\n");
  expected.replace(start, expected.find("ENDFONT") - start, BdfGlyphText(drawn, ForeignFont()));
  EXPECT_EQ(Saved(f.p), expected);
  EXPECT_FALSE(CharacterChanged(f.p));
  EXPECT_EQ(RowsOfDots(GlyphOf(f.p.font, 0xE003)->dots), RowsOfDots(drawn.dots));
  // The font in the record is the file's: read afresh, it is the same.
  OpenFont reread;
  std::string error;
  ASSERT_TRUE(ReadFontFile("kiri.bdf", 16, reread, error)) << error;
  // The file's CHARS line says 5 but 4 glyphs are read: a block can be counted and kept in the
  // file without being a glyph of the record.
  EXPECT_EQ(reread.font.glyphs.size(), 4u);
  EXPECT_EQ(reread.font.family, "Kiri Gaiji");
}

TEST(FontDocument, ANewCodePointGoesInCodeOrderAndCountsInChars) {
  const std::string original = FileBytes(kFonts + "foreign.bdf");
  // The file as a whole is not in code order, since its letters come after the gaiji. U+0042 must
  // therefore go in front of g (U+0067) and not at the top of the file, although it is lower than
  // the gaiji's codes.
  const struct {
    char32_t code;
    std::string before;  // the line its block goes in front of
  } cases[] = {
      {0xE002, "STARTCHAR uniE003\n"},  // between two gaiji
      {U'B', "STARTCHAR g\n"},          // among the letters, after the gaiji in the file
      {0xF000, "ENDFONT\n"},            // past every code point
  };
  for (const auto& c : cases) {
    FontSession f;
    WriteBytes("kiri.bdf", original);
    Open(f, "kiri.bdf");
    PickCharacter(f.p, c.code, 1);
    EXPECT_EQ(GridPicture(f.p.editor, 1, 16), Blank(16));
    const PatternGlyph drawn = Drawn(c.code, 16, 1, 16);
    DrawIntoGrid1(f.p, drawn);
    // CHARS goes from 5 to 6 while the record goes from 4 glyphs to 5, so the count is taken from
    // the file's line and not from the record's glyphs.
    std::string expected = ForeignCounting(original, 6);
    expected.insert(expected.find(c.before), BdfGlyphText(drawn, ForeignFont()));
    EXPECT_EQ(Saved(f.p), expected) << CodePointName(c.code);
    ASSERT_NE(GlyphOf(f.p.font, c.code), nullptr);
    EXPECT_EQ(f.p.font.font.glyphs.size(), 5u);
  }
}

TEST(FontDocument, DeletingRemovesTheBlockAndLeavesTheRest) {
  FontSession f;
  const std::string original = FileBytes(kFonts + "foreign.bdf");
  WriteBytes("kiri.bdf", original);
  Open(f, "kiri.bdf");
  std::string error;
  ASSERT_TRUE(DeleteCharacter(f.p, U'g', error)) << error;
  // The block runs from its own STARTCHAR to the next one, so both the count and the lines of the
  // glyph go. The block of ornament behind it must stay.
  std::string expected = ForeignCounting(original, 4);
  const size_t start = expected.find("STARTCHAR g\n");
  expected.erase(start, expected.find("STARTCHAR ornament") - start);
  EXPECT_EQ(FileBytes("kiri.bdf"), expected);
  EXPECT_EQ(GlyphOf(f.p.font, U'g'), nullptr);
  // A second delete finds no glyph and must fail before it touches the file; otherwise CHARS would
  // be lowered again for a block that is already gone.
  EXPECT_FALSE(DeleteCharacter(f.p, U'g', error));
  EXPECT_EQ(error, ": U+0067 has no character to delete!");
  EXPECT_EQ(FileBytes("kiri.bdf"), expected);
}

TEST(FontDocument, ANewFontIsWrittenAtTheFirstSaveAtTheMeshSize) {
  FontSession f;
  // The pattern is blank; it is loaded to set the mesh to 24, from which the new font takes its
  // size.
  LoadPattern(f.p, 1, LoadMode::Load, Blank(24));
  Open(f, "my-gaiji.bdf");
  // Opening a .bdf name that does not exist succeeds and marks the font as new, but writes nothing
  // until a character is saved.
  EXPECT_TRUE(f.p.font.isNew);
  EXPECT_TRUE(DirectoryNames().empty());
  PickCharacter(f.p, 0xE010, 1);
  EXPECT_EQ(f.p.editor.MeshSize, 24);
  const PatternGlyph drawn = Drawn(0xE010, 24, 3, 20);
  DrawIntoGrid1(f.p, drawn);
  PatternFont font;
  // The family comes from the file name, with the hyphen turned into an underscore: my-gaiji.bdf
  // gives my_gaiji.
  font.family = "my_gaiji";
  font.size = 24;
  font.glyphs = {drawn};
  EXPECT_EQ(Saved(f.p), BdfText(font));
  EXPECT_FALSE(f.p.font.isNew);
  // The second character is spliced into the written file.
  PickCharacter(f.p, 0xE001, 1);
  const PatternGlyph second = Drawn(0xE001, 24, 24, 1);
  DrawIntoGrid1(f.p, second);
  // U+E001 is lower than U+E010, so it goes first. The spliced file must equal the text the writer
  // makes of both glyphs at once, the CHARS count included.
  font.glyphs.insert(font.glyphs.begin(), second);
  EXPECT_EQ(Saved(f.p), BdfText(font));
}

TEST(FontDocument, PickingChangesTheMeshAsALoadDoesAndGridTwoIsAReference) {
  FontSession f;
  PatternFont font;
  font.family = "Big";
  font.size = 32;
  font.glyphs = {Drawn(0xE000, 32, 1, 32), Drawn(0xE001, 32, 32, 1)};
  WriteBytes("big.bdf", BdfText(font));
  Open(f, "big.bdf");
  // Opening leaves the mesh alone; it goes from 16 to the font's 32 at the first pick.
  EXPECT_EQ(f.p.editor.MeshSize, 16);
  PickCharacter(f.p, 0xE001, 2);
  EXPECT_EQ(f.p.editor.MeshSize, 32);
  EXPECT_EQ(GridPicture(f.p.editor, 2, 32), RowsOfDots(font.glyphs[1].dots));
  // A pick into grid 2 only shows the glyph. It must not become the picked character, or a save
  // could write grid 1 under the code of the reference.
  EXPECT_FALSE(f.p.font.picked);
  PickCharacter(f.p, 0xE000, 1);
  EXPECT_EQ(GridPicture(f.p.editor, 1, 32), RowsOfDots(font.glyphs[0].dots));
  EXPECT_TRUE(f.p.font.picked);
  EXPECT_EQ(f.p.font.code, 0xE000u);
  EXPECT_FALSE(CharacterChanged(f.p));
}

TEST(FontDocument, HexFontsKeepTheirOtherLinesAndLineEnds) {
  FontSession f;
  // The 32 digits are a glyph 8 dots wide and 16 high, where the 64 digits of the next line are 16
  // by 16. Saving another character must leave this line as it is, with its CR LF.
  const std::string narrow = "0041:0000000018242442427E424242420000\r\n";
  const std::string last = "E005:" + std::string(64, 'F');
  WriteBytes("u.hex", narrow + last);  // no line end after the last line
  Open(f, "u.hex");
  PickCharacter(f.p, 0xE006, 1);
  const PatternGlyph drawn = Drawn(0xE006, 16, 2, 9);
  DrawIntoGrid1(f.p, drawn);
  // The old last line first gains a line end, or the new glyph would run on in the same line. Both
  // ends are CR LF, as the file's first line has it.
  EXPECT_EQ(Saved(f.p), narrow + last + "\r\n" + HexGlyphLine(drawn, 16) + "\r\n");
  PickCharacter(f.p, 0xE005, 1);
  DrawIntoGrid1(f.p, Drawn(0xE005, 16, 1, 1));
  // U+E005 is replaced in its place, in front of U+E006, and not moved to the end.
  EXPECT_EQ(Saved(f.p), narrow + HexGlyphLine(Drawn(0xE005, 16, 1, 1), 16) + "\r\n" + HexGlyphLine(drawn, 16) + "\r\n");
}

TEST(FontDocument, ASaveThatCannotBeDoneChangesNoFile) {
  FontSession f;
  const std::string original = FileBytes(kFonts + "foreign.bdf");
  // The font lies in a folder of its own so that the folder can be made read-only. That stops the
  // save although the file's own mode is not changed, since a save needs to make an entry in the
  // folder.
  std::filesystem::create_directory("fonts");
  WriteBytes("fonts/kiri.bdf", original);
  Open(f, "fonts/kiri.bdf");
  std::string error;
  EXPECT_FALSE(SaveCharacter(f.p, error));
  EXPECT_EQ(error, ": no character is picked (Ctrl+O shows the characters)!");
  PickCharacter(f.p, 0xE001, 1);
  DrawIntoGrid1(f.p, Drawn(0xE001, 16, 5, 5));
  {
    // Folder modes do not hold root back, so this part runs only when the helper could give up its
    // privileges. The scope ends that state before the later saves.
    Unprivileged user;
    if (user.active) {
      ::chmod("fonts", 0555);
      EXPECT_FALSE(SaveCharacter(f.p, error));
      EXPECT_EQ(error, ": Permission denied");  // the system's reason
      // A new code point too (its block put in, the CHARS count changed):
      // the record's text is taken back whole.
      PickCharacter(f.p, 0xE002, 1);
      DrawIntoGrid1(f.p, Drawn(0xE002, 16, 3, 9));
      EXPECT_FALSE(SaveCharacter(f.p, error));
      EXPECT_EQ(f.p.font.text, original);
      ::chmod("fonts", 0755);
      // The block leaves U+E001 picked and drawn as it was before, so the checks below hold
      // whether or not the block ran.
      PickCharacter(f.p, 0xE001, 1);
      DrawIntoGrid1(f.p, Drawn(0xE001, 16, 5, 5));
    }
  }
  EXPECT_EQ(FileBytes("fonts/kiri.bdf"), original);
  EXPECT_EQ(f.p.font.text, original);
  EXPECT_TRUE(CharacterChanged(f.p));
  // A grid at another mesh size than the font's is not saved into it.
  LoadPattern(f.p, 1, LoadMode::Load, Blank(24));
  EXPECT_FALSE(SaveCharacter(f.p, error));
  EXPECT_EQ(error, ": its characters are 16 x 16, the mesh is 24!");
  EXPECT_EQ(FileBytes("fonts/kiri.bdf"), original);
  // After the failures the record still splices right.
  PickCharacter(f.p, 0xE002, 1);
  // The pick has brought the mesh back from 24 to the font's 16; without it this save would be
  // refused as the one above.
  DrawIntoGrid1(f.p, Drawn(0xE002, 16, 3, 9));
  ASSERT_TRUE(SaveCharacter(f.p, error)) << error;
  PatternFont read;
  ASSERT_TRUE(ReadBdfFont(FileBytes("fonts/kiri.bdf"), read, nullptr, error)) << error;
  // The glyph counts must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(read.glyphs.size(), f.p.font.font.glyphs.size());
  for (size_t k = 0; k < read.glyphs.size(); ++k) {
    EXPECT_EQ(read.glyphs[k].code, f.p.font.font.glyphs[k].code);
    EXPECT_EQ(RowsOfDots(read.glyphs[k].dots), RowsOfDots(f.p.font.font.glyphs[k].dots));
  }
}

TEST(FontDocument, AFontThatCannotBeOpenedLeavesTheOpenOneAsItWas) {
  FontSession f;
  WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
  Open(f, "kiri.bdf");
  PickCharacter(f.p, 0xE001, 1);
  // The writer makes a complete 64 x 64 font without glyphs, and then only the size in its
  // properties is changed to 96. The refusal thus comes from the size limit, not from a malformed
  // file.
  std::string big = BdfText(PatternFont{"Big", 64, {}});
  big.replace(big.find("PIXEL_SIZE 64"), 13, "PIXEL_SIZE 96");
  WriteBytes("big.bdf", big);
  WriteBytes("broken.bdf", "STARTFONT 2.1\nSIZE 16 72 72\nCHARS 1\nSTARTCHAR x\nENDFONT\n");
  std::filesystem::create_directory("folder.bdf");
  const struct {
    std::string name, error;
  } cases[] = {
      {"big.bdf", ": line 23: the font's glyphs are 96 x 96; fonts of 1 x 1 to 64 x 64 open"},
      {"broken.bdf", ": line 5: ENDFONT inside a glyph (no ENDCHAR since line 4)"},
      {"missing.hex", " is not existing!"},
      {"folder.bdf", " cannot be read!"},
  };
  // The cases share one session, so each refusal must leave the same font open, with its pick, for
  // the next one as well.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(OpenFontLeavingPage(*f.s, c.name, error)) << c.name;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(f.p.font.path, "kiri.bdf");
    EXPECT_TRUE(f.p.font.picked);
  }
  // The ending is compared without regard to case, needs its dot and must be the last one of the
  // name.
  EXPECT_TRUE(IsFontFileName("A.BDF"));
  EXPECT_TRUE(IsFontFileName("dir/u.Hex"));
  EXPECT_FALSE(IsFontFileName("bdf"));
  EXPECT_FALSE(IsFontFileName("a.bdf.txt"));
}

}  // namespace

namespace {

// XDG_DATA_HOME set for the test's life, put back after.
struct DataHome {
  std::string old;
  // Tells a variable that was not set from one set to an empty string, so the destructor can unset
  // the first and restore the second.
  bool had = false;
  explicit DataHome(const std::string& path) {
    if (const char* value = std::getenv("XDG_DATA_HOME")) {
      had = true;
      // The value is copied before setenv runs, since the pointer from getenv may no longer hold
      // it afterwards.
      old = value;
    }
    ::setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~DataHome() {
    if (had) {
      ::setenv("XDG_DATA_HOME", old.c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
  }
};

TEST(FontDocument, TheExportsThatExistFollowEverySave) {
  FontSession f;
  // Declared after the session, so the variable is put back before the scratch directory goes. It
  // must also come before UserFontFolder is asked, so that the installed copy lies in the scratch
  // directory and not in the user's own fonts.
  DataHome home((f.dir.path / "data").string());
  std::vector<std::string> rescanned;
  // The system's font scan is replaced by a recorder, which lets the test count the calls: one
  // save asks for one rescan.
  f.p.services.rescanFonts = [&](const std::string& folder) {
    rescanned.push_back(folder);
    return true;
  };
  WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
  // The content does not matter here, only that the files exist: a save refreshes the exports it
  // finds.
  for (const char* name : {"kiri.ttf", "kiri.woff2", "kiri.css"}) WriteBytes(name, "old");
  const std::string installed = InstalledFontPath(UserFontFolder(), "Kiri Gaiji");
  std::filesystem::create_directories(std::filesystem::path(installed).parent_path());
  WriteBytes(installed, "old");
  Open(f, "kiri.bdf");
  PickCharacter(f.p, 0xE002, 1);
  DrawIntoGrid1(f.p, Drawn(0xE002, 16, 3, 3));
  Saved(f.p);
  // Made from the record after the save, when U+E002 is in it, so the comparison also shows that
  // the exports carry the new glyph.
  const std::string ttf = TrueTypeFont(f.p.font.font);
  ASSERT_FALSE(ttf.empty());
  EXPECT_EQ(f.p.font.font.glyphs.size(), 5u);
  EXPECT_EQ(FileBytes("kiri.ttf"), ttf);
  EXPECT_EQ(FileBytes(installed), ttf);
  EXPECT_EQ(rescanned.size(), 1u);
  std::string woff2;
  // The WOFF2 is compressed from a TrueType built with another contour start than kiri.ttf, so it
  // cannot be checked against the bytes of that file.
  ASSERT_TRUE(CompressWoff2(f.p.services, TrueTypeFont(f.p.font.font, ContourStart::AtLeft), woff2));
  EXPECT_EQ(FileBytes("kiri.woff2"), woff2);
  EXPECT_EQ(FileBytes("kiri.css"), FontFaceCss(f.p.font.font, "kiri"));
  // The new U+E002 closes the gap between U+E001 and U+E003, so the three are written as one
  // range.
  EXPECT_NE(FileBytes("kiri.css").find("U+E001-E003"), std::string::npos) << FileBytes("kiri.css");
  // Exports that do not exist are not made.
  std::filesystem::remove("kiri.ttf");
  DrawIntoGrid1(f.p, Drawn(0xE002, 16, 4, 4));
  Saved(f.p);
  EXPECT_FALSE(std::filesystem::exists("kiri.ttf"));
}

// The family the converter gave the exports (--name, --install) is read back
// from them and kept by a later save, and that family's installed copy is
// the one refreshed; with no TrueType beside the font the CSS tells it.
TEST(FontDocument, TheExportsKeepTheFamilyTheyWereMadeWith) {
  for (const bool withTrueType : {true, false}) {
    SCOPED_TRACE(withTrueType ? "TrueType beside the font" : "CSS alone");
    FontSession f;
    DataHome home((f.dir.path / "data").string());
    f.p.services.rescanFonts = [](const std::string&) { return true; };
    WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
    {
      // The converter gets a Program of its own, gone before the font is opened, so the session
      // can learn the family from the files alone.
      auto converter = std::make_unique<Program>();
      converter->services = DesktopServices(kDefaultReferenceFont);
      std::ostringstream out, err;
      ASSERT_EQ(ConvertMain(*converter, {"--name", "My Gaiji", "--install", "kiri.bdf", "kiri.css"}, out, err), 0)
          << err.str();
    }
    // Converting to kiri.css leaves a kiri.ttf too. Without it the family must be read from the
    // CSS.
    if (!withTrueType) std::filesystem::remove("kiri.ttf");
    const std::string mine = InstalledFontPath(UserFontFolder(), "My Gaiji");
    ASSERT_TRUE(std::filesystem::exists(mine));
    const std::string before = FileBytes(mine);
    Open(f, "kiri.bdf");
    // The font's own family is still the old one, so "My Gaiji" in the files after the save can
    // only come from the exports.
    EXPECT_EQ(f.p.font.font.family, "Kiri Gaiji");
    PickCharacter(f.p, 0xE002, 1);
    DrawIntoGrid1(f.p, Drawn(0xE002, 16, 3, 3));
    Saved(f.p);
    EXPECT_NE(FileBytes("kiri.css").find("font-family: \"My Gaiji\""), std::string::npos) << FileBytes("kiri.css");
    if (withTrueType) {
      EXPECT_EQ(TrueTypeFamilyName(FileBytes("kiri.ttf")), "My Gaiji");
    }
    // The changed bytes show that the copy was refreshed and not just left there. The last check
    // shows that no second copy was installed under the font's own family.
    EXPECT_NE(FileBytes(mine), before);
    EXPECT_EQ(TrueTypeFamilyName(FileBytes(mine)), "My Gaiji");
    EXPECT_FALSE(std::filesystem::exists(InstalledFontPath(UserFontFolder(), "Kiri Gaiji")));
  }
}

// A noncharacter is refused before any file is written when a TrueType
// follows the font; without one the BDF takes it.
TEST(FontDocument, ANoncharacterIsRefusedWhereATrueTypeFollows) {
  FontSession f;
  const std::string original = FileBytes(kFonts + "foreign.bdf");
  WriteBytes("kiri.bdf", original);
  WriteBytes("kiri.ttf", "old");
  Open(f, "kiri.bdf");
  PickCharacter(f.p, 0xFFFE, 1);
  DrawIntoGrid1(f.p, Drawn(0xFFFE, 16, 3, 3));
  std::string error;
  EXPECT_FALSE(SaveCharacter(f.p, error));
  EXPECT_EQ(error, ": U+FFFE is a noncharacter, which its TrueType cannot map, nothing written!");
  EXPECT_EQ(FileBytes("kiri.bdf"), original);
  // The refused save left the pick and the drawing in place, so the same save passes once no
  // TrueType follows the font.
  std::filesystem::remove("kiri.ttf");
  EXPECT_TRUE(SaveCharacter(f.p, error)) << error;
}

TEST(FontDocument, AWoff2ThatCannotBeMadeStopsTheSaveBeforeAnyFile) {
  FontSession f;
  // Takes the compressor away. As kiri.woff2 exists and would have to follow the save, the whole
  // save must stop, and kiri.ttf, which could be made, must stay old too.
  f.p.services.woff2 = nullptr;
  const std::string original = FileBytes(kFonts + "foreign.bdf");
  WriteBytes("kiri.bdf", original);
  WriteBytes("kiri.ttf", "old");
  WriteBytes("kiri.woff2", "old");
  Open(f, "kiri.bdf");
  PickCharacter(f.p, 0xE001, 1);
  DrawIntoGrid1(f.p, Drawn(0xE001, 16, 3, 3));
  std::string error;
  EXPECT_FALSE(SaveCharacter(f.p, error));
  EXPECT_EQ(error, ": kiri.woff2 cannot be made here (no WOFF2 compressor), nothing written!");
  EXPECT_EQ(FileBytes("kiri.bdf"), original);
  EXPECT_EQ(FileBytes("kiri.ttf"), "old");
  EXPECT_TRUE(CharacterChanged(f.p));
}

}  // namespace

namespace {

// A save reads back only its glyph's block and moves the other blocks' places:
// after each step the record must be what reading the whole file gives.
void ExpectRecordAsRead(const OpenFont& f, const std::string& step) {
  // spans[k] holds the start and end of the block of glyphs[k] in the text. A wrong shift would
  // make a later save cut at the wrong bytes, so the places are compared as well as the dots. The
  // size checks come first because the loop indexes both records.
  OpenFont read;
  std::string error;
  ASSERT_TRUE(ReadFontFile(f.path, 16, read, error)) << step << error;
  EXPECT_EQ(f.text, read.text) << step;
  ASSERT_EQ(f.font.glyphs.size(), read.font.glyphs.size()) << step;
  ASSERT_EQ(f.spans.size(), read.spans.size()) << step;
  for (size_t k = 0; k < read.font.glyphs.size(); ++k) {
    EXPECT_EQ(f.font.glyphs[k].code, read.font.glyphs[k].code) << step << " glyph " << k;
    EXPECT_EQ(RowsOfDots(f.font.glyphs[k].dots), RowsOfDots(read.font.glyphs[k].dots)) << step << " glyph " << k;
    EXPECT_EQ(f.spans[k].start, read.spans[k].start) << step << " glyph " << k;
    EXPECT_EQ(f.spans[k].end, read.spans[k].end) << step << " glyph " << k;
  }
  EXPECT_EQ(f.font.size, read.font.size) << step;
  EXPECT_EQ(f.font.family, read.font.family) << step;
}

TEST(FontDocument, TheRecordAfterEverySaveAndDeleteIsTheFileAsRead) {
  const std::string foreign = FileBytes(kFonts + "foreign.bdf");
  // Every line end becomes two bytes, so each block's place differs from that in the plain file
  // and the splices must put in CR LF too.
  std::string crlf;
  for (char c : foreign) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // In the font that counts 9, the first step makes the count 10. The line grows by a byte, and
  // all blocks behind it move by one more than the length of the new block.
  const struct {
    const char* what;
    const char* name;
    std::string text;
  } fonts[] = {
      {"BDF", "kiri.bdf", foreign},
      {"BDF with CR LF", "kiri.bdf", crlf},
      {"BDF counting 9 (the count gains a digit)", "kiri.bdf", ForeignCounting(foreign, 9)},
      {"hex without a last line end", "u.hex", "0041:0000000018242442427E424242420000\nE005:" + std::string(64, 'F')},
      {"hex with CR LF", "u.hex", "E001:" + std::string(64, '0') + "\r\n\r\nE005:" + std::string(64, 'F') + "\r\n"},
  };
  // Put in after the others (a hex file's last line gains its line end),
  // replace, put in before and between, replace the last, delete the first,
  // a middle and the last one.
  const struct {
    // True deletes the character; false picks it, draws it and saves it, whether or not the font
    // already has it.
    bool remove;
    char32_t code;
  } steps[] = {{false, 0xE010}, {false, 0xE005}, {false, 0xE000}, {false, 0xE004}, {false, 0xE010},
               {true, 0xE000},  {true, 0xE004},  {true, 0xE010},  {false, 0xE003}, {true, 0xE005}};
  for (const auto& font : fonts) {
    FontSession f;
    WriteBytes(font.name, font.text);
    // The font is opened once and not between the steps, so an error in the record would be
    // carried into the following splices.
    Open(f, font.name);
    int k = 0;
    for (const auto& step : steps) {
      const std::string what = std::string(font.what) + ", step " + std::to_string(++k) + ": ";
      std::string error;
      if (step.remove) {
        if (!GlyphOf(f.p.font, step.code)) continue;
        ASSERT_TRUE(DeleteCharacter(f.p, step.code, error)) << what << error;
      } else {
        PickCharacter(f.p, step.code, 1);
        // k counts from 1, so the extra dot moves from (2, 15) in step 1 to (11, 6) in step 10. 1
        // + k never equals 16 - k, so it stays off the diagonal, and U+E010 gets another picture
        // in step 5 than in step 1.
        DrawIntoGrid1(f.p, Drawn(step.code, 16, 1 + k, 16 - k));
        ASSERT_TRUE(SaveCharacter(f.p, error)) << what << error;
        ASSERT_TRUE(GlyphOf(f.p.font, step.code)) << what;
        EXPECT_EQ(RowsOfDots(GlyphOf(f.p.font, step.code)->dots), RowsOfDots(Drawn(step.code, 16, 1 + k, 16 - k).dots)) << what;
      }
      ExpectRecordAsRead(f.p.font, what);
    }
  }
}

}  // namespace
