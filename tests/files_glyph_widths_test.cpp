// Glyph widths as the file gives them: a half-width or proportional glyph
// keeps its advance, STARTCHAR name and SWIDTH through a save, its BBX takes
// the font's form, dots set past the advance widen it with a note, and a hex
// font's half-width glyphs stay 32 digits.
#include "app/font_session.h"
#include "editor/code_points.h"
#include "files/pattern_files.h"
#include "files_test_support.h"
#include "fonts/font_document.h"
#include "fonts/font_reader.h"
#include "fonts/font_writer.h"

namespace {

const std::string kFonts = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/";

// Sony Fixed 8 x 16's "A" as the file writes it: its cell, 8 x 16.
const std::vector<std::string> kLetterA = {"00", "10", "28", "28", "28", "44", "44", "44",
                                           "44", "7C", "82", "82", "82", "C6", "00", "00"};
std::string LetterA(const std::vector<std::string>& bitmap, const std::string& widths = "SWIDTH 480 0\nDWIDTH 8 0\nBBX 8 16 0 -2") {
  std::string block = "STARTCHAR A\nENCODING 65\n" + widths + "\nBITMAP\n";
  for (const std::string& row : bitmap) block += row + "\n";
  return block + "ENDCHAR\n";
}

struct FontSession {
  ScratchDir dir;
  std::unique_ptr<HeadlessSession> s = StartedSession();
  Program& p = s->program;
};

void Open(FontSession& f, const std::string& name) {
  std::string error;
  ASSERT_TRUE(OpenFontLeavingPage(*f.s, name, error)) << error;
}

// Sets the dot at row, column (0-based) of the picked glyph in grid 1.
void SetDot(Program& p, int row, int column) {
  std::vector<std::string> rows = GridPicture(p.editor, 1, p.editor.MeshSize);
  rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = '#';
  SetPicture(p.editor, 1, rows);
}

// Saves the picked character; the note the save gives.
std::string SavedNote(Program& p) {
  std::string error, note = "unset";
  EXPECT_TRUE(SaveCharacter(p, error, &note)) << error;
  return note;
}

std::string Replaced(std::string text, const std::string& block, const std::string& by) {
  const size_t at = text.find(block);
  EXPECT_NE(at, std::string::npos) << block;
  return at == std::string::npos ? text : text.replace(at, block.size(), by);
}

TEST(GlyphWidths, TheReaderKeepsEachGlyphsAdvanceNameAndSwidthAndTheFontsBoxForm) {
  PatternFont font;
  std::string error;
  const std::string sony = FileBytes(kFonts + "sony-8x16-excerpt.bdf");
  ASSERT_TRUE(ReadBdfFont(sony, font, nullptr, error)) << error;
  EXPECT_EQ(font.boxes, BoxForm::Cells);
  ASSERT_EQ(font.glyphs.size(), 5u);
  EXPECT_EQ(font.glyphs[0].name, "C040");
  EXPECT_EQ(font.glyphs[1].name, "A");
  EXPECT_EQ(font.glyphs[1].advance, 8);
  EXPECT_EQ(font.glyphs[1].swidth, "480 0");
  ASSERT_TRUE(ReadBdfFont(FileBytes(kFonts + "foreign.bdf"), font, nullptr, error)) << error;
  EXPECT_EQ(font.boxes, BoxForm::SetDots);
  EXPECT_EQ(font.glyphs[0].advance, 6);
  // This editor's own fonts: every box the full square.
  PatternFont own;
  own.family = "own";
  own.glyphs = {{0xE000, BlankDots(16)}};
  ASSERT_TRUE(ReadBdfFont(BdfText(own), font, nullptr, error)) << error;
  EXPECT_EQ(font.boxes, BoxForm::Cells);
  EXPECT_EQ(font.glyphs[0].advance, 16);
  EXPECT_EQ(font.glyphs[0].name, "uniE000");
  // Hex: the width its digits give.
  ASSERT_TRUE(ReadHexFont("0041:" + std::string(32, '0') + "\n4E00:" + std::string(64, '0') + "\n", font, error)) << error;
  EXPECT_EQ(font.glyphs[0].advance, 8);
  EXPECT_EQ(font.glyphs[1].advance, 16);
  // A DWIDTH that is not a width refuses the font with its line.
  const struct {
    const char* line;
    const char* why;
  } bad[] = {
      {"DWIDTH x 0", "line 36: DWIDTH needs a width and a height"},
      {"DWIDTH -8 0", "line 36: DWIDTH -8: a glyph advances 0 to 1023 dots"},
      {"DWIDTH 99999999999 0", "line 36: DWIDTH 99999999999: a glyph advances 0 to 1023 dots"},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(ReadBdfFont(Replaced(sony, "DWIDTH 8 0", c.line), font, nullptr, error)) << c.line;
    EXPECT_EQ(error, c.why);
  }
}

// Sony Fixed's "A" edited within its cell keeps STARTCHAR A, SWIDTH 480,
// DWIDTH 8 and its 8 x 16 cell, every other byte as it was; a dot past the
// advance widens the cell, SWIDTH in step, and the save says so.
TEST(GlyphWidths, AHalfWidthGlyphSavedKeepsItsCellNameAndWidths) {
  FontSession f;
  const std::string original = FileBytes(kFonts + "sony-8x16-excerpt.bdf");
  WriteBytes("term.bdf", original);
  Open(f, "term.bdf");
  PickCharacter(f.p, U'A', 1);
  SetDot(f.p, 0, 0);
  EXPECT_EQ(SavedNote(f.p), "");
  std::vector<std::string> edited = kLetterA;
  edited[0] = "80";
  EXPECT_EQ(FileBytes("term.bdf"), Replaced(original, LetterA(kLetterA), LetterA(edited)));

  SetDot(f.p, 0, 11);
  EXPECT_EQ(SavedNote(f.p), "U+0041 is now 12 dots wide");
  std::vector<std::string> wide = {"8010"};
  for (size_t r = 1; r < kLetterA.size(); ++r) wide.push_back(kLetterA[r] + "00");
  EXPECT_EQ(FileBytes("term.bdf"),
            Replaced(original, LetterA(kLetterA), LetterA(wide, "SWIDTH 720 0\nDWIDTH 12 0\nBBX 12 16 0 -2")));
  EXPECT_EQ(GlyphOf(f.p.font, U'A')->advance, 12);
  // Saved again unchanged, it stays 12 wide without a word.
  EXPECT_EQ(SavedNote(f.p), "");
  OpenFont reread;
  std::string error;
  ASSERT_TRUE(ReadFontFile("term.bdf", 16, reread, error)) << error;
  EXPECT_EQ(reread.font.boxes, BoxForm::Cells);
  EXPECT_EQ(GlyphOf(reread, U'A')->advance, 12);
  // A new character takes the square, as the editor has always made them.
  PickCharacter(f.p, 0xE000, 1);
  SetDot(f.p, 15, 15);
  EXPECT_EQ(SavedNote(f.p), "");
  EXPECT_EQ(GlyphOf(f.p.font, 0xE000)->advance, 16);
  EXPECT_NE(FileBytes("term.bdf").find("STARTCHAR uniE000\nENCODING 57344\nSWIDTH 1000 0\nDWIDTH 16 0\nBBX 16 16 0 -2\n"),
            std::string::npos);
}

// A new font takes the mesh size at its first save, and so does its first
// glyph's advance, whatever the mesh was when it was opened.
TEST(GlyphWidths, ANewFontsFirstGlyphAdvancesTheMeshSize) {
  FontSession f;
  Open(f, "fresh.bdf");
  LoadPattern(f.p, 1, LoadMode::Load, std::vector<std::string>(24, std::string(24, '-')));
  PickCharacter(f.p, 0xE000, 1);
  ASSERT_EQ(f.p.editor.MeshSize, 24);
  SetDot(f.p, 0, 0);
  EXPECT_EQ(SavedNote(f.p), "");
  EXPECT_NE(FileBytes("fresh.bdf").find("SWIDTH 1000 0\nDWIDTH 24 0\nBBX 24 24 0 -3\n"), std::string::npos);
}

// Every glyph of the real fonts picked and saved as it is leaves the file
// byte for byte: its name, widths, code and box as the font wrote them.
TEST(GlyphWidths, EachGlyphOfARealFontSavedAsItIsLeavesTheFileByteForByte) {
  for (const char* name : {"sony-8x16-excerpt.bdf", "jiskan16-excerpt.bdf", "gb16fs-excerpt.bdf",
                           "hanglg16-excerpt.bdf", "k14-excerpt.bdf", "k20m-excerpt.bdf", "efont-f24-excerpt.bdf",
                           "misc-6x13-excerpt.bdf", "unifont-excerpt.hex", "gaiji.bdf"}) {
    FontSession f;
    const std::string original = FileBytes(kFonts + name);
    const std::string copy = std::string("copy") + (std::string(name).ends_with(".hex") ? ".hex" : ".bdf");
    WriteBytes(copy, original);
    Open(f, copy);
    ASSERT_FALSE(f.p.font.font.glyphs.empty()) << name;
    std::vector<char32_t> codes;
    for (const PatternGlyph& glyph : f.p.font.font.glyphs) codes.push_back(glyph.code);
    for (char32_t code : codes) {
      PickCharacter(f.p, code, 1);
      EXPECT_EQ(SavedNote(f.p), "") << name << " " << CodePointName(code);
      EXPECT_EQ(FileBytes(copy), original) << name << " " << CodePointName(code);
    }
  }
}

// In a font whose boxes hold just their set dots, the saved glyph's box is
// that of its dots, and a dot below the baseline or past the advance moves
// or widens it.
TEST(GlyphWidths, AGlyphOfAProportionalFontGetsTheBoxOfItsSetDots) {
  FontSession f;
  const std::string original = FileBytes(kFonts + "foreign.bdf");
  const std::string letterA = "STARTCHAR A\nENCODING 65\nSWIDTH 375 0\nDWIDTH 6 0\nBBX 5 7 1 0\nBITMAP\n20\n50\n88\nF8\n88\n88\n88\nENDCHAR\n";
  WriteBytes("kiri.bdf", original);
  Open(f, "kiri.bdf");
  PickCharacter(f.p, U'A', 1);
  // Row 14 is the first below the baseline (descent 2 of 16).
  SetDot(f.p, 14, 1);
  EXPECT_EQ(SavedNote(f.p), "");
  EXPECT_EQ(FileBytes("kiri.bdf"),
            Replaced(original, letterA,
                     "STARTCHAR A\nENCODING 65\nSWIDTH 375 0\nDWIDTH 6 0\nBBX 5 8 1 -1\nBITMAP\n20\n50\n88\nF8\n88\n88\n88\n80\nENDCHAR\n"));
  SetDot(f.p, 7, 9);
  EXPECT_EQ(SavedNote(f.p), "U+0041 is now 10 dots wide");
  EXPECT_EQ(FileBytes("kiri.bdf"),
            Replaced(original, letterA,
                     "STARTCHAR A\nENCODING 65\nSWIDTH 625 0\nDWIDTH 10 0\nBBX 9 8 1 -1\nBITMAP\n2080\n5000\n8800\n"
                     "F800\n8800\n8800\n8800\n8000\nENDCHAR\n"));
  // Cleared, the glyph has no box at all.
  SetPicture(f.p.editor, 1, std::vector<std::string>(16, std::string(16, '-')));
  EXPECT_EQ(SavedNote(f.p), "");
  EXPECT_EQ(FileBytes("kiri.bdf"),
            Replaced(original, letterA, "STARTCHAR A\nENCODING 65\nSWIDTH 625 0\nDWIDTH 10 0\nBBX 0 0 0 0\nBITMAP\nENDCHAR\n"));
}

// A hex font's half-width glyph stays 32 digits while its dots stay in the
// left half; a dot in the right half makes it 64, with the note.
TEST(GlyphWidths, AHexHalfWidthGlyphStaysThirtyTwoDigits) {
  FontSession f;
  const std::string narrow = "0041:0000000018242442427E424242420000\n", wide = "4E00:" + std::string(64, '0') + "\n";
  WriteBytes("u.hex", narrow + wide);
  Open(f, "u.hex");
  PickCharacter(f.p, U'A', 1);
  SetDot(f.p, 0, 0);
  EXPECT_EQ(SavedNote(f.p), "");
  EXPECT_EQ(FileBytes("u.hex"), "0041:8000000018242442427E424242420000\n" + wide);
  SetDot(f.p, 0, 8);
  EXPECT_EQ(SavedNote(f.p), "U+0041 is now 16 dots wide");
  EXPECT_EQ(FileBytes("u.hex"), "0041:8080000000000000180024002400420042007E00420042004200420000000000\n" + wide);
  EXPECT_EQ(GlyphOf(f.p.font, U'A')->advance, 16);
}

// The converter keeps the widths too: hex to hex keeps 8 x 16 glyphs 8
// wide, a proportional BDF to BDF keeps each glyph's advance and name.
TEST(GlyphWidths, TheConverterKeepsEachGlyphsWidth) {
  ScratchDir dir;
  std::string err;
  // Unifont's own lines, half- and full-width, come out as they went in.
  ASSERT_EQ(Shell(std::string(TESSERKA_CONVERT) + " " + kFonts + "unifont-excerpt.hex out.hex", err), 0) << err;
  EXPECT_EQ(FileBytes("out.hex"), FileBytes(kFonts + "unifont-excerpt.hex"));
  ASSERT_EQ(Shell(std::string(TESSERKA_CONVERT) + " " + kFonts + "foreign.bdf out.bdf", err), 0) << err;
  PatternFont font;
  ASSERT_TRUE(ReadBdfFont(FileBytes("out.bdf"), font, nullptr, err)) << err;
  ASSERT_EQ(font.glyphs.size(), 4u);
  EXPECT_EQ(font.glyphs[0].name, "A");
  EXPECT_EQ(font.glyphs[0].advance, 6);
  EXPECT_EQ(font.glyphs[1].name, "g");
}

}  // namespace
