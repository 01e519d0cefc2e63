// Reading BDF and hex fonts: a foreign BDF's glyphs where its metrics put
// them, the spans of their blocks, the editor's own fonts read back, the
// fonts refused with their line, odd input's outcomes, and real fonts
// opened and a glyph of each saved.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/font_session.h"
#include "fonts/glyph_dots.h"
#include "files_test_support.h"
#include "fonts/font_document.h"
#include "fonts/font_reader.h"
#include "fonts/font_writer.h"

namespace {

// The trailing slash lets callers append a bare file name. Tests read fixtures from here but write
// elsewhere, so the fixtures keep their bytes.
const std::string kFonts = std::string(TESSERKA_SOURCE_DIR) + "/tests/data/fonts/";

// Uses '-' for an empty dot, the notation RowsOfDots gives back, so the result compares directly
// with a glyph's rows. n must not be negative: the cast to size_t would turn it into a huge count.
std::vector<std::string> Blank(int n) { return std::vector<std::string>(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '-')); }

// Rows with the given cells set ("#") in a blank square of side n; each
// entry is a row index and that row's text from column `column`.
struct Stroke {
  // Both count from 0 at the top left of the square.
  int row, column;
  std::string dots;
};
// Lays the strokes over a blank square in order, a later one overwriting an earlier one, its '-'
// cells included. A stroke has to lie inside the square: row is used as an index unchecked, and
// text running past the right edge would make that row longer than n.
std::vector<std::string> Square(int n, const std::vector<Stroke>& strokes) {
  std::vector<std::string> rows = Blank(n);
  for (const Stroke& s : strokes) rows[static_cast<size_t>(s.row)].replace(static_cast<size_t>(s.column), s.dots.size(), s.dots);
  return rows;
}

// Checks with EXPECT because ASSERT macros return without a value and so do not compile in a
// function that returns a font. After a failed read the caller still gets a font, perhaps without
// glyphs. Pass spans to get the byte ranges of the blocks too.
PatternFont ReadForeign(std::vector<GlyphSpan>* spans = nullptr) {
  PatternFont font;
  std::string error;
  EXPECT_TRUE(ReadBdfFont(FileBytes(kFonts + "foreign.bdf"), font, spans, error)) << error;
  return font;
}

// A box's top row in the square is size - descent - y offset - height. With size 16 and descent 2,
// "A" (BBX 5 7 1 0) starts at 16 - 2 - 0 - 7 = 7, "g" (BBX 4 6 0 -2) at 16 - 2 + 2 - 6 = 10, and
// U+E003 (BBX 9 2 7 12) at 16 - 2 - 12 - 2 = 0. The x offset is the left column.
TEST(FontReader, AForeignBdfStandsInItsSquareAsItsMetricsPlaceIt) {
  const PatternFont font = ReadForeign();
  EXPECT_EQ(font.size, 16);
  EXPECT_EQ(font.family, "Kiri Gaiji");
  std::vector<char32_t> codes;
  // The list is compared with ASSERT below because the later checks index glyphs 0 to 3.
  for (const PatternGlyph& g : font.glyphs) codes.push_back(g.code);
  // In code order; the glyph without a code point is not among them, U+E003
  // (ENCODING -1 57347: no standard encoding, its code point the second
  // number) is.
  ASSERT_EQ(codes, (std::vector<char32_t>{U'A', U'g', 0xE001, 0xE003}));
  // "A": 5 x 7 one column right of the origin, standing on the baseline two
  // rows above the bottom.
  EXPECT_EQ(RowsOfDots(font.glyphs[0].dots), Square(16, {{7, 1, "--#--"}, {8, 1, "-#-#-"}, {9, 1, "#---#"}, {10, 1, "#####"},
                                             {11, 1, "#---#"}, {12, 1, "#---#"}, {13, 1, "#---#"}}));
  // "g": its descender reaches the bottom row.
  EXPECT_EQ(RowsOfDots(font.glyphs[1].dots), Square(16, {{10, 0, "-###"}, {11, 0, "#--#"}, {12, 0, "#--#"}, {13, 0, "-###"},
                                             {14, 0, "---#"}, {15, 0, "###-"}}));
  // U+E001 fills the whole square: full first and last rows, and between them dots in columns 0
  // and 15 alone.
  std::vector<std::string> frame = Square(16, {{0, 0, std::string(16, '#')}, {15, 0, std::string(16, '#')}});
  for (int r = 1; r < 15; ++r) frame[static_cast<size_t>(r)] = "#--------------#";
  EXPECT_EQ(RowsOfDots(font.glyphs[2].dots), frame);
  // 9 dots wide at x offset 7: up to the last column, in the top rows.
  EXPECT_EQ(RowsOfDots(font.glyphs[3].dots), Square(16, {{0, 7, "#########"}, {1, 7, "#-------#"}}));
}

TEST(FontReader, SpansHoldEachGlyphsBlockWithItsLineEnd) {
  const std::string text = FileBytes(kFonts + "foreign.bdf");
  std::vector<GlyphSpan> spans;
  const PatternFont font = ReadForeign(&spans);
  ASSERT_EQ(spans.size(), font.glyphs.size());
  const std::vector<std::string> starts = {"STARTCHAR A\n", "STARTCHAR g\n", "STARTCHAR uniE001\n", "STARTCHAR uniE003\n"};
  for (size_t k = 0; k < spans.size(); ++k) {
    // A span is half open: start is the S of STARTCHAR and end is one past the line feed after
    // ENDCHAR, so end - start is the length of the block.
    const std::string block = text.substr(spans[k].start, spans[k].end - spans[k].start);
    EXPECT_EQ(block.substr(0, starts[k].size()), starts[k]);
    EXPECT_EQ(block.substr(block.size() - 8), "ENDCHAR\n");
  }
}

TEST(FontReader, CarriageReturnsDoNotChangeTheGlyphs) {
  std::string crlf;
  // Each line feed grows to two bytes, so offsets into this text differ from those in the file on
  // disk.
  for (char c : FileBytes(kFonts + "foreign.bdf")) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  PatternFont font;
  std::vector<GlyphSpan> spans;
  std::string error;
  ASSERT_TRUE(ReadBdfFont(crlf, font, &spans, error)) << error;
  EXPECT_EQ(RowsOfDots(font.glyphs[2].dots), RowsOfDots(ReadForeign().glyphs[2].dots));
  // Shows that spans count bytes of the text as passed in, carriage returns included. Offsets into
  // a normalised copy would cut the block in the wrong place.
  EXPECT_EQ(crlf.substr(spans[3].end - 9, 9), "ENDCHAR\r\n");
}

// A font of random-looking glyphs of side n at a few code points.
PatternFont SampleFont(int n) {
  PatternFont font;
  font.family = "Sample";
  font.size = n;
  // Seeding with the side makes the dots the same on each run, so a failure can be repeated.
  unsigned seed = static_cast<unsigned>(n);
  // The codes ascend because the reader returns glyphs in code order and the tests compare written
  // and read glyphs by index.
  for (char32_t code : {0xE000u, 0xE005u, 0xF8FFu}) {
    PatternGlyph g{code, BlankDots(n)};
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < n; ++c) {
        // A linear congruential step. Unsigned arithmetic wraps by definition, so the overflow is
        // intended. The low bits of such a generator repeat quickly, which is why the next line
        // takes the bits from 16 up; about one dot in three is set.
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % 3 == 0) SetDot(g.dots, r, c);
      }
    font.glyphs.push_back(g);
  }
  return font;
}

TEST(FontReader, TheWritersFontsReadBackAtEverySize) {
  // The sizes sit around the edges of a byte, where the padding of a BITMAP row changes: 7 and 8
  // dots take two hexadecimal digits, 9 take four, 63 and 64 take sixteen. 1 and 64 are also the
  // smallest and largest sizes the reader accepts.
  for (int n : {1, 7, 8, 9, 16, 24, 63, 64}) {
    const PatternFont written = SampleFont(n);
    PatternFont read;
    std::string error;
    ASSERT_TRUE(ReadBdfFont(BdfText(written), read, nullptr, error)) << n << ": " << error;
    EXPECT_EQ(read.size, n);
    EXPECT_EQ(read.family, "Sample");
    // Stops here on a mismatch, since the loop below indexes both lists by the same k.
    ASSERT_EQ(read.glyphs.size(), written.glyphs.size()) << n;
    for (size_t k = 0; k < read.glyphs.size(); ++k) {
      EXPECT_EQ(read.glyphs[k].code, written.glyphs[k].code);
      EXPECT_EQ(RowsOfDots(read.glyphs[k].dots), RowsOfDots(written.glyphs[k].dots)) << n;
    }
  }
}

TEST(FontReader, HexFontsOfBothWidthsReadIntoTheSixteenSquare) {
  const PatternFont written = SampleFont(16);
  // The added line is an 8 x 16 glyph: 32 digits, two to a row. Its fifth pair, 18, is binary
  // 00011000 and gives row 4 as "---##---". The narrow glyph takes columns 0 to 7, and the right
  // half of the square stays blank.
  const std::string text = "0041:0000000018242442427E424242420000\n" + HexText(written);
  PatternFont read;
  std::string error;
  ASSERT_TRUE(ReadHexFont(text, read, error)) << error;
  EXPECT_EQ(read.size, 16);
  ASSERT_EQ(read.glyphs.size(), 4u);
  EXPECT_EQ(read.glyphs[0].code, U'A');
  EXPECT_EQ(RowsOfDots(read.glyphs[0].dots), Square(16, {{4, 0, "---##---"}, {5, 0, "--#--#--"}, {6, 0, "--#--#--"},
                                             {7, 0, "-#----#-"}, {8, 0, "-#----#-"}, {9, 0, "-######-"},
                                             {10, 0, "-#----#-"}, {11, 0, "-#----#-"}, {12, 0, "-#----#-"},
                                             {13, 0, "-#----#-"}}));
  // The index is shifted by one because U+0041 sorts before the three glyphs of the sample font.
  for (size_t k = 0; k < written.glyphs.size(); ++k) EXPECT_EQ(RowsOfDots(read.glyphs[k + 1].dots), RowsOfDots(written.glyphs[k].dots));
  EXPECT_EQ(read.descent, 2) << "Unifont's baseline";
  // A byte order mark and CR line ends (alone or with LF) read the same glyphs.
  std::string cr = text;
  // Turns all line ends into a lone CR, so a reader that splits at LF alone would see one long
  // line.
  std::replace(cr.begin(), cr.end(), '\n', '\r');
  std::string mixed = text;
  // Changes the first line end alone, so one text holds both CRLF and LF.
  mixed.replace(mixed.find('\n'), 1, "\r\n");
  for (const std::string& other : {"\xEF\xBB\xBF" + text, cr, mixed}) {
    PatternFont again;
    ASSERT_TRUE(ReadHexFont(other, again, error)) << error;
    ASSERT_EQ(again.glyphs.size(), read.glyphs.size());
    for (size_t k = 0; k < read.glyphs.size(); ++k) EXPECT_EQ(RowsOfDots(again.glyphs[k].dots), RowsOfDots(read.glyphs[k].dots));
  }
}

// The foreign font with one line replaced by another (or removed, when the
// replacement is empty).
std::string ForeignWith(const std::string& line, const std::string& replacement) {
  std::string text = FileBytes(kFonts + "foreign.bdf");
  // Finds the first place where the text is followed by a line feed, which may also be the end of
  // a longer line. The text may span several lines, as some cases below use it.
  const size_t at = text.find(line + "\n");
  // Names the missing text before the replace below throws std::out_of_range on npos; without this
  // a changed fixture would fail with no hint of which line was meant.
  EXPECT_NE(at, std::string::npos) << line;
  text.replace(at, line.size() + 1, replacement.empty() ? "" : replacement + "\n");
  return text;
}

TEST(FontReader, BrokenOrUnfitBdfFontsAreRefusedWithTheirLine) {
  // Several values sit one past a limit: 1114112 is 0x110000, just above U+10FFFF, and BBX 10 2 7
  // 12 ends at column 7 + 10 = 17 of 16. BBX 4294967305 2 -4294967296 12 is 2^32 + 9 and -2^32:
  // cut to 32 bits it would read as 9 and 0 and seem to fit.
  const struct {
    std::string text, error;
  } cases[] = {
      {"", "line 1: the file is empty"},
      {"P1\n", "line 1: not a BDF font (it does not start with STARTFONT)"},
      {ForeignWith("PIXEL_SIZE 16", "PIXEL_SIZE 65"), "line 18: the font's glyphs are 65 x 65; fonts of 1 x 1 to 64 x 64 open"},
      {"STARTFONT 2.1\nCHARS 0\nENDFONT\n", "line 2: the font gives no size (PIXEL_SIZE, SIZE or FONTBOUNDINGBOX)"},
      // Sizes are told as the file gives them, beyond int and int64_t too.
      {ForeignWith("PIXEL_SIZE 16", "PIXEL_SIZE 1200"),
       "line 18: the font's glyphs are 1200 x 1200; fonts of 1 x 1 to 64 x 64 open"},
      {"STARTFONT 2.1\nSIZE 1200 72 72\nCHARS 0\nENDFONT\n",
       "line 3: the font's glyphs are 1200 x 1200; fonts of 1 x 1 to 64 x 64 open"},
      {"STARTFONT 2.1\nFONTBOUNDINGBOX 1200 1200 0 0\nCHARS 0\nENDFONT\n",
       "line 3: the font's glyphs are 1200 x 1200; fonts of 1 x 1 to 64 x 64 open"},
      {ForeignWith("PIXEL_SIZE 16", "PIXEL_SIZE 1000000000000"),
       "line 18: the font's glyphs are 1000000000000 x 1000000000000; fonts of 1 x 1 to 64 x 64 open"},
      {ForeignWith("PIXEL_SIZE 16", "PIXEL_SIZE 99999999999999999999"),
       "line 18: the font's glyphs are 99999999999999999999 x 99999999999999999999; fonts of 1 x 1 to 64 x 64 open"},
      {"STARTFONT 2.1\nSIZE 99999999999999999999 75 75\nCHARS 0\nENDFONT\n",
       "line 3: the glyphs of SIZE 99999999999999999999 75 75 are larger than 64 x 64; fonts of 1 x 1 to 64 x 64 open"},
      {ForeignWith("BBX 9 2 7 12", "BBX 9 2 7 1000000000000"),
       "line 85: the glyph of U+E003 (BBX 9 2 7 1000000000000) does not fit the font's square of 16 x 16"},
      {ForeignWith("BBX 9 2 7 12", "BBX 9 99999999999999999999 -99999999999999999999 12"),
       "line 85: the glyph of U+E003 (BBX 9 99999999999999999999 -99999999999999999999 12) does not fit the font's "
       "square of 16 x 16"},
      {ForeignWith("BBX 9 2 7 12", "BBX 4294967305 2 -4294967296 12"),
       "line 85: the glyph of U+E003 (BBX 4294967305 2 -4294967296 12) does not fit the font's square of 16 x 16"},
      {ForeignWith("ENCODING 103", "ENCODING 99999999999999999999"),
       "line 58: ENCODING 99999999999999999999 is not a Unicode code point"},
      {ForeignWith("BBX 9 2 7 12", "BBX 10 2 7 12"),
       "line 85: the glyph of U+E003 (BBX 10 2 7 12) does not fit the font's square of 16 x 16"},
      {ForeignWith("BBX 4 6 0 -2", "BBX 4 6 0 -3"),
       "line 62: the glyph of U+0067 (BBX 4 6 0 -3) does not fit the font's square of 16 x 16"},
      {ForeignWith("BBX 5 7 1 0", "BBX 5 7 -1 0"),
       "line 48: the glyph of U+0041 (BBX 5 7 -1 0) does not fit the font's square of 16 x 16"},
      {ForeignWith("8001", "80G1"), "line 26: a BITMAP row holds \"G\", not a hexadecimal digit"},
      {ForeignWith("FF80", "FF"), "line 86: a BITMAP row of 9 dots needs 4 hexadecimal digits"},
      {ForeignWith("E0", ""), "line 68: the glyph has 5 BITMAP rows, its BBX says 6"},
      {ForeignWith("ENCODING 103", "ENCODING 57345"), "line 57: U+E001 has a glyph already (line 19)"},
      {ForeignWith("ENCODING 103", "ENCODING x"), "line 58: ENCODING needs a number"},
      {ForeignWith("ENCODING 103", "ENCODING 1114112"), "line 58: ENCODING 1114112 is not a Unicode code point"},
      {ForeignWith("ENCODING -1 57347", "ENCODING -1 1114112"), "line 81: ENCODING 1114112 is not a Unicode code point"},
      {ForeignWith("BBX 4 6 0 -2", "BBX 4 six 0 -2"), "line 61: BBX needs a width, a height and two offsets"},
      {ForeignWith("BBX 4 6 0 -2", ""), "line 61: BITMAP comes before the glyph's BBX"},
      {ForeignWith("ENDCHAR\nCOMMENT the letters come after the gaiji in this file", "COMMENT the letters"),
       "line 42: STARTCHAR inside a glyph (no ENDCHAR since line 19)"},
      {ForeignWith("ENDFONT", ""), "line 89: the font ends without ENDFONT"},
      {ForeignWith("ENDPROPERTIES", ""), "line 89: the font ends inside its properties (no ENDPROPERTIES)"},
      {ForeignWith("ENDFONT", "ENDFONT\nSTARTCHAR late"), "line 90: text after ENDFONT"},
      {ForeignWith("COMMENT the letters come after the gaiji in this file", "SWIDTH 1 0"),
       "line 42: \"SWIDTH\" where STARTCHAR or ENDFONT belongs"},
  };
  for (const auto& c : cases) {
    PatternFont font;
    // A marker that shows whether a refused read wrote to the caller's font; a refusal must leave
    // it as it was.
    font.family = "untouched";
    std::string error;
    EXPECT_FALSE(ReadBdfFont(c.text, font, nullptr, error)) << c.error;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(font.family, "untouched");
    EXPECT_TRUE(font.glyphs.empty());
  }
}

// A font of 16 pixels whose box is 17 high, its one glyph's top row given.
std::string TallBoxFont(const std::string& top) {
  std::string text = "STARTFONT 2.1\nFONTBOUNDINGBOX 16 17 0 -2\nSTARTPROPERTIES 1\nPIXEL_SIZE 16\nENDPROPERTIES\nCHARS 1\n"
                     "STARTCHAR x\nENCODING 57344\nBBX 16 17 0 -2\nBITMAP\n" + top + "\n";
  // Starts at 1 because the given top row is the first of the 17 rows the BBX asks for.
  for (int r = 1; r < 17; ++r) text += "8001\n";
  return text + "ENDCHAR\nENDFONT\n";
}

// Odd input has one clear outcome each: read (a byte order mark, CR line
// ends, a box beyond int that holds no dots), read with a warning naming the
// line (glyphs without a code point kept in the file, rows longer than their
// glyph, a CHARS line that does not count the glyphs), or refused with the
// line. The rows of the font read are the foreign font's own unless said.
TEST(FontReader, OddInputIsReadToldOrRefusedNeverPassedOverInSilence) {
  const std::string foreign = FileBytes(kFonts + "foreign.bdf");
  std::string crOnly = foreign;
  std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
  const std::string ornament =
      "line 70: 1 glyph without a code point (no ENCODING, or ENCODING -1) is kept in the file untouched but not read";
  const std::string withoutG =
      "line 57: 2 glyphs without a code point (no ENCODING, or ENCODING -1) are kept in the file untouched but not read";
  // The box and its rows are replaced together, because the number of BITMAP rows has to match the
  // height in the BBX.
  const std::string e003 = "BBX 9 2 7 12\nBITMAP\nFF80\n8080";
  enum Outcome { Read, Refused };
  const struct {
    const char* what;
    std::string text;
    Outcome outcome;
    std::vector<std::string> told;  // the warnings, or the refusal
    std::vector<char32_t> codes;    // of the font read
    // Defaults to empty so that cases built on the foreign font can leave it out; the loop below
    // takes an empty list as "compare with the foreign font".
    std::vector<std::string> rows = {};  // of its one glyph, when it is not the foreign font
  } cases[] = {
      {"a byte order mark", "\xEF\xBB\xBF" + foreign, Read, {ornament}, {U'A', U'g', 0xE001, 0xE003}},
      {"CR line ends", crOnly, Read, {ornament}, {U'A', U'g', 0xE001, 0xE003}},
      {"no ENCODING", ForeignWith("ENCODING 103", ""), Read, {withoutG}, {U'A', 0xE001, 0xE003}},
      {"a misspelled ENCODING", ForeignWith("ENCODING 103", "ENCODNG 103"), Read, {withoutG}, {U'A', 0xE001, 0xE003}},
      {"two ENCODING lines", ForeignWith("ENCODING 103", "ENCODING 103\nENCODING 104"), Refused,
       {"line 59: a second ENCODING in the glyph of line 57 (the first on line 58)"}, {}},
      {"a row padded with blank digits", ForeignWith("FF80", "FF800000"), Read,
       {ornament, "line 86: 1 BITMAP row with more digits than the glyph's width: the extra digits are blank and not read"},
       {U'A', U'g', 0xE001, 0xE003}},
      {"a row of a megabyte", ForeignWith("FF80", "FF80" + std::string(1 << 20, '0')), Read,
       {ornament, "line 86: 1 BITMAP row with more digits than the glyph's width: the extra digits are blank and not read"},
       {U'A', U'g', 0xE001, 0xE003}},
      {"rows with dots beyond the width", ForeignWith("FF80\n8080", "FF80FF\n8080FF"), Read,
       {ornament, "line 86: 2 BITMAP rows with more digits than the glyph's width: the dots beyond it are not read, and "
                  "saving that glyph drops them"},
       {U'A', U'g', 0xE001, 0xE003}},
      {"a wrong CHARS count", ForeignWith("CHARS 5", "CHARS 7"), Read,
       {ornament, "line 18: CHARS says 7, the font holds 5 glyphs"}, {U'A', U'g', 0xE001, 0xE003}},
      {"a CHARS line without a count", ForeignWith("CHARS 5", "CHARS five"), Read,
       {ornament, "line 18: CHARS says five, the font holds 5 glyphs"}, {U'A', U'g', 0xE001, 0xE003}},
      {"a negative PIXEL_SIZE", ForeignWith("PIXEL_SIZE 16", "PIXEL_SIZE -5"), Refused,
       {"line 11: PIXEL_SIZE -5 is out of range: fonts of 1 x 1 to 64 x 64 open"}, {}},
      {"a baseline above the square", ForeignWith("FONT_DESCENT 2", "FONT_DESCENT 40"), Refused,
       {"line 15: FONT_DESCENT 40 puts the baseline outside the font's square of 16 x 16"}, {}},
      {"a baseline below the square", ForeignWith("FONT_DESCENT 2", "FONT_DESCENT -99999999999999999999"), Refused,
       {"line 15: FONT_DESCENT -99999999999999999999 puts the baseline outside the font's square of 16 x 16"}, {}},
      // The boxes that ended the converter, the editor and a drop with a
      // segmentation fault, and one without width.
      {"a box a trillion rows up", ForeignWith(e003, "BBX 0 1 0 1000000000000\nBITMAP\n00"), Read,
       {ornament, "line 86: 1 BITMAP row with more digits than the glyph's width: the extra digits are blank and not read"},
       {U'A', U'g', 0xE001, 0xE003}},
      {"a box at the largest int64_t", ForeignWith(e003, "BBX 1 1 9223372036854775807 0\nBITMAP\n80"), Refused,
       {"line 85: the glyph of U+E003 (BBX 1 1 9223372036854775807 0) does not fit the font's square of 16 x 16"}, {}},
      // A font box taller than the pixel size (jksp24's 24 x 25 at 24 pixels):
      // a glyph of that box opens while its dots stay in the square.
      {"a font box taller than the square", TallBoxFont("0000"), Read, {}, {0xE000},
       std::vector<std::string>(16, "#--------------#")},
      {"a dot above the square in the font's box", TallBoxFont("0100"), Refused,
       {"line 11: the glyph of U+E000 (BBX 16 17 0 -2) has dots outside the font's square of 16 x 16 (its "
        "FONTBOUNDINGBOX 16 17 0 -2 is larger)"},
       {}},
      {"a box without width", ForeignWith(e003, "BBX 0 3 0 -2\nBITMAP\n00\nFF\n00"), Read,
       {ornament, "line 86: 3 BITMAP rows with more digits than the glyph's width: the dots beyond it are not read, and "
                  "saving that glyph drops them"},
       {U'A', U'g', 0xE001, 0xE003}},
  };
  // The unchanged foreign font, the reference for the rows of the cases that are read.
  const PatternFont plain = ReadForeign();
  for (const auto& c : cases) {
    PatternFont font;
    font.family = "untouched";
    std::string error;
    const bool read = ReadBdfFont(c.text, font, nullptr, error);
    ASSERT_EQ(read, c.outcome == Read) << c.what << ": " << error;
    if (!read) {
      // Wraps the one error in a list so that told can hold either the warnings or the refusal.
      EXPECT_EQ(std::vector<std::string>{error}, c.told) << c.what;
      EXPECT_EQ(font.family, "untouched") << c.what;
      continue;
    }
    EXPECT_EQ(font.warnings, c.told) << c.what;
    if (!c.rows.empty()) {
      ASSERT_EQ(font.glyphs.size(), 1u) << c.what;
      EXPECT_EQ(font.glyphs[0].code, c.codes[0]) << c.what;
      EXPECT_EQ(RowsOfDots(font.glyphs[0].dots), c.rows) << c.what;
      continue;
    }
    std::vector<char32_t> codes;
    for (const PatternGlyph& g : font.glyphs) {
      codes.push_back(g.code);
      const PatternGlyph* same = nullptr;
      // Looks the glyph up by code, not by index, because in some cases g is missing and the later
      // glyphs move up. The pointer stays null when the code is unknown, which the ASSERT below
      // catches before it is used.
      for (const PatternGlyph& h : plain.glyphs) same = h.code == g.code ? &h : same;
      ASSERT_NE(same, nullptr) << c.what;
      // U+E003 keeps its rows unless its box was replaced. The replaced boxes that are read have
      // width 0, so their glyph must come out blank. The searched text has no line end in it, so
      // it is found in the CR variant too.
      if (g.code != 0xE003 || c.text.find("BBX 9 2 7 12") != std::string::npos) EXPECT_EQ(RowsOfDots(g.dots), RowsOfDots(same->dots)) << c.what;
      else EXPECT_EQ(RowsOfDots(g.dots), Blank(16)) << c.what;
    }
    EXPECT_EQ(codes, c.codes) << c.what;
  }
}

TEST(FontReader, ASizeComesFromPixelSizeThenSizeThenTheBoundingBoxAndTheBaselineFromTheFont) {
  // One dot at the origin, the top bit of 80, so the row it lands on shows where the reader put
  // the baseline.
  const std::string glyphs = "CHARS 1\nSTARTCHAR x\nENCODING 57344\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\nENDFONT\n";
  // SIZE gives points and two resolutions, and the pixels come from the second: 12 x 150 / 72 = 25
  // for "SIZE 12 75 150". PIXEL_SIZE 24 wins over the 12 points and the 20 x 20 box in the first
  // case. Without FONT_DESCENT or a box, 24 / 8 gives descent 3.
  const struct {
    std::string header;
    int size, descent;
  } cases[] = {
      {"SIZE 12 75 75\nFONTBOUNDINGBOX 20 20 0 0\nSTARTPROPERTIES 1\nPIXEL_SIZE 24\nENDPROPERTIES\n", 24, 0},
      {"SIZE 24 72 72\nFONTBOUNDINGBOX 20 20 0 0\n", 24, 0},
      {"SIZE 12 75 150\nFONTBOUNDINGBOX 20 20 0 0\n", 25, 0},
      {"FONTBOUNDINGBOX 30 32 0 0\n", 32, 0},
      // FONT_DESCENT before the bounding box; without either an eighth of the
      // square, as this editor's own fonts have it.
      {"FONTBOUNDINGBOX 24 24 0 -2\n", 24, 2},
      {"FONTBOUNDINGBOX 20 20 0 -3\nSTARTPROPERTIES 2\nFONT_ASCENT 16\nFONT_DESCENT 4\nENDPROPERTIES\n", 20, 4},
      {"SIZE 24 72 72\n", 24, 3},
      {"SIZE 14 72 72\nFONTBOUNDINGBOX 14 14 0 -2\n", 14, 2},
  };
  for (const auto& c : cases) {
    PatternFont font;
    std::string error;
    ASSERT_TRUE(ReadBdfFont("STARTFONT 2.1\n" + c.header + glyphs, font, nullptr, error)) << error;
    EXPECT_EQ(font.size, c.size) << c.header;
    EXPECT_EQ(font.descent, c.descent) << c.header;
    // The dot sits on the baseline, the font's descent above the bottom.
    EXPECT_EQ(RowsOfDots(font.glyphs[0].dots)[static_cast<size_t>(c.size - c.descent - 1)][0], '#') << c.header;
  }
}

TEST(FontReader, ABoxWithoutWidthHasNoDotsWhereverItStands) {
  // The offsets lie far above the square, below it by more than an int64_t holds, and inside it.
  // With no width there is no dot to place, so none of them may be refused, though a box with dots
  // at the first two would be.
  for (const char* box : {"BBX 0 2 0 1000000000000", "BBX 0 2 0 -99999999999999999999", "BBX 0 2 0 5"}) {
    PatternFont font;
    std::string error;
    ASSERT_TRUE(ReadBdfFont(ForeignWith("BBX 9 2 7 12\nBITMAP\nFF80\n8080", std::string(box) + "\nBITMAP\n00\n00"), font,
                            nullptr, error))
        << box << ": " << error;
    const auto glyph = std::find_if(font.glyphs.begin(), font.glyphs.end(), [](const PatternGlyph& g) { return g.code == 0xE003; });
    // Guards the dereference below, as find_if returns end() when the glyph was dropped.
    ASSERT_NE(glyph, font.glyphs.end()) << box;
    EXPECT_EQ(RowsOfDots(glyph->dots), Blank(16)) << box;
  }
}

TEST(FontReader, BrokenHexFontsAreRefusedWithTheirLine) {
  // A blank 16 x 16 glyph. Put before a broken line, it shows that a good glyph already read does
  // not reach the caller's font when a later line fails. The second case also shows that blank
  // lines are skipped yet counted.
  const std::string good = "E000:" + std::string(64, '0');
  const struct {
    std::string text, error;
  } cases[] = {
      {good + "\nE001" + std::string(64, '0') + "\n", "line 2: not \"CODE:DIGITS\""},
      {good + "\n\nE00X:" + std::string(64, '0') + "\n", "line 3: the code \"E00X\" is not hexadecimal"},
      {"E000:" + std::string(48, '0') + "\n", "line 1: a glyph has 64 hexadecimal digits (16 x 16) or 32 (8 x 16), not 48"},
      {"E000:" + std::string(63, '0') + "Z\n", "line 1: \"Z\" is not a hexadecimal digit"},
      {"110000:" + std::string(64, '0') + "\n", "line 1: U+110000 is not a Unicode code point"},
      {good + "\n" + good + "\n", "line 2: U+E000 has a glyph already (line 1)"},
  };
  for (const auto& c : cases) {
    PatternFont font;
    std::string error;
    EXPECT_FALSE(ReadHexFont(c.text, font, error)) << c.error;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(font.glyphs.empty());
  }
}

// Each real font opens on its own baseline, without a warning; a glyph of it
// saved (one dot turned over) changes the file in that glyph's block alone,
// which reads back as drawn, and the font read again is the record.
TEST(FontReader, RealFontsOpenAndASavedGlyphChangesOnlyItsBlock) {
  for (const RealFontFixture& fixture : RealFontFixtures()) {
    ScratchDir dir;
    auto session = StartedSession();
    Program& p = session->program;
    const std::string file = fixture.file, original = FileBytes(kFonts + file);
    // The session works on a copy under the bare name, so saving changes this file while the bytes
    // from the source tree remain for comparison.
    WriteBytes(file, original);
    std::string error;
    ASSERT_TRUE(OpenFontLeavingPage(*session, file, error)) << file << error;
    // A reference into the program, not a copy: after SaveCharacter it shows the font as it stands
    // after the save.
    const OpenFont& f = p.font;
    EXPECT_EQ(f.font.size, fixture.size) << file;
    EXPECT_EQ(f.font.descent, fixture.descent) << file;
    EXPECT_EQ(f.font.warnings, std::vector<std::string>{}) << file;
    ASSERT_EQ(f.font.glyphs.size(), fixture.glyphs) << file;
    // The third glyph in code order, whatever code the font's code set gives it.
    const size_t k = 2;
    const char32_t code = f.font.glyphs[k].code;
    ASSERT_EQ(f.spans.size(), fixture.glyphs) << file;
    // Copied before the save, because it has to describe the block in the original bytes, and
    // f.spans belongs to the live font.
    const GlyphSpan span = f.spans[k];
    PickCharacter(p, code, 1);
    std::vector<std::string> drawn = RowsOfDots(f.font.glyphs[k].dots);
    // Turning a dot over, rather than setting it, makes the drawing differ from the stored glyph
    // whatever that glyph looks like.
    drawn[1][1] = drawn[1][1] == '#' ? '-' : '#';
    SetPicture(p.editor, 1, drawn);
    ASSERT_TRUE(SaveCharacter(p, error)) << file << error;
    const std::string saved = FileBytes(file);
    // The number of bytes after the block. The saved block may have another length, so what
    // follows it is matched from the end of the file.
    const size_t tail = original.size() - span.end;
    // Needed before the subtractions below: with a shorter file, saved.size() - tail - span.start
    // would wrap around, being unsigned.
    ASSERT_GE(saved.size(), span.start + tail) << file;
    EXPECT_EQ(saved.substr(0, span.start), original.substr(0, span.start)) << file;
    EXPECT_EQ(saved.substr(saved.size() - tail), original.substr(span.end)) << file;
    // Whatever lies between the unchanged head and tail is the new block. The view points into
    // saved, which outlives it.
    const std::string_view block = std::string_view(saved).substr(span.start, saved.size() - tail - span.start);
    PatternGlyph read;
    // A BDF block alone does not tell the font's size, baseline or code set, so they are passed
    // in; a hex line needs none of them.
    ASSERT_TRUE(f.hex ? ReadHexGlyph(block, read, error) : ReadBdfGlyph(block, fixture.size, read, error, fixture.descent, f.font.codeSet))
        << file << error;
    EXPECT_EQ(read.code, code) << file;
    EXPECT_EQ(RowsOfDots(read.dots), drawn) << file;
    // Reads the whole file afresh, independent of the session, to show that the saved font still
    // parses and that glyph k alone differs from before.
    OpenFont reread;
    ASSERT_TRUE(ReadFontFile(file, fixture.size, reread, error)) << file << error;
    ASSERT_EQ(reread.font.glyphs.size(), fixture.glyphs) << file;
    for (size_t g = 0; g < fixture.glyphs; ++g) {
      EXPECT_EQ(reread.font.glyphs[g].code, f.font.glyphs[g].code) << file;
      EXPECT_EQ(RowsOfDots(reread.font.glyphs[g].dots), g == k ? drawn : RowsOfDots(f.font.glyphs[g].dots)) << file << " glyph " << g;
    }
    EXPECT_EQ(reread.font.descent, fixture.descent) << file;
  }
}

}  // namespace
