// Fonts of CJK code sets: each glyph read at its Unicode code point through
// the system's converter, codes without one kept in the file and counted, a
// save writing the glyph back under the font's own code, and the converter's
// outputs in Unicode. The fixtures jiskan16-, gb16fs- and hanglg16-excerpt.bdf
// are pcf2bdf's text of Debian's JIS X 0208, GB 2312 and KS C 5601 fonts
// (xfonts-intl-japanese, -chinese, xfonts-intl-asian), header and
// properties whole, a few glyphs kept (gb16fs's 0x2221 and 0x2222 are codes
// GB 2312 leaves unassigned).
#include <cstdio>
#include <map>

#include "app/font_session.h"
#include "fonts/glyph_dots.h"
#include "editor/code_points.h"
#include "files_test_support.h"
#include "fonts/code_sets.h"
#include "fonts/font_document.h"
#include "fonts/font_reader.h"
#include "fonts/font_writer.h"

namespace {

const std::string kFonts = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/";

// A 16 x 16 font of one glyph at ENCODING code, its code set named by its
// properties, or by its XLFD name alone when inXlfd.
std::string OneGlyphFont(const std::string& registry, const std::string& encoding, long code, bool inXlfd = false) {
  std::string text = "STARTFONT 2.1\nFONT -misc-fixed-medium-r-normal--16-150-75-75-c-160-" + registry + "-" + encoding +
                     "\nSIZE 16 75 75\nFONTBOUNDINGBOX 16 16 0 -2\n";
  if (!inXlfd)
    text += "STARTPROPERTIES 2\nCHARSET_REGISTRY \"" + registry + "\"\nCHARSET_ENCODING \"" + encoding + "\"\nENDPROPERTIES\n";
  text += "CHARS 1\nSTARTCHAR c\nENCODING " + std::to_string(code) + "\nSWIDTH 1000 0\nDWIDTH 16 0\nBBX 16 16 0 -2\nBITMAP\n";
  for (int r = 0; r < 16; ++r) text += r == 3 ? "8001\n" : "0000\n";
  return text + "ENDCHAR\nENDFONT\n";
}

// Each code set with a character it holds: the glyph lands at its Unicode
// code point, the font names its set, and the glyph's block writes the
// font's own code again.
TEST(CodeSets, EachRegistryPlacesItsCharacterAtItsUnicodeCodePoint) {
  const struct {
    const char *registry, *encoding;
    long code;
    char32_t unicode;
    const char* name;
    bool inXlfd = false;
  } cases[] = {
      {"JISX0208.1983", "0", 0x3021, U'亜', "JIS X 0208"},
      {"JISX0208.1990", "0", 0x3021, U'亜', "JIS X 0208"},
      {"JISX0208.1978", "0", 0x2422, U'あ', "JIS X 0208"},
      {"jisx0208.1983", "0", 0x3021, U'亜', "JIS X 0208", true},  // the XLFD name alone, in lower case
      {"JISX0212.1990", "0", 0x3021, U'丂', "JIS X 0212"},
      {"JISX0213.2000", "1", 0x2D21, U'①', "JIS X 0213 plane 1"},
      {"JISX0213.2004", "1", 0x3021, U'亜', "JIS X 0213 plane 1"},
      {"JISX0213.2000", "1", 0x242B, U'か', "JIS X 0213 plane 1"},  // the converter holds it back for a mark that may follow
      {"JISX0213.2000", "2", 0x2121, U'𠂉', "JIS X 0213 plane 2"},
      {"GB2312.1980", "0", 0x3021, U'啊', "GB 2312"},
      {"GB2312.1980", "1", 0xB0A1, U'啊', "GB 2312"},  // the EUC form, top bits set
      {"KSC5601.1987", "0", 0x3021, U'가', "KS C 5601"},
      {"KSC5601.1992", "3", 0x8861, U'가', "KS C 5601 (Johab)"},
      {"BIG5", "0", 0xA440, U'一', "Big5"},
      {"JISX0201.1976", "0", 0xB1, U'ｱ', "JIS X 0201"},  // half-width katakana, not Latin-1's ±
      {"JISX0201.1976", "0", 0x5C, U'¥', "JIS X 0201"},
      {"ISO10646", "1", 0x3021, 0x3021, "Unicode"},  // Unicode fonts as they always were
      {"ISO8859", "1", 0xE9, U'é', "Unicode"},
  };
  for (const auto& c : cases) {
    const std::string at = std::string(c.registry) + "-" + c.encoding;
    PatternFont font;
    std::string error;
    ASSERT_TRUE(ReadBdfFont(OneGlyphFont(c.registry, c.encoding, c.code, c.inXlfd), font, nullptr, error)) << at << ": " << error;
    ASSERT_EQ(font.glyphs.size(), 1u) << at;
    EXPECT_EQ(font.glyphs[0].code, c.unicode) << at << ": " << CodePointName(font.glyphs[0].code);
    EXPECT_EQ(CodeSetName(font), c.name) << at;
    EXPECT_TRUE(font.warnings.empty()) << at;
    EXPECT_NE(BdfGlyphText(font.glyphs[0], font).find("\nENCODING " + std::to_string(c.code) + "\n"), std::string::npos)
        << at;
  }
}

// Codes without a Unicode character: GB 2312's unassigned 0x2221, a JIS X
// 0213 code that stands for a letter and a combining mark (か゚, 0x2477), a
// code outside the 94 x 94 square. Each glyph is left in the file, and the
// font says how many once.
TEST(CodeSets, CodesWithoutUnicodeAreKeptAndCountedOnce) {
  PatternFont font;
  std::string error;
  ASSERT_TRUE(ReadBdfFont(FileBytes(kFonts + "gb16fs-excerpt.bdf"), font, nullptr, error)) << error;
  ASSERT_EQ(font.glyphs.size(), 2u);
  EXPECT_EQ(font.glyphs[0].code, 0x3000u);
  EXPECT_EQ(font.glyphs[1].code, U'啊');
  EXPECT_EQ(font.warnings,
            std::vector<std::string>{"GB 2312 codes without a Unicode character of their own: 2 glyphs, kept in the file as they are"});
  for (long code : {0x2477L, 0x7F21L}) {
    ASSERT_TRUE(ReadBdfFont(OneGlyphFont("JISX0213.2000", "1", code), font, nullptr, error)) << error;
    EXPECT_TRUE(font.glyphs.empty()) << code;
    EXPECT_EQ(font.warnings, std::vector<std::string>{"JIS X 0213 plane 1 codes without a Unicode character of their "
                                                      "own: 1 glyph, kept in the file as they are"});
  }
  // Big5 gives 十 (U+5341) two codes: the character's own, 0xA451, and 0xA2CC,
  // which the converter maps to it too. A font with both opens, 0xA2CC's
  // glyph kept aside, and so does a GB 2312 font whose "-0" codes are written
  // with the top bits set (the EUC form, which "-1" names).
  std::string big5 = OneGlyphFont("BIG5", "0", 0xA451);
  const size_t glyph = big5.find("STARTCHAR");
  std::string twin = big5.substr(glyph, big5.find("ENDFONT") - glyph);
  twin.replace(twin.find(std::to_string(0xA451)), 5, std::to_string(0xA2CC));
  big5.insert(glyph, twin);
  big5.replace(big5.find("CHARS 1"), 7, "CHARS 2");
  ASSERT_TRUE(ReadBdfFont(big5, font, nullptr, error)) << error;
  ASSERT_EQ(font.glyphs.size(), 1u);
  EXPECT_EQ(font.glyphs[0].code, U'十');
  EXPECT_EQ(font.warnings.size(), 1u);
  ASSERT_TRUE(ReadBdfFont(OneGlyphFont("GB2312.1980", "0", 0xB0A1), font, nullptr, error)) << error;
  EXPECT_TRUE(font.glyphs.empty());
  EXPECT_EQ(font.warnings.size(), 1u);
}

// Over every code of each set: a code that reads has a code point no other
// code has, which gives the code back, and each set reads its thousands.
TEST(CodeSets, EveryCodeOfEachSetHasACodePointOfItsOwn) {
  const struct {
    const char *registry, *encoding;
    int least;  // characters the set holds at least
  } sets[] = {
      {"JISX0208.1983", "0", 6800}, {"JISX0212.1990", "0", 6000}, {"JISX0213.2000", "1", 8700},
      {"JISX0213.2000", "2", 2400}, {"GB2312.1980", "0", 7400},   {"GB2312.1980", "1", 7400},
      {"KSC5601.1987", "0", 8200},  {"KSC5601.1992", "3", 16000}, {"BIG5", "0", 13000},
      {"JISX0201.1976", "0", 150},
  };
  for (const auto& c : sets) {
    const CodeSet* set = FindCodeSet(c.registry, c.encoding);
    ASSERT_NE(set, nullptr) << c.registry;
    CodeMapping mapping;
    std::string error;
    ASSERT_TRUE(OpenCodeMapping(*set, mapping, error)) << error;
    std::map<char32_t, int64_t> owner;
    for (int64_t code = 0; code <= 0xFFFF; ++code) {
      const std::optional<char32_t> unicode = UnicodeOfCode(mapping, code);
      if (!unicode) continue;
      const auto [at, fresh] = owner.emplace(*unicode, code);
      EXPECT_TRUE(fresh) << c.registry << ": " << code << " and " << at->second;
      EXPECT_EQ(CodeOfUnicode(mapping, *unicode), code) << c.registry << ": " << code;
    }
    EXPECT_GE(owner.size(), static_cast<size_t>(c.least)) << c.registry << "-" << c.encoding;
  }
}

struct FontSession {
  ScratchDir dir;
  std::unique_ptr<HeadlessSession> s = StartedSession();
  Program& p = s->program;
};

std::string Replaced(std::string text, const std::string& from, const std::string& by) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), by);
}

// The glyph block of a 16-dot-wide glyph with its top left dot set.
std::string WithTopLeftDot(const std::string& block) {
  const size_t row = block.find("BITMAP\n") + 7;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(std::stoul(block.substr(row, 4), nullptr, 16) | 0x8000));
  return block.substr(0, row) + digits + block.substr(row + 4);
}

// The block of the glyph named name in the text.
std::string BlockOf(const std::string& text, const std::string& name) {
  const size_t start = text.find("STARTCHAR " + name + "\n");
  EXPECT_NE(start, std::string::npos) << name;
  return start == std::string::npos ? "" : text.substr(start, text.find("ENDCHAR\n", start) + 8 - start);
}

// The JIS X 0208 font opened: 亜 is U+4E9C; edited and saved, its block keeps
// ENCODING 12321 (0x3021), the rest of the file byte for byte; a new
// character goes in under its JIS code; one JIS X 0208 lacks is refused.
TEST(CodeSets, SavingAJisFontWritesTheGlyphUnderItsJisCode) {
  FontSession f;
  const std::string original = FileBytes(kFonts + "jiskan16-excerpt.bdf");
  WriteBytes("jis.bdf", original);
  std::string error;
  ASSERT_TRUE(OpenFontLeavingPage(*f.s, "jis.bdf", error)) << error;
  EXPECT_EQ(CodeSetName(f.p.font.font), "JIS X 0208");
  ASSERT_NE(GlyphOf(f.p.font, U'亜'), nullptr);
  EXPECT_EQ(GlyphOf(f.p.font, 0x3021), nullptr);
  PickCharacter(f.p, U'亜', 1);
  std::vector<std::string> rows = GridPicture(f.p.editor, 1, 16);
  rows[0][0] = '#';
  SetPicture(f.p.editor, 1, rows);
  ASSERT_TRUE(SaveCharacter(f.p, error)) << error;
  const std::string block = BlockOf(original, "3021");
  EXPECT_NE(block.find("\nENCODING 12321\n"), std::string::npos);
  EXPECT_EQ(FileBytes("jis.bdf"), Replaced(original, block, WithTopLeftDot(block)));

  // 唖 (JIS 0x3022) is new: U+5516 comes after every code point of the
  // font, so its block goes in at the end, under ENCODING 12322, and CHARS
  // counts it.
  PickCharacter(f.p, U'唖', 1);
  SetPicture(f.p.editor, 1, rows);
  ASSERT_TRUE(SaveCharacter(f.p, error)) << error;
  const std::string text = FileBytes("jis.bdf");
  EXPECT_NE(text.find("CHARS 4\n"), std::string::npos);
  EXPECT_NE(text.find("STARTCHAR uni5516\nENCODING 12322\n"), std::string::npos);
  OpenFont reread;
  ASSERT_TRUE(ReadFontFile("jis.bdf", 16, reread, error)) << error;
  ASSERT_NE(GlyphOf(reread, U'唖'), nullptr);
  EXPECT_EQ(RowsOfDots(GlyphOf(reread, U'唖')->dots), rows);

  // A Latin A has no JIS X 0208 code: refused, nothing written.
  PickCharacter(f.p, U'A', 1);
  SetPicture(f.p.editor, 1, rows);
  EXPECT_FALSE(SaveCharacter(f.p, error));
  EXPECT_EQ(error, ": U+0041 has no code in the font's code set (JIS X 0208)!");
  EXPECT_EQ(FileBytes("jis.bdf"), text);
}

// A save into a font with unmapped codes keeps their glyphs, and every other
// byte but the saved glyph's.
TEST(CodeSets, ASaveKeepsTheGlyphsWithoutUnicode) {
  FontSession f;
  const std::string original = FileBytes(kFonts + "gb16fs-excerpt.bdf");
  WriteBytes("gb.bdf", original);
  std::string error;
  ASSERT_TRUE(OpenFontLeavingPage(*f.s, "gb.bdf", error)) << error;
  PickCharacter(f.p, U'啊', 1);
  std::vector<std::string> rows = GridPicture(f.p.editor, 1, 16);
  rows[0][0] = '#';
  SetPicture(f.p.editor, 1, rows);
  ASSERT_TRUE(SaveCharacter(f.p, error)) << error;
  const std::string block = BlockOf(original, "0x3021");
  EXPECT_EQ(FileBytes("gb.bdf"), Replaced(original, block, WithTopLeftDot(block)));
  EXPECT_EQ(f.p.font.font.warnings.size(), 1u);
}

// The converter's outputs are in Unicode: the TrueType's cmap and a BDF's
// ENCODING lines hold U+4E9C for 亜, the BDF's registry ISO10646.
TEST(CodeSets, TheConvertersOutputsAreInUnicode) {
  ScratchDir dir;
  std::string err;
  const std::string reader = std::string(TESSERKA_SOURCE_DIR) + "/tests/font/read_ttf.py";
  ASSERT_EQ(Shell(std::string(TESSERKA_CONVERT) + " " + kFonts + "jiskan16-excerpt.bdf jis.ttf", err), 0) << err;
  EXPECT_EQ(ShellOutput("/usr/bin/python3 " + reader + " jis.ttf 2>&1 | head -n 1"), "cmap 3000 3042 4E9C\n");
  ASSERT_EQ(Shell(std::string(TESSERKA_CONVERT) + " " + kFonts + "hanglg16-excerpt.bdf ks.ttf", err), 0) << err;
  EXPECT_EQ(ShellOutput("/usr/bin/python3 " + reader + " ks.ttf 2>&1 | head -n 1"), "cmap 3000 AC00\n");
  // What a font's reading left aside is told.
  EXPECT_EQ(ShellOutput(std::string(TESSERKA_CONVERT) + " " + kFonts + "gb16fs-excerpt.bdf gb.ttf 2>&1"),
            "tesserka-convert: warning: " + kFonts +
                "gb16fs-excerpt.bdf: GB 2312 codes without a Unicode character of their own: 2 glyphs, kept in the "
                "file as they are\n");
  ASSERT_EQ(Shell(std::string(TESSERKA_CONVERT) + " " + kFonts + "jiskan16-excerpt.bdf out.bdf", err), 0) << err;
  PatternFont font;
  ASSERT_TRUE(ReadBdfFont(FileBytes("out.bdf"), font, nullptr, err)) << err;
  EXPECT_EQ(CodeSetName(font), "Unicode");
  ASSERT_EQ(font.glyphs.size(), 3u);
  EXPECT_EQ(font.glyphs[2].code, U'亜');
  EXPECT_NE(FileBytes("out.bdf").find("ENCODING 20124\n"), std::string::npos);
}

}  // namespace
