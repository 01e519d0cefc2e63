// What a TrueType font says of its characters: the cmap of sparse code
// points past what format 4 holds (OTS, FreeType mapping every one), the
// noncharacters it refuses, OS/2's Unicode and code page ranges and its x
// and cap heights (fontTools, tests/font/read_ranges.py), and the name
// table at its limit. The tools are test dependencies
// (opentype-sanitizer, libfreetype-dev, python3-fonttools).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <sstream>

#include "editor/code_points.h"
#include "fonts/glyph_dots.h"
#include "files_test_support.h"
#include "fonts/family_name.h"
#include "fonts/os2_ranges.h"
#include "fonts/truetype_writer.h"
#include "platform/woff2_codec.h"

namespace {

const std::string kRanges = "/usr/bin/python3 " + std::string(TESSERKA_SOURCE_DIR) + "/tests/font/read_ranges.py ";

// A glyph of one dot at the top left, or an empty one.
std::vector<std::string> Dot(int n, bool set = true) {
  std::vector<std::string> rows(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '-'));
  if (set) rows[0][0] = '#';
  return rows;
}

PatternFont FontOf(const std::vector<char32_t>& codes, int n = 4, const std::string& family = "Ranges") {
  PatternFont font{family, n, {}};
  for (char32_t code : codes) font.glyphs.push_back({code, DotsOfRows(Dot(n))});
  return font;
}

// Writes the font's TrueType as font.ttf; whether OTS passes it (its
// message in err when not).
bool Sanitized(const PatternFont& font, std::string& err) {
  const std::string ttf = TrueTypeFont(font);
  if (ttf.empty()) return err = "no TrueType", false;
  WriteBytes("font.ttf", ttf);
  return Shell("ots-sanitize font.ttf >/dev/null", err) == 0;
}

void RequireTools() {
  std::string err;
  ASSERT_EQ(Shell("command -v ots-sanitize >/dev/null", err), 0) << "ots-sanitize is missing (opentype-sanitizer)";
  ASSERT_EQ(Shell("/usr/bin/python3 -c 'import fontTools'", err), 0) << "python3-fonttools is missing: " << err;
}

// Sparse code points of the Basic Multilingual Plane, every other one from
// U+4E00, so that each is a run of its own: up to 8,188 runs format 4
// holds them all; past that format 12 holds every one and format 4 the
// first 8,188. OTS passes each font and its WOFF2, and FreeType maps every
// code point to its glyph and the gaps to none.
TEST(TrueTypeCharacters, SparseCodePointsAreAllMappedPastWhatFormat4Holds) {
  ScratchDir dir;
  RequireTools();
  FT_Library library;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  const struct {
    size_t runs;
    const char* cmap;
  } cases[] = {
      {8188, "cmap 4/3/1:8188\n"},
      {8189, "cmap 4/3/1:8188 12/3/10:8189\n"},
      {8190, "cmap 4/3/1:8188 12/3/10:8190\n"},
  };
  for (const auto& c : cases) {
    std::vector<char32_t> codes;
    for (size_t k = 0; k < c.runs; ++k) codes.push_back(static_cast<char32_t>(0x4E00 + 2 * k));
    std::string err;
    EXPECT_TRUE(Sanitized(FontOf(codes), err)) << c.runs << " runs: " << err;
    const std::string read = ShellOutput(kRanges + "font.ttf 2>&1");
    EXPECT_EQ(read.substr(0, read.find('\n') + 1), c.cmap) << read;
    const std::string ttf = FileBytes("font.ttf");
    std::string woff2;
    ASSERT_TRUE(EncodeWoff2(ttf, woff2));
    WriteBytes("font.woff2", woff2);
    EXPECT_EQ(Shell("ots-sanitize font.woff2 >/dev/null", err), 0) << c.runs << " runs, WOFF2: " << err;
    FT_Face face;
    ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(ttf.data()), static_cast<FT_Long>(ttf.size()), 0, &face), 0);
    size_t wrong = 0;
    for (size_t k = 0; k < codes.size(); ++k) {
      wrong += FT_Get_Char_Index(face, codes[k]) != k + 1;
      wrong += FT_Get_Char_Index(face, codes[k] + 1) != 0;
    }
    EXPECT_EQ(wrong, 0u) << c.runs << " runs: code points mapped wrong";
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
}

// The noncharacters (U+FDD0..U+FDEF and the last two code points of every
// plane) are refused with the code point named and no bytes made; the
// characters beside them make fonts OTS passes.
TEST(TrueTypeCharacters, NoncharactersAreRefusedWithTheirCodePoint) {
  ScratchDir dir;
  RequireTools();
  for (char32_t code : {0xFFFEu, 0xFFFFu, 0xFDD0u, 0xFDEFu, 0x1FFFEu, 0xFFFFFu, 0x10FFFFu}) {
    const PatternFont font = FontOf({0xE000, code});
    EXPECT_EQ(TrueTypeProblem(font),
              CodePointName(code) + " is a noncharacter, which a TrueType font does not map (Unicode keeps it for "
                                    "programs' own use)");
    EXPECT_EQ(TrueTypeFont(font), "") << CodePointName(code);
  }
  for (char32_t code : {0xFFFDu, 0xFDCFu, 0xFDF0u, 0x1FFFDu, 0x10FFFDu}) {
    std::string err;
    EXPECT_EQ(TrueTypeProblem(FontOf({0xE000, code})), "") << CodePointName(code);
    EXPECT_TRUE(Sanitized(FontOf({0xE000, code}), err)) << CodePointName(code) << ": " << err;
  }
}

// Latin letters, kana and a Private Use Area character: the Unicode ranges
// are their blocks' (as fontTools computes them from the cmap), the code
// pages Latin 1 and Japanese, the x height the top of the set dots of "x"
// and the cap height that of "H" above the baseline (an eighth of the
// square above the bottom), in font units; a font without them has 0 for
// both and no code page. One character of every block fontTools names gives
// the ranges fontTools computes.
TEST(TrueTypeCharacters, Os2RangesAndLetterHeightsComeFromTheCharacters) {
  ScratchDir dir;
  RequireTools();
  constexpr int n = 16, xTop = 6, hTop = 3;
  const auto topOf = [](int row) { return std::to_string((n - row - n / 8) * TrueTypeUnitsPerDot(n)); };
  PatternFont latin = FontOf({}, n);
  std::vector<char32_t> codes;
  for (char32_t c = 'A'; c <= 'Z'; ++c) codes.push_back(c);
  for (char32_t c = 'a'; c <= 'z'; ++c) codes.push_back(c);
  for (char32_t c = 0x3041; c <= 0x3093; ++c) codes.push_back(c);
  for (char32_t c = 0x30A1; c <= 0x30F6; ++c) codes.push_back(c);
  codes.push_back(0xE000);
  for (char32_t code : codes) {
    std::vector<std::string> rows = Dot(n, false);
    const int top = code == 'x' ? xTop : code == 'H' ? hTop : n - 1;
    for (int r = top; r < n - n / 8; ++r) rows[static_cast<size_t>(r)][2] = '#';
    latin.glyphs.push_back({code, DotsOfRows(rows)});
  }
  PatternFont emptyLetters = FontOf({'H', 'x'}, n);
  for (PatternGlyph& glyph : emptyLetters.glyphs) glyph.dots = DotsOfRows(Dot(n, false));
  const struct {
    const char* what;
    PatternFont font;
    std::string expected;
  } cases[] = {
      {"Latin, kana, U+E000", latin,
       "unicode ranges 0 49 50 60\nfontTools ranges 0 49 50 60\ncode pages 0 17\nx height " + topOf(xTop) +
           ", cap height " + topOf(hTop) + "\n"},
      {"U+E000 and U+F0000", FontOf({0xE000, 0xF0000}),
       "unicode ranges 57 60 90\nfontTools ranges 57 60 90\ncode pages \nx height 0, cap height 0\n"},
      {"an empty x and H", emptyLetters, "unicode ranges 0\nfontTools ranges 0\ncode pages \nx height 0, cap height 0\n"},
  };
  const auto fieldsOf = [](const PatternFont& font, std::string& err) {
    if (!Sanitized(font, err)) return std::string();
    const std::string read = ShellOutput(kRanges + "font.ttf 2>&1");
    return read.substr(read.find('\n') + 1);
  };
  for (const auto& c : cases) {
    std::string err;
    EXPECT_EQ(fieldsOf(c.font, err), c.expected) << c.what << ": " << err;
  }
  PatternFont blocks = FontOf({});
  std::istringstream listed(ShellOutput(kRanges + "--blocks"));
  for (std::string hex; std::getline(listed, hex);) blocks.glyphs.push_back({*HexCodeValue(hex), DotsOfRows(Dot(4))});
  ASSERT_GT(blocks.glyphs.size(), 150u);
  std::sort(blocks.glyphs.begin(), blocks.glyphs.end(),
            [](const PatternGlyph& a, const PatternGlyph& b) { return a.code < b.code; });
  std::string err;
  const std::string fields = fieldsOf(blocks, err);
  ASSERT_NE(fields, "") << err;
  std::istringstream lines(fields);
  std::string written, computed;
  std::getline(lines, written);
  std::getline(lines, computed);
  EXPECT_EQ(written.substr(std::string("unicode ranges").size()), computed.substr(std::string("fontTools ranges").size()))
      << err;
}

// A code page is claimed when the font has the letters that tell it from
// the others: the ASCII letters for Latin 1, with the letters of their
// languages for the other Latin pages, a script's basic letters, every
// kana for Japanese, every Hangul syllable for Johab.
TEST(TrueTypeCharacters, ACodePageIsClaimedByTheLettersThatTellItApart) {
  const auto range = [](char32_t first, char32_t last) {
    std::vector<char32_t> codes;
    for (char32_t c = first; c <= last; ++c) codes.push_back(c);
    return codes;
  };
  const auto join = [](std::vector<std::vector<char32_t>> parts) {
    std::vector<char32_t> codes;
    for (const auto& part : parts) codes.insert(codes.end(), part.begin(), part.end());
    std::sort(codes.begin(), codes.end());
    return codes;
  };
  const auto letters = join({range('A', 'Z'), range('a', 'z')});
  const struct {
    const char* what;
    std::vector<char32_t> codes;
    std::array<uint32_t, 2> pages;
  } cases[] = {
      {"ASCII letters", letters, {1u << 0, 0}},
      {"ASCII letters but z", range('A', 'y'), {0, 0}},
      {"Central European", join({letters, {0x010C, 0x010D, 0x0141, 0x0142, 0x0150, 0x0151, 0x0158, 0x0159}}), {1u << 0 | 1u << 1, 0}},
      {"Turkish", join({letters, {0x011E, 0x011F, 0x0130, 0x0131, 0x015E, 0x015F}}), {1u << 0 | 1u << 4, 0}},
      {"Turkish letters without ASCII", {0x011E, 0x011F, 0x0130, 0x0131, 0x015E, 0x015F}, {0, 0}},
      {"Cyrillic", range(0x0410, 0x044F), {1u << 2, 0}},
      {"Greek", join({range(0x0391, 0x03A1), range(0x03A3, 0x03A9), range(0x03B1, 0x03C9)}), {1u << 3, 0}},
      {"Hebrew", range(0x05D0, 0x05EA), {1u << 5, 0}},
      {"Thai", range(0x0E01, 0x0E2E), {1u << 16, 0}},
      {"kana", join({range(0x3041, 0x3093), range(0x30A1, 0x30F6)}), {1u << 17, 0}},
      {"hiragana alone", range(0x3041, 0x3093), {0, 0}},
      {"Simplified Chinese", {0x4EEC, 0x8BF4, 0x8FD9}, {1u << 18, 0}},
      {"Traditional Chinese", {0x5011, 0x8AAA, 0x9019}, {1u << 20, 0}},
      {"Hangul syllables", range(0xAC00, 0xD7A3), {1u << 21, 0}},
      {"Hangul syllables and jamo", join({range(0x3131, 0x3163), range(0xAC00, 0xD7A3)}), {1u << 19 | 1u << 21, 0}},
      {"the Private Use Area", range(0xE000, 0xF8FF), {0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(CodePageRanges(c.codes), c.pages) << c.what;
}

// The longest family the name table holds makes a font OTS passes, at the
// largest size (the unique name holds the size), and fontTools reads the
// family back whole, as TrueTypeFamilyName does; one character more is
// refused.
TEST(TrueTypeCharacters, TheNameTableHoldsTheLongestFamilyAndRefusesALongerOne) {
  ScratchDir dir;
  RequireTools();
  std::string family(kLongestFamilyName, 'x');
  family[0] = 'L';
  std::string err;
  EXPECT_TRUE(Sanitized(FontOf({0xE000}, 64, family), err)) << err;
  EXPECT_EQ(ShellOutput("/usr/bin/python3 -c \"from fontTools.ttLib import TTFont; "
                        "print(len(str(TTFont('font.ttf')['name'].getName(1, 3, 1, 0x409))))\""),
            std::to_string(kLongestFamilyName) + "\n");
  EXPECT_EQ(TrueTypeFamilyName(FileBytes("font.ttf")), family);
  EXPECT_EQ(FamilyNameProblem(family), "");
  family += 'x';
  EXPECT_EQ(TrueTypeProblem(FontOf({0xE000}, 64, family)),
            "the family name is longer than the 10890 characters a TrueType name table holds");
  EXPECT_EQ(TrueTypeFont(FontOf({0xE000}, 64, family)), "");
  EXPECT_EQ(FamilyNameProblem(family), "longer than the 10890 characters a TrueType name table holds");
}

}  // namespace
