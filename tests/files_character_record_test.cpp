// A character's record in the BDF: the COMMENT lines after a glyph's BBX read
// into its record and written back, the other comments left as they are,
// the file still accepted by X11's font tools; the "same as" refusals; a
// changed record counts as a changed character.
#include "app/font_session.h"
#include "fonts/glyph_dots.h"
#include "files_test_support.h"
#include "fonts/character_record.h"
#include "fonts/font_document.h"
#include "fonts/font_reader.h"
#include "fonts/font_writer.h"

namespace {

// Checks how a character's record travels between a glyph, the BDF text and an editing session.
// The first tests write and read fonts in memory, give typed entries to the parsers for same-as
// and readings, and hand fonts to X11's tools. The later ones go through a session: a scratch copy
// of a foreign font is opened, a character picked, its record in the program's state edited, then
// saved or left, and the file is compared with an expected text or read afresh. Picking comes
// before editing, since it puts the saved record over whatever the state held.
const std::string kFonts = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/";

// Builds three glyphs that differ on purpose: U+E000 with a dot and a record of every kind, U+E001
// with a same-as but no dots, U+E002 with one corner dot and no record. The glyph without a record
// has to stay last, because a test below searches for comments from its block to the end of the
// text.
PatternFont RecordedFont(BoxForm boxes) {
  PatternFont font;
  font.family = "Gaiji";
  font.boxes = boxes;
  PatternGlyph a{0xE000, BlankDots(16)};
  SetDot(a.dots, 3, 4);
  a.record = {{"がいじいち", "ガイジ", "gaiji"}, "口+世", "U+546D"};
  PatternGlyph b{0xE001, BlankDots(16)};
  b.record.sameAs = "U+9089 U+E0103";
  PatternGlyph c{0xE002, BlankDots(16)};
  SetDot(c.dots, 15, 15);
  font.glyphs = {a, b, c};
  return font;
}

TEST(CharacterRecord, WrittenAfterTheBoxAndReadBack) {
  for (BoxForm boxes : {BoxForm::Cells, BoxForm::SetDots}) {
    const PatternFont font = RecordedFont(boxes);
    const std::string text = BdfText(font);
    // The block of U+E000: its BBX, then the record's lines, then BITMAP.
    const size_t block = text.find("STARTCHAR uniE000\n");
    const size_t box = text.find("\nBBX ", block) + 1;
    const size_t afterBox = text.find('\n', box) + 1;
    EXPECT_EQ(text.substr(afterBox, text.find("BITMAP\n", afterBox) - afterBox),
              "COMMENT reading がいじいち\nCOMMENT reading ガイジ\nCOMMENT reading gaiji\n"
              "COMMENT about 口+世\nCOMMENT same-as U+546D\n");
    // A glyph without a record has no comment.
    const size_t last = text.find("STARTCHAR uniE002\n");
    EXPECT_EQ(text.find("COMMENT", last), std::string::npos);
    PatternFont read;
    std::string error;
    ASSERT_TRUE(ReadBdfFont(text, read, nullptr, error)) << error;
    ASSERT_EQ(read.glyphs.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(read.glyphs[k].record, font.glyphs[k].record) << k;
      EXPECT_EQ(RowsOfDots(read.glyphs[k].dots), RowsOfDots(font.glyphs[k].dots)) << k;
    }
  }
}

TEST(CharacterRecord, OnlyItsKeywordsAfterTheBoxAreTheRecord) {
  // Lines shaped like a record stand where they must be passed over: in the header, before BBX and
  // among the bitmap rows. After BBX, "readings" is a longer word than the keyword, "about" comes
  // once without text, and "drawn by hand" starts with no keyword.
  const std::string text =
      "STARTFONT 2.1\nCOMMENT reading header\nFONT x\nSIZE 2 72 72\nFONTBOUNDINGBOX 2 2 0 0\nCHARS 1\n"
      "STARTCHAR uniE000\nCOMMENT reading before-the-box\nENCODING 57344\nSWIDTH 1000 0\nDWIDTH 2 0\n"
      "BBX 2 2 0 0\nCOMMENT readings plural\nCOMMENT about\nCOMMENT reading  よみ \nCOMMENT drawn by hand\n"
      "COMMENT about 口+世\nCOMMENT about 二行目\nCOMMENT same-as U+546D\nBITMAP\nC0\nCOMMENT reading in-bitmap\n40\n"
      "ENDCHAR\nENDFONT\n";
  PatternFont font;
  std::string error;
  ASSERT_TRUE(ReadBdfFont(text, font, nullptr, error)) << error;
  ASSERT_EQ(font.glyphs.size(), 1u);
  // The blanks around よみ are dropped, and the two "about" lines that have text are joined with one
  // blank.
  const CharacterRecord expected{{"よみ"}, "口+世 二行目", "U+546D"};
  EXPECT_EQ(font.glyphs[0].record, expected);
  // Two columns take the top two bits of a row: C0 begins with 11, so "##", and 40 with 01, so
  // "-#". The comment between the rows does not count as one.
  EXPECT_EQ(RowsOfDots(font.glyphs[0].dots), (std::vector<std::string>{"##", "-#"}));
}

TEST(CharacterRecord, SameAsIsOneStandardCharacterOrAVariationSequence) {
  // An empty saved text with an empty reason is the accepted empty entry, which means no same-as.
  // The bytes F3 A0 84 83 are U+E0103 in UTF-8, so that row types the same sequence as the row
  // above it, with the characters themselves.
  const struct {
    std::string typed;
    std::string saved;  // "" with a reason: refused
    std::string reason;
  } cases[] = {
      {"U+546D", "U+546D", ""},
      {"u+546d", "U+546D", ""},
      {"546D", "U+546D", ""},
      {"呭", "U+546D", ""},
      {" U+9089  U+E0103 ", "U+9089 U+E0103", ""},
      {"邉\xF3\xA0\x84\x83", "U+9089 U+E0103", ""},
      {"U+845B U+FE00", "U+845B U+FE00", ""},
      {"U+20B9F", "U+20B9F", ""},
      {"", "", ""},
      {"U+E000", "", "U+E000 is in a Private Use Area, not a standard character"},
      {"U+F0000", "", "U+F0000 is in a Private Use Area, not a standard character"},
      {"U+10FFFD", "", "U+10FFFD is in a Private Use Area, not a standard character"},
      {"U+FFFE", "", "U+FFFE is a noncharacter"},
      {"U+FDD0", "", "U+FDD0 is a noncharacter"},
      {"U+D800", "", "\"U+D800\" is not a code point"},
      {"U+110000", "", "\"U+110000\" is not a code point"},
      {"U+GGGG", "", "\"U+GGGG\" is not a code point"},
      {"U+E0103", "", "U+E0103 is a variation selector, which follows a character"},
      {"U+546D U+546E", "", "one character, or one and its variation selector (U+9089 U+E0103)"},
      {"U+9089 U+E0103 U+E0104", "", "one character, or one and its variation selector (U+9089 U+E0103)"},
      {"口+世", "", "one character, or one and its variation selector (U+9089 U+E0103)"},
  };
  for (const auto& c : cases) {
    std::string why;
    const std::optional<std::string> saved = SameAsText(c.typed, why);
    if (c.reason.empty()) {
      ASSERT_TRUE(saved.has_value()) << c.typed << ": " << why;
      EXPECT_EQ(*saved, c.saved) << c.typed;
    } else {
      EXPECT_FALSE(saved.has_value()) << c.typed;
      EXPECT_EQ(why, c.reason) << c.typed;
    }
  }
}

TEST(CharacterRecord, ReadingsAreTypedSeparatedByBlanksOrTouten) {
  // The bytes E3 80 80 are U+3000, the ideographic space, which separates like an ASCII blank and
  // the touten. The two blanks at the end add no empty reading.
  EXPECT_EQ(ReadingsOfEntry("がいじ ガイジ\xE3\x80\x80gaiji、きり  "),
            (std::vector<std::string>{"がいじ", "ガイジ", "gaiji", "きり"}));
  EXPECT_EQ(ReadingsOfEntry("   "), std::vector<std::string>{});
  EXPECT_EQ(ReadingsEntry({"がいじ", "gaiji"}), "がいじ gaiji");
}

// X11's tools read a font with records as they read it without.
TEST(CharacterRecord, TheFontToolsStillAcceptTheFont) {
  ScratchDir dir;
  std::string err;
  for (const char* tool : {"bdftopcf", "fonttosfnt"})
    if (Shell(std::string("command -v ") + tool + " >/dev/null", err) != 0) GTEST_SKIP() << tool << " is missing (xfonts-utils)";
  for (BoxForm boxes : {BoxForm::Cells, BoxForm::SetDots}) {
    WriteBytes("gaiji.bdf", BdfText(RecordedFont(boxes)));
    EXPECT_EQ(Shell("bdftopcf -o gaiji.pcf gaiji.bdf", err), 0) << err;
    // Standard error has to be empty too, so a warning fails the test even when the tool exits
    // with 0.
    EXPECT_EQ(err, "");
    EXPECT_EQ(Shell("fonttosfnt -o gaiji.otb gaiji.bdf", err), 0) << err;
    EXPECT_EQ(err, "");
    // The same font without its records makes the same PCF.
    PatternFont bare = RecordedFont(boxes);
    // The box form and the dots stay as they were, so a difference between the two PCF files could
    // come from the records alone.
    for (PatternGlyph& g : bare.glyphs) g.record = {};
    WriteBytes("bare.bdf", BdfText(bare));
    ASSERT_EQ(Shell("bdftopcf -o bare.pcf bare.bdf", err), 0) << err;
    EXPECT_EQ(FileBytes("bare.pcf"), FileBytes("gaiji.pcf"));
  }
}

// Holds what a session test needs. Members are built in the order declared: the scratch folder
// before the session, and s before p, which is a reference into the session's program and must not
// outlive it. The script, empty by default, is handed to the session when it is started.
struct FontSession {
  ScratchDir dir;
  std::unique_ptr<HeadlessSession> s;
  Program& p;
  explicit FontSession(const std::string& script = "") : s(StartedSession(script)), p(s->program) {}
};

// A foreign font's own comments, in the header, between glyphs and inside
// the saved glyph's block, stay byte for byte; the record goes after its BBX.
TEST(CharacterRecord, SavingARecordKeepsEveryOtherByteOfAForeignFont) {
  FontSession f;
  std::string original = FileBytes(kFonts + "foreign.bdf");
  const std::string oldBlock = "STARTCHAR uniE001\nENCODING 57345\nSWIDTH 1000 0\nDWIDTH 16 0\nBBX 16 16 0 -2\nBITMAP\n";
  // Makes a changed fixture fail here with a clear cause; without a match, the replace below would
  // throw on npos.
  ASSERT_NE(original.find(oldBlock), std::string::npos);
  const std::string commented =
      "STARTCHAR uniE001\nCOMMENT drawn 1996\nENCODING 57345\nSWIDTH 1000 0\nDWIDTH 16 0\nBBX 16 16 0 -2\n"
      "COMMENT checked by hand\nCOMMENT reading ふるい\nBITMAP\n";
  original.replace(original.find(oldBlock), oldBlock.size(), commented);
  WriteBytes("kiri.bdf", original);
  std::string error;
  ASSERT_TRUE(OpenFontLeavingPage(*f.s, "kiri.bdf", error)) << error;
  PickCharacter(f.p, 0xE001, 1);
  EXPECT_EQ(f.p.font.record.readings, std::vector<std::string>{"ふるい"});
  EXPECT_FALSE(CharacterChanged(f.p));
  // Typed loosely on purpose: the blank after 木+霧 and the bare 呭 are to be tidied by the save into
  // "木+霧" and "U+546D".
  f.p.font.record = {{"きり", "キリ"}, "木+霧 ", "呭"};
  EXPECT_TRUE(CharacterChanged(f.p));
  ASSERT_TRUE(SaveCharacter(f.p, error)) << error;
  // Holds even though the typed text differed from the saved one, as the save puts the tidied
  // record back into the state; the last comparison with the saved record below shows it.
  EXPECT_FALSE(CharacterChanged(f.p));
  std::string expected = original;
  // The new lines go straight after BBX, ahead of "checked by hand", although the old reading
  // stood behind that comment.
  expected.replace(expected.find(commented), commented.size(),
                   "STARTCHAR uniE001\nCOMMENT drawn 1996\nENCODING 57345\nSWIDTH 1000 0\nDWIDTH 16 0\n"
                   "BBX 16 16 0 -2\nCOMMENT reading きり\nCOMMENT reading キリ\nCOMMENT about 木+霧\n"
                   "COMMENT same-as U+546D\nCOMMENT checked by hand\nBITMAP\n");
  EXPECT_EQ(FileBytes("kiri.bdf"), expected);
  OpenFont reread;
  ASSERT_TRUE(ReadFontFile("kiri.bdf", 16, reread, error)) << error;
  const CharacterRecord saved{{"きり", "キリ"}, "木+霧", "U+546D"};
  EXPECT_EQ(GlyphOf(reread, 0xE001)->record, saved);
  EXPECT_EQ(f.p.font.record, saved);
  // Emptied, the record's lines go and the foreign comments stay.
  f.p.font.record = {};
  ASSERT_TRUE(SaveCharacter(f.p, error)) << error;
  std::string emptied = original;
  const std::string oldReading = "COMMENT reading ふるい\n";
  emptied.replace(emptied.find(oldReading), oldReading.size(), "");
  EXPECT_EQ(FileBytes("kiri.bdf"), emptied);
}

// A CR LF font keeps its line ends, its block's comments among the BITMAP
// rows stay there (never read as the record), and the record reads back.
TEST(CharacterRecord, ACrLfFontKeepsItsLineEndsAndItsBitmapComments) {
  FontSession f;
  std::string original = FileBytes(kFonts + "foreign.bdf");
  // The 27 characters replaced are the BBX line (15 with its line end), BITMAP (7) and the first
  // row (5).
  original.replace(original.find("BBX 16 16 0 -2\nBITMAP\nFFFF\n"), 27,
                   "BBX 16 16 0 -2\nCOMMENT note\nBITMAP\nFFFF\nCOMMENT reading not-a-reading\n");
  std::string crlf;
  for (char c : original) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  WriteBytes("kiri.bdf", crlf);
  std::string error;
  ASSERT_TRUE(OpenFontLeavingPage(*f.s, "kiri.bdf", error)) << error;
  PickCharacter(f.p, 0xE001, 1);
  // COMMENT note has no keyword and the reading stands among the rows, so the record stays empty.
  EXPECT_EQ(f.p.font.record, CharacterRecord{});
  f.p.font.record.readings = {"きり"};
  ASSERT_TRUE(SaveCharacter(f.p, error)) << error;
  const std::string saved = FileBytes("kiri.bdf");
  EXPECT_EQ(saved.find("\r\r"), std::string::npos);
  for (size_t at = saved.find('\n'); at != std::string::npos; at = saved.find('\n', at + 1))
    ASSERT_TRUE(at > 0 && saved[at - 1] == '\r') << "a line end without its CR at byte " << at;
  const size_t block = saved.find("STARTCHAR uniE001\r\n");
  const std::string expected = "BBX 16 16 0 -2\r\nCOMMENT reading きり\r\nCOMMENT note\r\nBITMAP\r\n";
  EXPECT_EQ(saved.substr(saved.find("BBX", block), expected.size()), expected);
  // Put in after the first row, the comment is expected directly before ENDCHAR once saved, with
  // its CR LF.
  EXPECT_NE(saved.find("\r\nCOMMENT reading not-a-reading\r\nENDCHAR\r\n", block), std::string::npos);
  OpenFont reread;
  ASSERT_TRUE(ReadFontFile("kiri.bdf", 16, reread, error)) << error;
  EXPECT_EQ(GlyphOf(reread, 0xE001)->record.readings, std::vector<std::string>{"きり"});
}

TEST(CharacterRecord, ABadSameAsIsNotSaved) {
  FontSession f;
  const std::string original = FileBytes(kFonts + "foreign.bdf");
  WriteBytes("kiri.bdf", original);
  std::string error;
  ASSERT_TRUE(OpenFontLeavingPage(*f.s, "kiri.bdf", error)) << error;
  PickCharacter(f.p, 0xE001, 1);
  f.p.font.record.sameAs = "U+E000";
  EXPECT_FALSE(SaveCharacter(f.p, error));
  EXPECT_EQ(error, ": U+E001 is not saved: its Same as: U+E000 is in a Private Use Area, not a standard character!");
  EXPECT_EQ(FileBytes("kiri.bdf"), original);
}

// A changed record asks as a changed drawing does; Save writes it, Discard
// leaves it unsaved, and a hex font has no record to change.
TEST(CharacterRecord, AChangedRecordIsAChangedCharacter) {
  // Each answer is a script for the question MayLeaveCharacter asks: the first click saves and
  // leaves, the second leaves without saving, Escape stays. The clicks are positions, so moving
  // the question's buttons means changing them here.
  const struct {
    std::string answer;
    bool mayLeave, saved;
  } cases[] = {{"click left 190 215\n", true, true}, {"click left 300 215\n", true, false}, {"key escape\n", false, false}};
  for (const auto& c : cases) {
    FontSession f(c.answer);
    WriteBytes("kiri.bdf", FileBytes(kFonts + "foreign.bdf"));
    std::string error;
    ASSERT_TRUE(OpenFontLeavingPage(*f.s, "kiri.bdf", error)) << error;
    PickCharacter(f.p, 0xE001, 1);
    f.p.font.record.about = "口+世";
    EXPECT_TRUE(CharacterChanged(f.p));
    bool mayLeave = false;
    RunUntilEnd([&] { mayLeave = MayLeaveCharacter(f.p); });
    EXPECT_EQ(mayLeave, c.mayLeave) << c.answer;
    OpenFont reread;
    // Looks at the file, since the state in memory may still hold an edit that was not saved.
    ASSERT_TRUE(ReadFontFile("kiri.bdf", 16, reread, error)) << error;
    EXPECT_EQ(GlyphOf(reread, 0xE001)->record.about, c.saved ? "口+世" : "") << c.answer;
    // Picked again, the record is the saved one.
    PickCharacter(f.p, 0xE001, 1);
    EXPECT_EQ(f.p.font.record.about, c.saved ? "口+世" : "");
  }
  FontSession hex;
  // 64 hex digits are 256 dots, a blank 16 x 16 glyph.
  WriteBytes("kiri.hex", "E001:" + std::string(64, '0') + "\n");
  std::string error;
  ASSERT_TRUE(OpenFontLeavingPage(*hex.s, "kiri.hex", error)) << error;
  PickCharacter(hex.p, 0xE001, 1);
  hex.p.font.record.about = "口+世";
  EXPECT_FALSE(CharacterChanged(hex.p));
}

}  // namespace
